// Customers or suppliers: each one's balance, account statement, vouchers
// not yet allocated to invoices, and data.
import { useCallback, useEffect, useRef, useState } from "react";
import { api, type OpenPayment, type PartyBalance } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { isDateValue, showDate } from "../../format/dates";
import { formatMoney, moneyInputText, readMoney } from "../../format/numbers";
import { DOC_KIND_NAMES, voucherTypeName } from "../../names";
import type { ScreenProps } from "../../shell/screens";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { saveShortcut, useSaveAction } from "../../widgets/saveAction";
import { useReport } from "../reports/loader";
import { ReportBody } from "../reports/ReportBody";
import { statementSpec } from "../reports/specs";
import { matches, statementPeriod } from "./figures";

type Kind = "customer" | "supplier";
type Pane = { mode: "none" } | { mode: "new" } | { mode: "party"; id: number; tab: "statement" | "data" };

const word = (kind: Kind) => (kind === "customer" ? "عميل" : "مورد");

export function PartiesScreen({ screen, openDoc }: ScreenProps) {
  const kind: Kind = screen.kind === "supplier" ? "supplier" : "customer";
  const [rows, setRows] = useState<PartyBalance[]>([]);
  const [filter, setFilter] = useState("");
  const [pane, setPane] = useState<Pane>({ mode: "none" });
  const seq = useRef(0);

  const load = useCallback(async () => {
    const mine = ++seq.current;
    try {
      const r = await api.partyBalances(kind);
      if (mine === seq.current) setRows(r);
    } catch {
      // The list stays as it was.
    }
  }, [kind]);

  useEffect(() => {
    void load();
    return () => {
      seq.current++;
    };
  }, [load]);

  const total = rows.reduce((s, r) => s + r.balance, 0);
  const shown = rows.filter((r) => matches(filter, r));
  const selected = pane.mode === "party" ? pane.id : null;
  const current = pane.mode === "party" ? rows.find((r) => r.id === pane.id) : undefined;

  return (
    <div className="screen">
      <div className="split">
        <div className="side-list card parties-list">
          <div className="toolbar">
            <div className="search">
              <Icon name="search" />
              <input type="text" autoFocus placeholder="بحث بالاسم أو الكود" value={filter} onChange={(e) => setFilter(e.target.value)} />
            </div>
            <button type="button" className="primary" onClick={() => setPane({ mode: "new" })}>
              {"+ " + word(kind)}
            </button>
          </div>
          <div className="muted count-line">{`${rows.length} ${word(kind)} — إجمالي الأرصدة ${formatMoney(total)}`}</div>
          <div className="scroll">
            {shown.map((r) => (
              <div
                key={r.id}
                className={r.id === selected ? "list-row party-row sel" : "list-row party-row"}
                onClick={() => setPane({ mode: "party", id: r.id, tab: "statement" })}
              >
                <span className="party-name">
                  <span className="muted">{r.code}</span> {r.name}
                  {r.over_limit ? <span className="tag bad">فوق الحد</span> : null}
                </span>
                <span className="cell-num">{formatMoney(r.balance)}</span>
              </div>
            ))}
          </div>
        </div>
        <div className="party-pane">
          {pane.mode === "none" ? <div className="card muted">{`اختار ${word(kind)} من القائمة.`}</div> : null}
          {pane.mode === "new" ? (
            <PartyForm
              key="new"
              kind={kind}
              id={null}
              onSaved={async (id) => {
                await load();
                setPane({ mode: "party", id, tab: "statement" });
              }}
            />
          ) : null}
          {pane.mode === "party" ? (
            <>
              <div className="toolbar tabs no-print">
                <button type="button" className={pane.tab === "statement" ? "active" : undefined} onClick={() => setPane({ ...pane, tab: "statement" })}>
                  كشف حساب
                </button>
                <button type="button" className={pane.tab === "data" ? "active" : undefined} onClick={() => setPane({ ...pane, tab: "data" })}>
                  البيانات
                </button>
              </div>
              {pane.tab === "statement" ? (
                <Statement key={pane.id} kind={kind} id={pane.id} name={current?.name ?? ""} openDoc={openDoc} />
              ) : (
                <PartyForm key={pane.id} kind={kind} id={pane.id} onSaved={() => load()} />
              )}
            </>
          ) : null}
        </div>
      </div>
    </div>
  );
}

