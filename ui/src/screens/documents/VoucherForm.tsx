// A new receipt or payment voucher of one of the thirteen types: its party,
// counter account and cash account as the type asks.
import { useEffect, useRef, useState } from "react";
import { api, type Party } from "../../client/commands";
import { today } from "../../format/dates";
import { formatMoney, readMoney } from "../../format/numbers";
import { VOUCHER_TYPES, type Direction, type VoucherType } from "../../names";
import type { Permission } from "../../permissions";
import type { ScreenProps } from "../../shell/screens";
import { AccountSelect } from "../../widgets/AccountSelect";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { Mixed } from "../../widgets/Mixed";
import { PartyPicker } from "../../widgets/Picker";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import { useUnsaved } from "../../widgets/unsaved";
import { useWindowKeys } from "../../widgets/windowKeys";

// A customer receipt needs `receipts`, every other type `treasury`.
const typePermission = (t: VoucherType): Permission => (t.code === "customer_receipt" ? "receipts" : "treasury");

const COUNTER_LABEL: Record<string, string> = {
  cash: "محوّل إلى",
  revenue: "حساب الإيراد",
  expense: "الحساب (مصروف أو أصل أو التزام)",
};

export function VoucherForm({ screen, can, posted }: ScreenProps) {
  const dir: Direction = screen.dir === "payment" ? "payment" : "receipt";
  const types = VOUCHER_TYPES.filter((t) => t.dir === dir && can(typePermission(t)));
  const [code, setCode] = useState(types[0]?.code ?? "");
  const type = types.find((t) => t.code === code) ?? types[0];
  const [date, setDate] = useState(today);
  const [party, setParty] = useState<Party | null>(null);
  const [pickerKey, setPickerKey] = useState(0);
  const [balance, setBalance] = useState<number | null>(null);
  const [counter, setCounter] = useState<number | null>(null);
  const [cashAccount, setCashAccount] = useState<number | null>(null);
  const [amount, setAmount] = useState("");
  const [note, setNote] = useState("");
  const [accounts, setAccounts] = useState<Account[]>([]);
  const balanceSeq = useRef(0);
  const action = usePostAction();
  useUnsaved(party !== null || counter !== null || amount.trim() !== "" || note.trim() !== "", action);

  useEffect(() => {
    activeAccounts().then(
      (all) => {
        setAccounts(all);
        setCashAccount((cur) => cur ?? all.find((a) => a.is_cash)?.id ?? null);
      },
      () => {},
    );
  }, []);

  const partyKind = type?.counterpart === "customer" || type?.counterpart === "supplier" ? type.counterpart : null;

  useEffect(() => {
    const mine = ++balanceSeq.current;
    setBalance(null);
    if (!party) return;
    api.partyBalances(party.kind).then(
      (rows) => {
        if (mine === balanceSeq.current) setBalance(rows.find((r) => r.id === party.id)?.balance ?? 0);
      },
      () => {},
    );
  }, [party]);

  const changeType = (next: string) => {
    setCode(next);
    setParty(null);
    setCounter(null);
    setPickerKey((k) => k + 1);
  };

  const cashAccounts = accounts.filter((a) => a.is_cash);
  const counterAccounts =
    type?.counterpart === "revenue"
      ? accounts.filter((a) => a.type === "revenue")
      : type?.counterpart === "expense"
        ? accounts.filter((a) => !a.is_cash && (a.type === "expense" || a.type === "asset" || a.type === "liability"))
        : type?.counterpart === "cash"
          ? cashAccounts.filter((a) => a.id !== cashAccount)
          : [];
  const hasCounter = type?.counterpart === "revenue" || type?.counterpart === "expense" || type?.counterpart === "cash";

  const save = () =>
    action.run(async () => {
      const value = readMoney(amount);
      if (value === null || value <= 0) throw new Error("اكتب المبلغ");
      const r = await api.postVoucher({
        vtype: type.code,
        date,
        party_id: partyKind ? (party?.id ?? null) : null,
        account_id: hasCounter ? counter : null,
        cash_account_id: type.cash ? cashAccount : null,
        amount: value,
        note,
      });
      posted(dir, r.id);
    });

  useWindowKeys((e) => void saveShortcut(() => void save())(e));

  if (!type) return <div className="screen" />;

  return (
    <div className="screen voucher-form">
      <div className="card form-grid" style={{ maxWidth: 820 }}>
        <h2>{dir === "receipt" ? "سند قبض جديد" : "سند دفع جديد"}</h2>
        <div className="form-cols">
          <Field label="نوع السند">
            <select className="vtype" autoFocus value={type.code} onChange={(e) => changeType(e.target.value)}>
              {types.map((t) => (
                <option key={t.code} value={t.code}>
                  {t.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="التاريخ">
            <DateInput value={date} onChange={setDate} />
          </Field>
          {partyKind ? (
            <Field label={partyKind === "customer" ? "العميل" : "المورد"}>
              <PartyPicker key={pickerKey} kind={partyKind} value={party?.name ?? ""} onPick={setParty} />
              {balance !== null ? <span className="muted party-balance">
                  <Mixed text={`الرصيد الحالي: ${formatMoney(balance)}`} />
                </span> : null}
            </Field>
          ) : null}
          {hasCounter ? (
            <Field label={COUNTER_LABEL[type.counterpart as string]}>
              <AccountSelect className="counter-account" accounts={counterAccounts} value={counter} onChange={setCounter} />
            </Field>
          ) : null}
          {type.cash ? (
            <Field label={type.counterpart === "cash" ? "محوّل من" : "الخزينة / البنك"}>
              <AccountSelect className="cash-account" accounts={cashAccounts} value={cashAccount} onChange={setCashAccount} />
            </Field>
          ) : null}
          <Field label="المبلغ">
            <AmountInput className="amount" value={amount} onChange={setAmount} />
          </Field>
          <Field label="البيان">
            <input type="text" className="note" value={note} onChange={(e) => setNote(e.target.value)} />
          </Field>
        </div>
        <div className="toolbar">
          <button type="button" className="primary save" disabled={action.busy} onClick={() => void save()}>
            حفظ (Ctrl+S)
          </button>
          <Message tone="error" className="save-error" text={action.error} />
        </div>
        {partyKind ? <div className="hint">بعد الحفظ تقدر توزّع السند على الفواتير المفتوحة.</div> : null}
      </div>
    </div>
  );
}
