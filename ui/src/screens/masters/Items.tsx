// Items and services with their balance, average cost and stock value.
import { useCallback, useEffect, useRef, useState } from "react";
import { api, type Item } from "../../client/commands";
import { formatMoney, formatQty, moneyInputText, readMoney, readQty } from "../../format/numbers";
import { AmountInput } from "../../widgets/AmountInput";
import { Field } from "../../widgets/Field";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { saveShortcut, useSaveAction } from "../../widgets/saveAction";
import { averageCost, matches, needsReorder } from "./figures";

type Form = { mode: "none" } | { mode: "new"; n: number } | { mode: "item"; item: Item };

export function ItemsScreen() {
  const [items, setItems] = useState<Item[]>([]);
  const [filter, setFilter] = useState("");
  const [form, setForm] = useState<Form>({ mode: "none" });
  const seq = useRef(0);

  const load = useCallback(async () => {
    const mine = ++seq.current;
    try {
      const r = await api.items();
      if (mine === seq.current) setItems(r);
    } catch {
      // The table stays as it was.
    }
  }, []);

  useEffect(() => {
    void load();
    return () => {
      seq.current++;
    };
  }, [load]);

  const value = items.reduce((s, i) => s + i.stock_value, 0);
  const selected = form.mode === "item" ? form.item.id : null;
  return (
    <div className="screen">
      <div className="split">
        <div className="side-list wide card">
          <div className="toolbar">
            <div className="search">
              <Icon name="search" />
              <input type="text" autoFocus placeholder="بحث بالاسم أو الكود" value={filter} onChange={(e) => setFilter(e.target.value)} />
            </div>
            <button type="button" className="primary" onClick={() => setForm({ mode: "new", n: Date.now() })}>
              + صنف
            </button>
          </div>
          <div className="muted count-line">{`${items.length} صنف — قيمة المخزون ${formatMoney(value)}`}</div>
          <div className="scroll">
            <table className="lines items-table">
              <thead>
                <tr>
                  <th>الكود</th>
                  <th>الصنف</th>
                  <th>النوع</th>
                  <th>الوحدة</th>
                  <th className="num-h">الرصيد</th>
                  <th className="num-h">متوسط التكلفة</th>
                  <th className="num-h">القيمة</th>
                  <th className="num-h">سعر البيع</th>
                </tr>
              </thead>
              <tbody>
                {items
                  .filter((i) => matches(filter, i))
                  .map((i) => {
                    const cost = i.is_service ? null : averageCost(i);
                    return (
                      <tr key={i.id} className={i.id === selected ? "clickable sel" : "clickable"} onClick={() => setForm({ mode: "item", item: i })}>
                        <td>{i.code}</td>
                        <td>
                          {i.name}
                          {needsReorder(i) ? <span className="tag bad">اطلب</span> : null}
                        </td>
                        <td>{i.is_service ? "خدمة" : "مخزني"}</td>
                        <td>{i.unit}</td>
                        <td className="cell-num">{i.is_service ? "—" : formatQty(i.on_hand_milli)}</td>
                        <td className="cell-num">{cost === null ? "—" : formatMoney(cost)}</td>
                        <td className="cell-num">{i.is_service ? "—" : formatMoney(i.stock_value)}</td>
                        <td className="cell-num">{formatMoney(i.sale_price)}</td>
                      </tr>
                    );
                  })}
              </tbody>
            </table>
          </div>
        </div>
        {form.mode !== "none" ? (
          <ItemForm
            key={form.mode === "item" ? `item-${form.item.id}` : `new-${form.n}`}
            item={form.mode === "item" ? form.item : null}
            onSaved={async () => {
              await load();
              setForm({ mode: "none" });
            }}
          />
        ) : null}
      </div>
    </div>
  );
}

// A reorder level as a plain number: 5000 → "5", 1500 → "1.5".
const plainQty = (milli: number) => formatQty(milli).replace(/,/g, "");

function ItemForm({ item, onSaved }: { item: Item | null; onSaved: () => Promise<void> }) {
  const [name, setName] = useState(item?.name ?? "");
  const [service, setService] = useState(item?.is_service ?? false);
  const [unit, setUnit] = useState(item ? item.unit : "قطعة");
  const [price, setPrice] = useState(item ? moneyInputText(item.sale_price) : "");
  const [reorder, setReorder] = useState(item ? plainQty(item.reorder_milli) : "0");
  const save = useSaveAction();

  const run = () =>
    save.run(async () => {
      const salePrice = readMoney(price.trim() === "" ? "0" : price);
      const level = readQty(reorder.trim() === "" ? "0" : reorder);
      if (salePrice === null || level === null) throw new Error("السعر أو حد الطلب مكتوب غلط");
      await api.itemSave(item?.id ?? null, { name, unit, sale_price: salePrice, reorder_milli: service ? 0 : level, is_service: service });
      await onSaved();
    });

  const onKey = saveShortcut(() => void run());
  return (
    <div className="card form-grid item-form" onKeyDown={(e) => onKey(e)}>
      <h3>{item ? `تعديل ${item.code}` : "صنف جديد"}</h3>
      <Field label="الاسم">
        <input type="text" autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </Field>
      <Field label="النوع">
        <select value={service ? "service" : "stock"} onChange={(e) => setService(e.target.value === "service")}>
          <option value="stock">صنف مخزني (ليه رصيد وتكلفة)</option>
          <option value="service">خدمة (من غير مخزون)</option>
        </select>
      </Field>
      <Field label="الوحدة">
        <input type="text" value={unit} onChange={(e) => setUnit(e.target.value)} />
      </Field>
      <Field label="سعر البيع">
        <AmountInput value={price} onChange={setPrice} />
      </Field>
      {!service ? (
        <Field label="حد إعادة الطلب">
          <input type="text" className="num" dir="ltr" inputMode="decimal" value={reorder} onChange={(e) => setReorder(e.target.value)} />
        </Field>
      ) : null}
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void run()}>
          حفظ
        </button>
      </div>
      <Message tone="error" block text={save.error} />
      <div className="muted">
        {service
          ? "الخدمة بتتباع بسعرها من غير رصيد ولا تكلفة. في الشراء بتتسجل على حساب مصروف بتختاره في الفاتورة."
          : "الرصيد والتكلفة بيتحسبوا من الحركات بس (فواتير، تسويات، أرصدة افتتاحية)."}
        {item ? " النوع مايتغيرش بعد ما الصنف يدخل في مستندات." : ""}
      </div>
    </div>
  );
}
