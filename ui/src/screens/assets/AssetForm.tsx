// Registering an asset, or changing one; and from an asset, its sale or
// scrapping.
import { useState } from "react";
import { api } from "../../client/commands";
import type { AssetRow, NewAsset } from "../../client/assets";
import { today } from "../../format/dates";
import { monthLabel } from "../../format/months";
import { moneyInputText, readMoney } from "../../format/numbers";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { saveShortcut, useSaveAction } from "../../widgets/saveAction";
import { lifeMonths, yearsText } from "./assets";

const amountOrZero = (text: string) => (text.trim() === "" ? 0 : readMoney(text));

interface Props {
  asset: AssetRow | null;
  onSaved: () => void;
  onDispose: () => void;
  openDoc: (id: number) => void;
}

export function AssetForm({ asset, onSaved, onDispose, openDoc }: Props) {
  const [name, setName] = useState(asset?.name ?? "");
  const [category, setCategory] = useState(asset?.category ?? "");
  const [acquired, setAcquired] = useState(asset?.acquired ?? today());
  const [cost, setCost] = useState(asset ? moneyInputText(asset.cost) : "");
  const [salvage, setSalvage] = useState(asset ? moneyInputText(asset.salvage) : "");
  const [years, setYears] = useState(asset ? yearsText(asset.life_months) : "5");
  const save = useSaveAction();
  const months = lifeMonths(years);

  const doSave = () =>
    save.run(async () => {
      const c = amountOrZero(cost);
      const s = amountOrZero(salvage);
      if (c === null || s === null) throw new Error("التكلفة أو الخردة مكتوبة غلط");
      if (months <= 0) throw new Error("العمر الإنتاجي مكتوب غلط");
      const record: NewAsset = { name, category, acquired, cost: c, salvage: s, life_months: months };
      await api.assetSave(asset?.id ?? null, record);
      onSaved();
    });

  return (
    <div className="form-grid asset-form" onKeyDown={(e) => saveShortcut(() => void doSave())(e)}>
      <h3 className="form-head">{asset ? `${asset.code} ${asset.name}` : "أصل جديد"}</h3>
      <Field label="اسم الأصل">
        <input name="name" autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </Field>
      <Field label="الفئة (اختياري)">
        <input name="category" placeholder="أثاث، أجهزة، سيارات..." value={category} onChange={(e) => setCategory(e.target.value)} />
      </Field>
      <Field label="تاريخ الشراء / التشغيل">
        <DateInput name="acquired" value={acquired} onChange={setAcquired} />
      </Field>
      <Field label="التكلفة">
        <AmountInput name="cost" value={cost} onChange={setCost} />
      </Field>
      <Field label="قيمة الخردة (اختياري)">
        <AmountInput name="salvage" value={salvage} onChange={setSalvage} />
      </Field>
      <Field label="العمر الإنتاجي (سنين)">
        <input name="years" className="num" dir="ltr" inputMode="decimal" value={years} onChange={(e) => setYears(e.target.value)} />
      </Field>
      {months > 0 || asset ? (
        <div className="muted life-line">
          {months > 0 ? `${months} شهر` : ""}
          {asset ? ` — الإهلاك من ${monthLabel(asset.start_month)} (${asset.same_month ? "شهر الشراء" : "الشهر التالي للشراء"})` : ""}
        </div>
      ) : null}
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doSave()}>
          حفظ
        </button>
        {asset && asset.status !== "disposed" ? (
          <button type="button" onClick={onDispose}>
            بيع / استبعاد
          </button>
        ) : null}
        {asset && asset.disposal_doc_id !== null ? (
          <button type="button" onClick={() => openDoc(asset.disposal_doc_id as number)}>
            قيد الاستبعاد
          </button>
        ) : null}
      </div>
      <Message tone="error" block text={save.error} />
      <div className="hint">
        {asset
          ? "لو عليه إهلاك مرحّل، الاسم والفئة بس اللي يتغيروا. لتصحيح التكلفة أو العمر ألغي قيود إهلاكه الأول."
          : "السجل منفصل عن قيد الشراء: سجّل الشراء الأول بسند «شراء أصل ثابت» أو فاتورة شراء على حساب الأصول."}
      </div>
    </div>
  );
}
