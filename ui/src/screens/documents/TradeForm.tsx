// A new sale, purchase or return: lines, discounts, VAT and totals worked
// out as the books will post them; a return can take over its invoice.
import { useEffect, useRef, useState } from "react";
import { api, type DocRow, type Party } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { showDate, today } from "../../format/dates";
import { formatBp, formatMoney, formatQty, moneyInputText } from "../../format/numbers";
import { DOC_KIND_NAMES, partyKindOf } from "../../names";
import type { ScreenProps } from "../../shell/screens";
import { AccountSelect } from "../../widgets/AccountSelect";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { ItemPicker, PartyPicker, Picker } from "../../widgets/Picker";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import { useUnsaved } from "../../widgets/unsaved";
import { useWindowKeys } from "../../widgets/windowKeys";
import { isPurchaseSide, newLine, tradeDoc, tradeFigures, tradeProblem, type Carried, type RestLine, type TradeLineState } from "./tradeMath";

const SOURCE_KIND: Record<string, string> = { sale_return: "sale", purchase_return: "purchase" };

// A line that holds anything a new line does not.
const lineTyped = (l: TradeLineState): boolean => {
  const blank = newLine(l.key);
  return (Object.keys(blank) as (keyof TradeLineState)[]).some((k) => l[k] !== blank[k]);
};

