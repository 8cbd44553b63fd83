// The fixed-asset register as of a date, reconciled with the books, with the
// posting of due depreciation and a side panel to register, change and
// dispose of assets; and the monthly depreciation schedule of a year. The
// purchase itself is posted beforehand as a voucher or an invoice.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../../client/commands";
import type { AssetRegister, AssetRow, ScheduleRow } from "../../client/assets";
import { errorText } from "../../client/invoke";
import { showDate, today } from "../../format/dates";
import { monthLabel } from "../../format/months";
import { formatMoney } from "../../format/numbers";
import { ReportCard } from "../../report/ReportCard";
import type { ScreenProps } from "../../shell/screens";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { DateInput } from "../../widgets/DateInput";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { Ltr } from "../../widgets/Mixed";
import { usePostAction } from "../../widgets/saveAction";
import { AssetForm } from "./AssetForm";
import { depreciationMonths, lifeText, presetDepreciationMonth, registerTotals, scheduleSpec, STATUS } from "./assets";
import { DisposalForm } from "./DisposalForm";

type Panel = { asset: number | "new"; disposing: boolean };

const amountOrEmpty = (v: number) => (v === 0 ? "" : formatMoney(v));

export function AssetsScreen({ companyName, can, openDoc }: ScreenProps) {
  const [view, setView] = useState<"register" | "schedule">("register");
  const [asOf, setAsOf] = useState(today);
  const [register, setRegister] = useState<AssetRegister | null>(null);
  const [error, setError] = useState("");
  const [panel, setPanel] = useState<Panel | null>(null);
  const [cash, setCash] = useState<Account[]>([]);
  const mayPost = can("journals");

  useEffect(() => {
    activeAccounts((a) => a.is_cash).then(setCash, () => {});
  }, []);

  // A failed reload keeps the last figures on screen. A load answers the
  // register it put on screen, or null once it has failed or a later load has
  // overtaken it (then at once, not when its own answer lands).
  const inFlight = useRef<((r: AssetRegister | null) => void) | null>(null);
  const shownDate = useRef(asOf);
  const load = useCallback(
    (date: string) =>
      new Promise<AssetRegister | null>((resolve) => {
        inFlight.current?.(null);
        inFlight.current = resolve;
        api.assets(date).then(
          (r) => {
            if (inFlight.current !== resolve) return;
            inFlight.current = null;
            setRegister(r);
            setError("");
            resolve(r);
          },
          (e) => {
            if (inFlight.current !== resolve) return;
            inFlight.current = null;
            setError(errorText(e));
            resolve(null);
          },
        );
      }),
    [],
  );

  useEffect(() => {
    shownDate.current = asOf;
    void load(asOf);
  }, [asOf, load]);

  const reload = useCallback(() => load(shownDate.current), [load]);

  return (
    <div className="screen assets">
      <div className="toolbar">
        <span className="muted">العرض</span>
        <div className="segmented">
          <button type="button" className={view === "register" ? "active" : undefined} onClick={() => setView("register")}>
            سجل الأصول
          </button>
          <button type="button" className={view === "schedule" ? "active" : undefined} onClick={() => setView("schedule")}>
            جدول الإهلاك الشهري
          </button>
        </div>
        {view === "register" ? (
          <>
            <span className="muted">في</span>
            <DateInput name="as_of" value={asOf} onChange={setAsOf} />
            {mayPost ? (
              <button type="button" className="primary" onClick={() => setPanel({ asset: "new", disposing: false })}>
                + أصل
              </button>
            ) : null}
            <Message tone="error" text={error} />
          </>
        ) : null}
      </div>
      {view === "register" ? (
        <RegisterView
          register={register}
          companyName={companyName}
          mayPost={mayPost}
          panel={panel}
          setPanel={setPanel}
          cash={cash}
          reload={reload}
          openDoc={openDoc}
        />
      ) : (
        <ScheduleView companyName={companyName} />
      )}
    </div>
  );
}

interface RegisterProps {
  register: AssetRegister | null;
  companyName: string;
  mayPost: boolean;
  panel: Panel | null;
  setPanel: (p: Panel | null) => void;
  cash: Account[];
  reload: () => Promise<AssetRegister | null>;
  openDoc: (id: number) => void;
}

