// Selling or scrapping an asset: the depreciation still due is posted first,
// then cost and accumulated depreciation leave the books.
import { useEffect, useState } from "react";
import { api } from "../../client/commands";
import type { AssetRow, Disposal } from "../../client/assets";
import { today } from "../../format/dates";
import { readMoney } from "../../format/numbers";
import type { Account } from "../../widgets/accounts";
import { AccountSelect } from "../../widgets/AccountSelect";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { usePostAction } from "../../widgets/saveAction";

interface Props {
  asset: AssetRow;
  cashAccounts: Account[];
  onBack: () => void;
  onPosted: (docId: number) => void;
}

export function DisposalForm({ asset, cashAccounts, onBack, onPosted }: Props) {
  const [date, setDate] = useState(today);
  const [proceeds, setProceeds] = useState("");
  const [account, setAccount] = useState<number | null>(cashAccounts[0]?.id ?? null);
  const [note, setNote] = useState("");
  const save = usePostAction();
  const amount = proceeds.trim() === "" ? 0 : readMoney(proceeds);

  useEffect(() => {
    if (account === null && cashAccounts.length > 0) setAccount(cashAccounts[0].id);
  }, [cashAccounts]);

  const doPost = () =>
    save.run(async () => {
      if (amount === null) throw new Error("المتحصل مكتوب غلط");
      // Scrapping brings in nothing, so no cash account is involved.
      const d: Disposal = { asset_id: asset.id, date, proceeds: amount, cash_account_id: amount > 0 ? account : null, note };
      const doc = await api.disposeAsset(d);
      onPosted(doc.id);
    });

  return (
    <div className="form-grid disposal-form">
      <div>
        <h3 className="form-head">بيع / استبعاد {asset.code}</h3>
        <div className="muted">{asset.name}</div>
      </div>
      <Field label="تاريخ البيع أو الاستبعاد">
        <DateInput name="date" autoFocus value={date} onChange={setDate} />
      </Field>
      <Field label="المتحصل (صفر = تخريد)">
        <AmountInput name="proceeds" value={proceeds} onChange={setProceeds} />
      </Field>
      {amount !== null && amount > 0 ? (
        <Field label="استلمته في">
          <AccountSelect name="cash_account" accounts={cashAccounts} value={account} onChange={setAccount} />
        </Field>
      ) : null}
      <Field label="ملاحظة">
        <input name="note" value={note} onChange={(e) => setNote(e.target.value)} />
      </Field>
      <div className="hint">
        قبل الاستبعاد بيترحّل الإهلاك الناقص لحد {asset.same_month ? "شهر الاستبعاد" : "الشهر اللي قبل الاستبعاد"}. بعدها بتتشال التكلفة ومجمع
        الإهلاك، والفرق بين المتحصل والقيمة الدفترية بيتسجل ربح أو خسارة.
      </div>
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doPost()}>
          ترحيل الاستبعاد
        </button>
        <button type="button" onClick={onBack}>
          رجوع
        </button>
      </div>
      <Message tone="error" block text={save.error} />
    </div>
  );
}