export function TradeForm({ screen, info, posted }: ScreenProps) {
  const kind = screen.kind ?? "sale";
  const partyKind = partyKindOf(kind);
  const purchase = isPurchaseSide(kind);
  const sourceKind = SOURCE_KIND[kind] ?? null;

  const [date, setDate] = useState(today);
  const [party, setParty] = useState<Party | null>(null);
  const [payment, setPayment] = useState<"credit" | "cash">("credit");
  const [cashAccount, setCashAccount] = useState<number | null>(null);
  const [source, setSource] = useState<DocRow | null>(null);
  const [note, setNote] = useState("");
  const [discountText, setDiscountText] = useState("");
  const [percent, setPercent] = useState(false);
  const [carried, setCarried] = useState<Carried | null>(null);
  const [rest, setRest] = useState<RestLine[] | null>(null);
  const [returnMessage, setReturnMessage] = useState("");
  const [lines, setLines] = useState<TradeLineState[]>(() => [newLine(1)]);
  const [cashAccounts, setCashAccounts] = useState<Account[]>([]);
  const [lineAccounts, setLineAccounts] = useState<Account[]>([]);
  const nextKey = useRef(2);
  // Lines added after the form opened take the focus; the first one leaves it
  // to the party field.
  const [focusKey, setFocusKey] = useState<number | null>(null);
  const sourceSeq = useRef(0);
  const action = usePostAction();

  useEffect(() => {
    activeAccounts().then(
      (all) => {
        const cash = all.filter((a) => a.is_cash);
        setCashAccounts(cash);
        setLineAccounts(all.filter((a) => !a.is_cash && (a.type === "expense" || a.type === "asset")));
        setCashAccount((cur) => cur ?? cash[0]?.id ?? null);
      },
      () => {},
    );
  }, []);

  const fig = tradeFigures(kind, info.vat_bp, lines, { text: discountText, percent, carried }, rest);
  useUnsaved(party !== null || source !== null || note.trim() !== "" || discountText.trim() !== "" || lines.some(lineTyped), action);

  const setLine = (key: number, change: Partial<TradeLineState>) =>
    setLines((cur) => cur.map((l) => (l.key === key ? { ...l, ...change } : l)));
  const addLine = () => {
    const key = nextKey.current++;
    setLines((cur) => [...cur, newLine(key)]);
    setFocusKey(key);
  };
  const removeLine = (key: number) => setLines((cur) => (cur.length > 1 ? cur.filter((l) => l.key !== key) : cur));

  const takeSource = async (row: DocRow) => {
    const mine = ++sourceSeq.current;
    setSource(row);
    setReturnMessage("");
    setRest(null);
    try {
      const [answer, returnable] = await Promise.all([api.doc(row.id), api.returnableLines(row.id)]);
      const d = answer.doc;
      const newParty = d.party_id !== null && d.party_id !== party?.id ? await api.party(d.party_id) : null;
      if (mine !== sourceSeq.current) return;
      if (newParty) setParty(newParty);
      if (d.payment) setPayment(d.payment);
      setCarried(d.discount > 0 ? { discount: d.discount, before: d.subtotal + d.discount } : null);
      const restLines = returnable.flatMap((r) =>
        r.rest ? [{ item_id: r.item_id, qty_milli: r.qty_milli, price: r.price, discount_bp: r.discount_bp, ...r.rest }] : [],
      );
      setRest(restLines.length > 0 && restLines.length === returnable.length ? restLines : null);
      if (returnable.length === 0) {
        setReturnMessage("الفاتورة دي اترجعت كلها");
        setLines([newLine(nextKey.current++)]);
        return;
      }
      setLines(
        returnable.map((r) => ({
          key: nextKey.current++,
          item_id: r.item_id,
          service: r.is_service,
          account_id: r.account_id,
          description: r.description,
          qty: formatQty(r.qty_milli).replace(/,/g, ""),
          price: moneyInputText(r.price),
          discount: r.discount_bp ? formatBp(r.discount_bp) : "",
        })),
      );
    } catch (e) {
      if (mine === sourceSeq.current) setReturnMessage(errorText(e));
    }
  };

  const save = () =>
    action.run(async () => {
      const problem = tradeProblem(kind, payment, party !== null, lines, fig);
      if (problem) throw new Error(problem);
      const doc = tradeDoc(
        {
          kind,
          date,
          party_id: party?.id ?? null,
          payment,
          cash_account_id: cashAccount,
          ref_doc_id: source?.id ?? null,
          note,
        },
        lines,
        fig,
      );
      const r = await api.postTrade(doc);
      posted(kind, r.id);
    });

  useWindowKeys((e) => {
    if (saveShortcut(() => void save())(e)) return;
    if (e.key === "Insert") {
      e.preventDefault();
      addLine();
    }
  });

  const partyWord = partyKind === "customer" ? "العميل" : "المورد";
  const vatLabel = "ضريبة القيمة المضافة " + formatBp(info.vat_bp) + "%";

  return (
    <div className="screen trade-form">
      <div className="card form-grid">
        <h2>{DOC_KIND_NAMES[kind]} جديدة</h2>
        <div className="form-row">
          <Field label={partyWord} width={320}>
            <PartyPicker kind={partyKind} value={party?.name ?? ""} onPick={setParty} autoFocus />
          </Field>
          <Field label="التاريخ">
            <DateInput value={date} onChange={setDate} />
          </Field>
          <Field label="الدفع">
            <select className="payment" value={payment} onChange={(e) => setPayment(e.target.value as "credit" | "cash")}>
              <option value="credit">آجل</option>
              <option value="cash">نقدي</option>
            </select>
          </Field>
          {payment === "cash" ? (
            <Field label="الخزينة / البنك">
              <AccountSelect className="cash-account" accounts={cashAccounts} value={cashAccount} onChange={setCashAccount} />
            </Field>
          ) : null}
          {sourceKind ? (
            <Field label="الفاتورة الأصلية (اختياري)" width={220}>
              <Picker<DocRow>
                className="source-picker"
                value={source ? "رقم " + source.number : ""}
                placeholder="رقم الفاتورة"
                search={(q) => api.docs(sourceKind, q || party?.name || "", 0, 20).then((p) => p.rows.filter((r) => !r.voided))}
                nameOf={(r) => "رقم " + r.number}
                keyOf={(r) => r.id}
                renderMatch={(r) => (
                  <>
                    {r.number} {r.party ?? ""} <span className="muted">{showDate(r.date)}</span>
                  </>
                )}
                onPick={(r) => void takeSource(r)}
              />
            </Field>
          ) : null}
          <Field label="ملاحظات" width={220}>
            <input type="text" className="note" value={note} onChange={(e) => setNote(e.target.value)} />
          </Field>
        </div>
        {returnMessage ? (
          <Message tone="error" block className="return-message" text={returnMessage} />
        ) : source ? (
          <div className="muted return-note">
            السطور اتملت من الفاتورة رقم {source.number} بالكمية اللي لسه ممكن ترجع. قلّل الكمية أو امسح السطر اللي مش راجع.
          </div>
        ) : null}
      </div>

      <div className="card">
        <table className="lines entry-lines">
          <thead>
            <tr>
              <th style={{ width: 32 }}>#</th>
              <th>الصنف أو البند</th>
              <th style={{ width: 100 }}>الكمية</th>
              <th style={{ width: 120 }}>السعر</th>
              <th style={{ width: 80 }}>خصم %</th>
              <th className="num-h" style={{ width: 130 }}>
                القيمة
              </th>
              <th style={{ width: 40 }} />
            </tr>
          </thead>
          <tbody>
            {lines.map((l, i) => {
              const f = fig.lines[i];
              const freeText = l.item_id === null && l.description !== "";
              const last = i === lines.length - 1;
              return (
                <tr key={l.key} className="trade-line">
                  <td>{i + 1}</td>
                  <td>
                    {freeText ? (
                      <div className="line-item">
                        <input
                          type="text"
                          className="line-desc"
                          autoFocus={focusKey === l.key}
                          value={l.description}
                          onChange={(e) => setLine(l.key, { description: e.target.value })}
                        />
                        {purchase ? (
                          <AccountSelect
                            className={f.filled && f.needsAccount && l.account_id === null ? "line-account bad" : "line-account"}
                            accounts={lineAccounts}
                            value={l.account_id}
                            empty="الحساب…"
                            onChange={(id) => setLine(l.key, { account_id: id })}
                          />
                        ) : null}
                      </div>
                    ) : (
                      <div className="line-item">
                        <ItemPicker
                          value={l.description}
                          autoFocus={focusKey === l.key}
                          onPick={(it) =>
                            setLine(l.key, {
                              item_id: it.id,
                              service: it.is_service,
                              description: it.name,
                              ...(purchase ? {} : { price: moneyInputText(it.sale_price) }),
                            })
                          }
                        />
                        {l.service ? <span className="tag">خدمة</span> : null}
                        {l.service && purchase ? (
                          <AccountSelect
                            className={l.account_id === null ? "line-account bad" : "line-account"}
                            accounts={lineAccounts}
                            value={l.account_id}
                            empty="حساب المصروف…"
                            onChange={(id) => setLine(l.key, { account_id: id })}
                          />
                        ) : null}
                      </div>
                    )}
                    {l.item_id === null && l.description === "" ? (
                      <button
                        type="button"
                        className="link free-text"
                        tabIndex={-1}
                        onClick={() => {
                          setLine(l.key, { description: "بند" });
                          setFocusKey(l.key);
                        }}
                      >
                        بند بوصف حر (من غير صنف)
                      </button>
                    ) : null}
                  </td>
                  <td>
                    <input
                      type="text"
                      inputMode="decimal"
                      dir="ltr"
                      className={f.filled && (f.q === null || f.q <= 0) ? "num line-qty bad" : "num line-qty"}
                      value={l.qty}
                      onChange={(e) => setLine(l.key, { qty: e.target.value })}
                    />
                  </td>
                  <td>
                    <input
                      type="text"
                      inputMode="decimal"
                      dir="ltr"
                      className={f.filled && f.p === null ? "num line-price bad" : "num line-price"}
                      value={l.price}
                      onChange={(e) => setLine(l.key, { price: e.target.value })}
                    />
                  </td>
                  <td>
                    <input
                      type="text"
                      inputMode="decimal"
                      dir="ltr"
                      className={f.d === null || f.d > 10000 ? "num line-discount bad" : "num line-discount"}
                      value={l.discount}
                      onChange={(e) => setLine(l.key, { discount: e.target.value })}
                      onKeyDown={(e) => {
                        if (e.key === "Enter" && last) {
                          e.preventDefault();
                          addLine();
                        }
                      }}
                    />
                  </td>
                  <td className="cell-num">
                    <div className="line-amount">{f.filled ? formatMoney(f.amount) : ""}</div>
                    {f.share ? (
                      <div className="hint line-share" title="نصيب السطر من خصم الفاتورة">
                        {formatMoney(-f.share)}
                      </div>
                    ) : null}
                  </td>
                  <td>
                    <button
                      type="button"
                      className="icon-btn remove-line"
                      title="حذف السطر"
                      tabIndex={-1}
                      disabled={lines.length <= 1}
                      onClick={() => removeLine(l.key)}
                    >
                      ×
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
        <button type="button" className="add-line" onClick={addLine}>
          + سطر (Insert)
        </button>
      </div>

      <div className="card form-foot">
        <div className="toolbar">
          <button type="button" className="primary save" disabled={action.busy} onClick={() => void save()}>
            حفظ (Ctrl+S)
          </button>
          <Message tone="error" className="save-error" text={action.error} />
        </div>
        <div className="totals trade-totals">
          <span>إجمالي السطور</span>
          <span className="t-lines">{formatMoney(fig.linesTotal)}</span>
          <span>خصم الفاتورة</span>
          {carried ? (
            <span className="t-discount" title="بنفس نسبة خصم الفاتورة الأصلية">
              {formatMoney(fig.discount ?? 0)}
            </span>
          ) : (
            <span className="discount-cell">
              <input
                type="text"
                inputMode="decimal"
                dir="ltr"
                placeholder="0"
                className={fig.discount === null ? "num doc-discount bad" : "num doc-discount"}
                title={percent && fig.discount !== null && fig.discount !== 0 ? formatMoney(fig.discount) : undefined}
                value={discountText}
                onChange={(e) => setDiscountText(e.target.value)}
              />
              <select className="discount-mode" title="الخصم مبلغ ولا نسبة" value={percent ? "percent" : "amount"} onChange={(e) => setPercent(e.target.value === "percent")}>
                <option value="amount">جنيه</option>
                <option value="percent">%</option>
              </select>
            </span>
          )}
          <span>الصافي قبل الضريبة</span>
          <span className="t-net">{formatMoney(fig.net)}</span>
          <span>{vatLabel}</span>
          <span className="t-vat">{formatMoney(fig.vat)}</span>
          <span className="grand">الإجمالي</span>
          <span className="grand t-total">{formatMoney(fig.total)}</span>
        </div>
      </div>
    </div>
  );
}
