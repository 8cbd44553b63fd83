// One posted document as the books hold it, with printing, voiding by a
// reversing document and the allocation of an open receipt or payment.
import { useCallback, useEffect, useRef, useState } from "react";
import { api, type DocAnswer, type EntryLine, type OpenInvoice } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { showDate, today } from "../../format/dates";
import { formatBp, formatMoney, formatQty } from "../../format/numbers";
import { DOC_KIND_NAMES, INVOICE_STATUS_NAMES, voucherTypeName } from "../../names";
import { printPage } from "../../report/print";
import { PrintFooter, PrintHeader } from "../../report/PrintHeader";
import type { ScreenProps } from "../../shell/screens";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Message } from "../../widgets/Message";
import { Mixed } from "../../widgets/Mixed";
import { Field } from "../../widgets/Field";
import { usePostAction } from "../../widgets/saveAction";
import { useWindowKeys } from "../../widgets/windowKeys";
import { checkAllocation, prefill } from "./allocation";
import { canVoid, countLineValue, docTotals, tradeLineValue, voidStartDate } from "./docTotals";
import { allocatePermission, isTradeKind } from "./kinds";

// Ctrl+P by the typed letter in either case, or by the physical key whatever
// the keyboard layout types there.
export function isPrintKey(e: { ctrlKey: boolean; metaKey: boolean; altKey: boolean; key: string; code: string }): boolean {
  return (e.ctrlKey || e.metaKey) && !e.altKey && (e.key === "p" || e.key === "P" || e.code === "KeyP");
}

