// A stock count: each item's difference, + for a surplus and − for a
// shortage; a unit cost only where the item's balance is zero.
import { useRef, useState } from "react";
import { api, type Item } from "../../client/commands";
import { mulDivRound } from "../../format/arith";
import { today } from "../../format/dates";
import { formatMoney, formatQty, readMoney, readQty } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { ItemPicker } from "../../widgets/Picker";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import { useUnsaved } from "../../widgets/unsaved";
import { useWindowKeys } from "../../widgets/windowKeys";

interface CountLine {
  key: number;
  item: Item | null;
  qty: string;
  cost: string;
}

const blank = (key: number): CountLine => ({ key, item: null, qty: "", cost: "" });

// The item's average cost per unit, halves upward; none while it has no stock.
export function averageCost(item: Item): number | null {
  return item.on_hand_milli > 0 ? mulDivRound(item.stock_value, 1000, item.on_hand_milli) : null;
}

export function AdjustmentForm({ posted }: ScreenProps) {
  const [date, setDate] = useState(today);
  const [reason, setReason] = useState("");
  const [lines, setLines] = useState<CountLine[]>(() => [blank(1)]);
  const nextKey = useRef(2);
  const action = usePostAction();
  useUnsaved(reason.trim() !== "" || lines.some((l) => l.item !== null || l.qty.trim() !== "" || l.cost.trim() !== ""), action);

  const setLine = (key: number, change: Partial<CountLine>) => setLines((cur) => cur.map((l) => (l.key === key ? { ...l, ...change } : l)));

  const save = () =>
    action.run(async () => {
      const taken = lines.filter((l) => l.item !== null);
      const qtys = taken.map((l) => readQty(l.qty, true));
      if (taken.length === 0 || qtys.some((q) => q === null || q === 0))
        throw new Error("اكتب كمية التسوية لكل صنف (+ للزيادة، − للعجز)");
      const r = await api.postAdjustment(
        date,
        reason,
        taken.map((l, i) => ({
          item_id: (l.item as Item).id,
          qty_milli: qtys[i],
          unit_cost: l.cost.trim() === "" ? null : readMoney(l.cost),
        })),
      );
      posted("adjustment", r.id);
    });

  useWindowKeys((e) => void saveShortcut(() => void save())(e));

  return (
    <div className="screen adjustment-form">
      <div className="card form-grid">
        <h2>تسوية مخزون</h2>
        <div className="form-row">
          <Field label="التاريخ">
            <DateInput value={date} onChange={setDate} />
          </Field>
          <Field label="السبب" width={360}>
            <input type="text" className="reason" placeholder="مثلاً: جرد آخر الشهر" value={reason} onChange={(e) => setReason(e.target.value)} />
          </Field>
        </div>
      </div>
      <div className="card">
        <table className="lines entry-lines">
          <thead>
            <tr>
              <th>الصنف</th>
              <th className="num-h" style={{ width: 110 }}>
                الرصيد الحالي
              </th>
              <th className="num-h" style={{ width: 120 }}>
                متوسط التكلفة
              </th>
              <th style={{ width: 140 }}>التسوية (+ / −)</th>
              <th style={{ width: 140 }}>تكلفة الوحدة (لو الرصيد صفر)</th>
              <th style={{ width: 40 }} />
            </tr>
          </thead>
          <tbody>
            {lines.map((l) => {
              const bad = l.item !== null && l.qty.trim() !== "" && readQty(l.qty, true) === null;
              const avg = l.item ? averageCost(l.item) : null;
              return (
                <tr key={l.key} className="count-line">
                  <td>
                    <ItemPicker value={l.item?.name ?? ""} onPick={(it) => setLine(l.key, { item: it })} />
                  </td>
                  <td className="cell-num count-balance">{l.item ? formatQty(l.item.on_hand_milli) : ""}</td>
                  <td className="cell-num count-average">{avg !== null ? formatMoney(avg) : ""}</td>
                  <td>
                    <input
                      type="text"
                      inputMode="decimal"
                      dir="ltr"
                      className={bad ? "num count-qty bad" : "num count-qty"}
                      value={l.qty}
                      onChange={(e) => setLine(l.key, { qty: e.target.value })}
                    />
                  </td>
                  <td>
                    <AmountInput
                      className="count-cost"
                      disabled={l.item === null || l.item.on_hand_milli !== 0}
                      value={l.cost}
                      onChange={(t) => setLine(l.key, { cost: t })}
                    />
                  </td>
                  <td>
                    <button
                      type="button"
                      className="icon-btn remove-line"
                      title="حذف السطر"
                      tabIndex={-1}
                      disabled={lines.length <= 1}
                      onClick={() => setLines((cur) => (cur.length > 1 ? cur.filter((x) => x.key !== l.key) : cur))}
                    >
                      ×
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
        <button type="button" className="add-line" onClick={() => setLines((cur) => [...cur, blank(nextKey.current++)])}>
          + صنف
        </button>
      </div>
      <div className="card toolbar form-foot">
        <button type="button" className="primary save" disabled={action.busy} onClick={() => void save()}>
          حفظ (Ctrl+S)
        </button>
        <Message tone="error" className="save-error" text={action.error} />
      </div>
    </div>
  );
}