function PartyForm({ kind, id, onSaved }: { kind: Kind; id: number | null; onSaved: (id: number) => void | Promise<void> }) {
  const [name, setName] = useState("");
  const [phone, setPhone] = useState("");
  const [address, setAddress] = useState("");
  const [limit, setLimit] = useState(kind === "customer" ? "" : "0.00");
  const [saved, setSaved] = useState(false);
  const [loadError, setLoadError] = useState("");
  const save = useSaveAction();

  useEffect(() => {
    if (id === null) return;
    let live = true;
    api.party(id).then(
      (p) => {
        if (!live) return;
        setName(p.name);
        setPhone(p.phone ?? "");
        setAddress(p.address ?? "");
        setLimit(moneyInputText(p.credit_limit));
      },
      (e) => live && setLoadError(errorText(e)),
    );
    return () => {
      live = false;
    };
  }, [id]);

  const run = () =>
    save.run(async () => {
      const credit = readMoney(limit.trim() === "" ? "0" : limit);
      if (credit === null) throw new Error("الحد الائتماني مكتوب غلط");
      const saved = await api.partySave(kind, id, { name, phone: phone === "" ? null : phone, address: address === "" ? null : address, credit_limit: credit });
      setSaved(true);
      await onSaved(saved);
    });

  const onKey = saveShortcut(() => void run());
  return (
    <div className="card form-grid party-form" onKeyDown={(e) => onKey(e)}>
      <h3>{id !== null ? "تعديل البيانات" : kind === "customer" ? "عميل جديد" : "مورد جديد"}</h3>
      <Field label="الاسم">
        <input
          type="text"
          autoFocus
          value={name}
          onChange={(e) => {
            setName(e.target.value);
            setSaved(false);
          }}
        />
      </Field>
      <Field label="التليفون">
        <input type="text" className="num" dir="ltr" value={phone} onChange={(e) => setPhone(e.target.value)} />
      </Field>
      <Field label="العنوان">
        <input type="text" value={address} onChange={(e) => setAddress(e.target.value)} />
      </Field>
      {kind === "customer" ? (
        <Field label="الحد الائتماني (0 = من غير حد)">
          <AmountInput value={limit} onChange={setLimit} />
        </Field>
      ) : null}
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void run()}>
          حفظ (Ctrl+S)
        </button>
        {saved ? <Message tone="ok" text="اتحفظ" /> : null}
      </div>
      <Message tone="error" block text={save.error || loadError} />
      {id === null ? <div className="muted">الرصيد الافتتاحي بيتسجل من شاشة الأرصدة الافتتاحية، وبعد كده الرصيد من الحركات بس.</div> : null}
    </div>
  );
}

function Statement({ kind, id, name, openDoc }: { kind: Kind; id: number; name: string; openDoc: (id: number) => void }) {
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const { state } = useReport({ id, from, to }, (x) => api.statement(x.id, x.from, x.to), isDateValue(from) && isDateValue(to));
  const [open, setOpen] = useState<OpenPayment[]>([]);

  useEffect(() => {
    let live = true;
    api.openPayments(id).then(
      (r) => live && setOpen(r),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [id]);

  const sum = open.reduce((s, v) => s + v.unallocated, 0);
  return (
    <div className="statement-pane">
      <div className="toolbar no-print report-bar">
        <Field label="من">
          <DateInput value={from} onChange={setFrom} />
        </Field>
        <Field label="إلى">
          <DateInput value={to} onChange={setTo} />
        </Field>
        <span className="muted">دبل كليك على أي سطر يفتح المستند.</span>
      </div>
      {open.length > 0 ? (
        <div className="card no-print open-payments">
          <div>
            <b>{`مبالغ مش موزعة على فواتير: ${formatMoney(sum)}`}</b>
            <span className="muted"> (داخلة في الرصيد، بس الفواتير لسه ظاهرة غير مسددة). افتح السند لتوزيعه.</span>
          </div>
          {open.map((v) => (
            <button key={v.id} type="button" className="link" onClick={() => openDoc(v.id)}>
              {`${(v.voucher_type ? voucherTypeName(v.voucher_type) : "") || DOC_KIND_NAMES[v.kind] || v.kind} ${v.number} (${showDate(v.date)}): ${formatMoney(v.unallocated)}`}
            </button>
          ))}
        </div>
      ) : null}
      <ReportBody
        state={state}
        build={(a, x) => statementSpec(a, `كشف حساب ${word(kind)}: ${name}`, statementPeriod(x.from, x.to))}
        onOpenDoc={openDoc}
      />
    </div>
  );
}