function RegisterView({ register, companyName, mayPost, panel, setPanel, cash, reload, openDoc }: RegisterProps) {
  const rows = register?.rows ?? [];
  const chosen = panel && panel.asset !== "new" ? (rows.find((r) => r.id === panel.asset) ?? null) : null;
  return (
    <div className="split">
      <div className="side-list wide assets-main">
        {register ? <StatusCard register={register} mayPost={mayPost} reload={reload} openDoc={openDoc} /> : null}
        {register ? <RegisterTable register={register} companyName={companyName} chosen={chosen} mayPost={mayPost} setPanel={setPanel} /> : null}
      </div>
      {panel !== null && (panel.asset === "new" || chosen) ? (
        <div className="card side-panel asset-panel">
          {panel.disposing && chosen ? (
            <DisposalForm
              key={`d-${chosen.id}`}
              asset={chosen}
              cashAccounts={cash}
              onBack={() => setPanel({ asset: chosen.id, disposing: false })}
              onPosted={(docId) => {
                setPanel(null);
                void reload();
                openDoc(docId);
              }}
            />
          ) : (
            <AssetForm
              key={chosen?.id ?? "new"}
              asset={chosen}
              onSaved={() => {
                setPanel(null);
                void reload();
              }}
              onDispose={() => chosen && setPanel({ asset: chosen.id, disposing: true })}
              openDoc={openDoc}
            />
          )}
        </div>
      ) : null}
    </div>
  );
}

function StatusCard({
  register,
  mayPost,
  reload,
  openDoc,
}: {
  register: AssetRegister;
  mayPost: boolean;
  reload: () => Promise<AssetRegister | null>;
  openDoc: (id: number) => void;
}) {
  const months = useMemo(() => depreciationMonths(today()), []);
  const [through, setThrough] = useState(() => presetDepreciationMonth(today()));
  const [message, setMessage] = useState("");
  const post = usePostAction();
  // A posting is held until the month chosen changes or the register changes
  // for another reason than the posting's own reload: posting the same months
  // again would find nothing due, and a double click must not say so. A
  // reload that brings no register (it failed, or another date's overtook it)
  // is no change of its own, so the next change releases.
  const ownReload = useRef(false);
  useEffect(() => {
    if (ownReload.current) ownReload.current = false;
    else post.release();
  }, [register]);
  const totals = registerTotals(register.rows);
  const costDiff = register.register_cost - register.books_cost;
  const depDiff = register.register_booked - register.books_accumulated;

  const doPost = () =>
    post.run(async () => {
      setMessage("");
      const docs = await api.postDepreciation(through);
      setMessage(docs.length > 0 ? `اترحّل ${docs.length} قيد إهلاك` : "مفيش إهلاك ناقص لحد الشهر ده");
      ownReload.current = true;
      void reload().then((r) => {
        if (r === null) ownReload.current = false;
      });
      if (docs.length === 1) openDoc(docs[0].id);
    });

  return (
    <div className="card form-grid asset-status">
      <div className="asset-figures">
        <div className="figure">
          <div className="muted">التكلفة: السجل / الدفاتر</div>
          <div className="figure-value">
            {formatMoney(register.register_cost)} / {formatMoney(register.books_cost)}
          </div>
        </div>
        <div className="figure">
          <div className="muted">مجمع الإهلاك: المرحّل في السجل / الدفاتر</div>
          <div className="figure-value">
            {formatMoney(register.register_booked)} / {formatMoney(register.books_accumulated)}
          </div>
        </div>
        <div className="figure">
          <div className="muted">القيمة الدفترية حسب الجدول</div>
          <div className="figure-value">{formatMoney(totals.bookValue)}</div>
        </div>
      </div>
      {costDiff !== 0 || depDiff !== 0 ? (
        <div className="error asset-alert">
          <Icon name="alert" /> <b>السجل مش مطابق للدفاتر</b>
          {costDiff !== 0 ? (
            <div>
              فرق التكلفة <Ltr className="num" text={formatMoney(costDiff)} />: فيه شراء أصل على حساب الأصول من غير ما يتسجل في السجل، أو أصل في
              السجل من غير قيد شرائه.
            </div>
          ) : null}
          {depDiff !== 0 ? (
            <div>
              فرق المجمع <Ltr className="num" text={formatMoney(depDiff)} />: قيد يدوي على مجمع الإهلاك، أو مجمع افتتاحي مختلف عن الجدول.
            </div>
          ) : null}
        </div>
      ) : null}
      {totals.unposted !== 0 ? (
        <div className="warn-box asset-alert">
          <b>
            إهلاك مستحق ما اترحّلش: <Ltr className="num" text={formatMoney(totals.unposted)} />
          </b>
          <div>الإهلاك بيترحّل بقيد لكل شهر بتاريخ آخره. اختار لحد أي شهر وارحّل.</div>
        </div>
      ) : null}
      {mayPost ? (
        <div className="toolbar">
          <span className="muted">ترحيل الإهلاك لحد</span>
          <select
            className="through-select"
            name="through"
            value={through}
            onChange={(e) => {
              post.release();
              setThrough(e.target.value);
            }}
          >
            {months.map((m) => (
              <option key={m} value={m}>
                {monthLabel(m)}
              </option>
            ))}
          </select>
          <button type="button" className="primary" disabled={post.busy} onClick={() => void doPost()}>
            ترحيل الإهلاك
          </button>
          <Message tone="ok" text={message} />
          <Message tone="error" text={post.error} />
        </div>
      ) : null}
    </div>
  );
}