export function DocView({ screen, can, back, openDoc }: ScreenProps) {
  const id = screen.id ?? 0;
  const [answer, setAnswer] = useState<DocAnswer | null>(null);
  const [failure, setFailure] = useState("");
  const [voiding, setVoiding] = useState(false);
  const card = useRef<HTMLDivElement>(null);
  const seq = useRef(0);

  const load = useCallback(async () => {
    const mine = ++seq.current;
    try {
      const a = await api.doc(id);
      if (mine !== seq.current) return;
      setAnswer(a);
      setFailure("");
    } catch (e) {
      if (mine === seq.current) setFailure(errorText(e));
    }
  }, [id]);

  useEffect(() => {
    void load();
  }, [load]);

  useWindowKeys((e) => {
    if (isPrintKey(e)) {
      e.preventDefault();
      void printPage(card.current);
    } else if (e.key === "Escape" && !voiding) {
      back();
    }
  });

  if (failure)
    return (
      <div className="screen">
        <Message tone="error" block text={failure} />
      </div>
    );
  if (!answer)
    return (
      <div className="screen">
        <div className="muted">جاري التحميل…</div>
      </div>
    );

  const { doc, status, entry, allocations, unallocated } = answer;
  const voided = doc.voided_by !== null;
  const trade = isTradeKind(doc.kind);
  const title =
    (DOC_KIND_NAMES[doc.kind] ?? doc.kind) + (doc.voucher_type ? " — " + voucherTypeName(doc.voucher_type) : "") + " رقم " + doc.number;
  const showPanel =
    unallocated !== null && unallocated > 0 && !voided && doc.party_id !== null && can(allocatePermission(doc.voucher_type));
  const entryInCard = doc.kind === "journal" || doc.kind === "opening";

  return (
    <div className="screen doc-view">
      <div className="toolbar no-print">
        <button type="button" onClick={back}>
          رجوع (Esc)
        </button>
        <button type="button" className="primary" autoFocus onClick={() => void printPage(card.current)}>
          طباعة / PDF (Ctrl+P)
        </button>
        {canVoid(answer) && can("voiding") ? (
          <button type="button" className="danger void-btn" onClick={() => setVoiding(true)}>
            إلغاء المستند
          </button>
        ) : null}
      </div>

      {voiding ? (
        <VoidBox
          docId={doc.id}
          docDate={doc.date}
          onCancel={() => setVoiding(false)}
          onVoided={(reversal) => {
            setVoiding(false);
            openDoc(reversal);
          }}
        />
      ) : null}

      <div className="card doc-card" ref={card}>
        <PrintHeader />
        <div className="doc-head">
          <h2 className="doc-title">{title}</h2>
          {voided ? (
            <span className="tag bad">ملغي</span>
          ) : status ? (
            <span className={status.status === "paid" ? "tag good" : "tag"}>{INVOICE_STATUS_NAMES[status.status] ?? status.status}</span>
          ) : null}
        </div>
        <div className="muted doc-meta">
          <span>التاريخ: {showDate(doc.date)}</span>
          {doc.party ? (
            <span>
              الاسم: <Mixed text={doc.party} />
            </span>
          ) : null}
          {doc.payment ? <span>{doc.payment === "cash" ? "نقدي" : "آجل"}</span> : null}
          {status?.paid_date && doc.payment === "credit" ? <span>اتسددت بالكامل: {showDate(status.paid_date)}</span> : null}
          {doc.ref_doc_id !== null ? (
            <button type="button" className="link no-print" onClick={() => openDoc(doc.ref_doc_id as number)}>
              {doc.voucher_type === "reversal" ? "المستند الملغي" : "الفاتورة الأصلية"}
            </button>
          ) : null}
          {voided ? (
            <button type="button" className="link no-print" onClick={() => openDoc(doc.voided_by as number)}>
              قيد الإلغاء
            </button>
          ) : null}
        </div>
        {doc.note ? (
          <p className="doc-note">
            <Mixed text={doc.note} />
          </p>
        ) : null}

        {trade ? (
          <table className="lines doc-lines">
            <thead>
              <tr>
                <th>#</th>
                <th>البيان</th>
                <th className="num-h">الكمية</th>
                <th className="num-h">السعر</th>
                <th className="num-h">خصم</th>
                <th className="num-h">القيمة</th>
              </tr>
            </thead>
            <tbody>
              {doc.lines.map((l, i) => (
                <tr key={i}>
                  <td>{i + 1}</td>
                  <td>
                    <Mixed text={l.description} />
                  </td>
                  <td className="cell-num">{formatQty(l.qty_milli)}</td>
                  <td className="cell-num">{formatMoney(l.price)}</td>
                  <td className="cell-num">{l.discount_bp ? formatBp(l.discount_bp) + "%" : ""}</td>
                  <td className="cell-num">{formatMoney(tradeLineValue(l))}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : null}

        {doc.kind === "adjustment" ? (
          <table className="lines doc-lines">
            <thead>
              <tr>
                <th>الصنف</th>
                <th className="num-h">الكمية (+ زيادة / − عجز)</th>
                <th className="num-h">القيمة</th>
              </tr>
            </thead>
            <tbody>
              {doc.lines.map((l, i) => (
                <tr key={i}>
                  <td>
                    <Mixed text={l.description} />
                  </td>
                  <td className="cell-num">{formatQty(l.qty_milli)}</td>
                  <td className="cell-num">{formatMoney(countLineValue(l))}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : null}

        <div className="totals doc-totals">
          {docTotals(answer).map((t) => (
            <TotalRow key={t.label} label={t.label} value={t.value} grand={t.grand} />
          ))}
        </div>

        {entry.length > 0 ? (
          entryInCard ? (
            <EntryTable entry={entry} />
          ) : (
            <details className="entry-fold no-print">
              <summary>القيد المحاسبي</summary>
              <EntryTable entry={entry} />
            </details>
          )
        ) : null}

        {allocations.length > 0 ? (
          <div className="doc-allocations no-print">
            <h3>التوزيع</h3>
            {allocations.map((a, i) => {
              const mine = a.payment_id === doc.id;
              return (
                <div key={i} className="allocation-line">
                  <button type="button" className="link" onClick={() => openDoc(mine ? a.invoice_id : a.payment_id)}>
                    {mine ? "فاتورة " + a.invoice_number : "سند " + a.payment_number}
                  </button>
                  <span className="cell-num">{formatMoney(a.amount)}</span>
                </div>
              );
            })}
          </div>
        ) : null}
        <PrintFooter />
      </div>

      {showPanel ? <AllocationPanel paymentId={doc.id} partyId={doc.party_id as number} unallocated={unallocated} onChanged={load} /> : null}
    </div>
  );
}

function TotalRow({ label, value, grand }: { label: string; value: number; grand?: boolean }) {
  return (
    <>
      <span className={grand ? "grand" : undefined}>{label}</span>
      <span className={grand ? "grand" : undefined}>{formatMoney(value)}</span>
    </>
  );
}

function EntryTable({ entry }: { entry: EntryLine[] }) {
  const debit = entry.reduce((s, e) => s + e.debit, 0);
  const credit = entry.reduce((s, e) => s + e.credit, 0);
  return (
    <table className="lines entry-table">
      <thead>
        <tr>
          <th>الحساب</th>
          <th>البيان</th>
          <th className="num-h">مدين</th>
          <th className="num-h">دائن</th>
        </tr>
      </thead>
      <tbody>
        {entry.map((e, i) => (
          <tr key={i}>
            <td>
              <span className="muted">{e.account_code}</span> {e.account_name}
              {e.party_name ? " — " + e.party_name : ""}
            </td>
            <td>
              <Mixed text={e.memo} />
            </td>
            <td className="cell-num">{e.debit ? formatMoney(e.debit) : ""}</td>
            <td className="cell-num">{e.credit ? formatMoney(e.credit) : ""}</td>
          </tr>
        ))}
      </tbody>
      <tfoot>
        <tr className="r-total">
          <td colSpan={2}>الإجمالي</td>
          <td className="cell-num">{formatMoney(debit)}</td>
          <td className="cell-num">{formatMoney(credit)}</td>
        </tr>
      </tfoot>
    </table>
  );
}

function VoidBox({ docId, docDate, onCancel, onVoided }: { docId: number; docDate: string; onCancel: () => void; onVoided: (reversal: number) => void }) {
  const [date, setDate] = useState(() => voidStartDate(docDate, today()));
  const [reason, setReason] = useState("");
  const action = usePostAction();
  const ready = reason.trim() !== "";
  const confirm = () => {
    if (!ready) return;
    void action.run(async () => {
      const r = await api.voidDoc(docId, date, reason);
      onVoided(r.id);
    });
  };
  return (
    <div className="warn-box void-box no-print">
      <p>
        المستند هيفضل موجود، وهيتعمل قيد عكسي بتاريخ الإلغاء. <b>الإلغاء مايتراجعش عنه.</b>
      </p>
      <div className="form-row">
        <Field label="تاريخ الإلغاء">
          <DateInput value={date} onChange={setDate} />
        </Field>
        <Field label="السبب" width={360}>
          <input
            type="text"
            className="void-reason"
            autoFocus
            value={reason}
            onChange={(e) => setReason(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") confirm();
            }}
          />
        </Field>
        <button type="button" className="danger" disabled={action.busy || !ready} onClick={confirm}>
          تأكيد الإلغاء
        </button>
        <button type="button" onClick={onCancel}>
          تراجع
        </button>
      </div>
      <Message tone="error" block text={action.error} />
    </div>
  );
}

function AllocationPanel({ paymentId, partyId, unallocated, onChanged }: { paymentId: number; partyId: number; unallocated: number; onChanged: () => void }) {
  const [invoices, setInvoices] = useState<OpenInvoice[] | null>(null);
  const [texts, setTexts] = useState<string[]>([]);
  const [loadError, setLoadError] = useState("");
  // Held after an allocation has gone through: the panel then shows what is
  // left, and only an amount typed anew allocates again, never the second
  // click of a double click.
  const action = usePostAction();
  const seq = useRef(0);

  // Read again whenever what is left of the voucher changes.
  useEffect(() => {
    const mine = ++seq.current;
    api.openInvoices(partyId).then(
      (list) => {
        if (mine !== seq.current) return;
        setInvoices(list);
        setTexts(prefill(unallocated, list));
        setLoadError("");
      },
      (e) => {
        if (mine === seq.current) setLoadError(errorText(e));
      },
    );
  }, [partyId, unallocated]);

  if (loadError)
    return (
      <div className="card allocation-panel no-print">
        <Message tone="error" block text={loadError} />
      </div>
    );
  if (!invoices) return null;
  if (invoices.length === 0)
    return (
      <div className="card allocation-panel no-print">
        <div className="muted">المتبقي من السند {formatMoney(unallocated)}، ومفيش فواتير آجلة مفتوحة.</div>
      </div>
    );

  const check = checkAllocation(texts, invoices, unallocated);
  const save = () =>
    action.run(async () => {
      let made = 0;
      try {
        for (let i = 0; i < invoices.length; i++) {
          const amount = check.amounts[i] ?? 0;
          if (amount === 0) continue;
          await api.allocate(paymentId, invoices[i].id, amount);
          made++;
        }
      } finally {
        // What was allocated before a refusal stays allocated: the view shows it.
        if (made > 0) onChanged();
      }
    });

  return (
    <div className="card allocation-panel no-print">
      <h3>توزيع المتبقي ({formatMoney(unallocated)}) على الفواتير</h3>
      <table className="lines">
        <thead>
          <tr>
            <th>الفاتورة</th>
            <th>التاريخ</th>
            <th className="num-h">الإجمالي</th>
            <th className="num-h">المتبقي</th>
            <th style={{ width: 150 }}>يتوزع</th>
          </tr>
        </thead>
        <tbody>
          {invoices.map((inv, i) => (
            <tr key={inv.id}>
              <td className="cell-num">{inv.number}</td>
              <td className="cell-num">{showDate(inv.date)}</td>
              <td className="cell-num">{formatMoney(inv.total)}</td>
              <td className="cell-num">{formatMoney(inv.outstanding)}</td>
              <td>
                <AmountInput
                  value={texts[i] ?? ""}
                  onChange={(t) => {
                    action.release();
                    setTexts((cur) => cur.map((x, j) => (j === i ? t : x)));
                  }}
                  className="alloc-amount"
                />
                {check.over[i] ? <Message tone="error" block text="أكبر من المتبقي" /> : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="toolbar">
        <button type="button" className="primary alloc-save" disabled={!check.canSave || action.busy} onClick={() => void save()}>
          حفظ التوزيع ({formatMoney(check.sum)})
        </button>
        {check.tooMuch ? <Message tone="error" text="المجموع أكبر من المتبقي من السند" /> : null}
        <Message tone="error" text={action.error} />
      </div>
    </div>
  );
}