interface TableProps {
  register: AssetRegister;
  companyName: string;
  chosen: AssetRow | null;
  mayPost: boolean;
  setPanel: (p: Panel | null) => void;
}

function RegisterTable({ register, companyName, chosen, mayPost, setPanel }: TableProps) {
  const rows = register.rows;
  const totals = registerTotals(rows);
  const withSalvage = totals.anySalvage;
  const columns = withSalvage ? 10 : 9;
  return (
    <div className="card form-grid asset-register">
      <h2 className="card-title">سجل الأصول الثابتة</h2>
      <div className="muted">
        {companyName ? `${companyName} — ` : ""}في {showDate(register.as_of)} — {rows.length} أصل. الإهلاك قسط ثابت، ومحسوب لحد آخر شهر خلص.
      </div>
      <div className="scroll">
        <table className="lines register">
          <thead>
            <tr>
              <th>الكود</th>
              <th>الأصل</th>
              <th>تاريخ الشراء</th>
              <th className="num-h">التكلفة</th>
              {withSalvage ? <th className="num-h">الخردة</th> : null}
              <th>العمر</th>
              <th className="num-h">القسط الشهري</th>
              <th className="num-h">مجمع الإهلاك</th>
              <th className="num-h">القيمة الدفترية</th>
              <th>الحالة</th>
            </tr>
          </thead>
          <tbody>
            {rows.length === 0 ? (
              <tr>
                <td colSpan={columns} className="muted">
                  مفيش أصول مسجلة. سجّل الأصل هنا بعد قيد شرائه (سند «شراء أصل ثابت» أو فاتورة شراء على حساب الأصول).
                </td>
              </tr>
            ) : (
              rows.map((r) => {
                const status = STATUS[r.status] ?? STATUS.not_started;
                const cls = [mayPost ? "clickable" : "", r.status === "disposed" ? "disposed" : "", chosen?.id === r.id ? "sel" : ""].filter(Boolean).join(" ");
                return (
                  <tr key={r.id} data-code={r.code} className={cls || undefined} onClick={mayPost ? () => setPanel({ asset: r.id, disposing: false }) : undefined}>
                    <td>{r.code}</td>
                    <td>
                      {r.name}
                      {r.category ? <div className="muted small">{r.category}</div> : null}
                    </td>
                    <td className="cell-num">{showDate(r.acquired)}</td>
                    <td className="cell-num">{formatMoney(r.cost)}</td>
                    {withSalvage ? <td className="cell-num">{amountOrEmpty(r.salvage)}</td> : null}
                    <td className="life">{lifeText(r.life_months)}</td>
                    <td className="cell-num">{formatMoney(r.monthly)}</td>
                    <td className="cell-num">{formatMoney(r.accumulated)}</td>
                    <td className="cell-num">{formatMoney(r.book_value)}</td>
                    <td className="status">
                      <span className={status.tone ? `tag ${status.tone}` : "tag"}>{status.name}</span>
                      {r.status === "disposed" && r.disposed_on ? <span className="muted"> {showDate(r.disposed_on)}</span> : null}
                      {r.unposted !== 0 ? (
                        <>
                          {" "}
                          <span className="tag warn">غير مرحّل {formatMoney(r.unposted)}</span>
                        </>
                      ) : null}
                    </td>
                  </tr>
                );
              })
            )}
            {totals.anyKept ? (
              <tr className="r-total">
                <td colSpan={3}>الإجمالي (من غير المستبعد)</td>
                <td className="cell-num">{formatMoney(totals.cost)}</td>
                {withSalvage ? <td /> : null}
                <td />
                <td className="cell-num">{formatMoney(totals.monthly)}</td>
                <td className="cell-num">{formatMoney(totals.accumulated)}</td>
                <td className="cell-num">{formatMoney(totals.bookValue)}</td>
                <td />
              </tr>
            ) : null}
          </tbody>
        </table>
      </div>
    </div>
  );
}

function ScheduleView({ companyName }: { companyName: string }) {
  const [year, setYear] = useState(() => Number(today().slice(0, 4)));
  const [rows, setRows] = useState<ScheduleRow[]>([]);
  const [error, setError] = useState("");
  const seq = useRef(0);

  useEffect(() => {
    const mine = ++seq.current;
    api.assetSchedule(year).then(
      (r) => {
        if (mine !== seq.current) return;
        setRows(r);
        setError("");
      },
      (e) => {
        if (mine === seq.current) setError(errorText(e));
      },
    );
  }, [year]);

  return (
    <>
      <div className="toolbar year-nav">
        <span className="muted">السنة</span>
        <button type="button" className="prev-year" onClick={() => setYear((y) => y - 1)}>
          ‹ {year - 1}
        </button>
        <b className="year">{year}</b>
        <button type="button" className="next-year" onClick={() => setYear((y) => y + 1)}>
          {year + 1} ›
        </button>
        <Message tone="error" text={error} />
      </div>
      <ReportCard spec={scheduleSpec(year, rows, companyName)} />
    </>
  );
}
