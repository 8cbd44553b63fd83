// Paying salary out, giving an advance, or taking an advance back in cash.
import { useEffect, useState } from "react";
import { api } from "../../client/commands";
import type { Employee, EmployeeTx } from "../../client/payroll";
import { today } from "../../format/dates";
import { formatMoney, moneyInputText, readMoney } from "../../format/numbers";
import type { Account } from "../../widgets/accounts";
import { AccountSelect } from "../../widgets/AccountSelect";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import type { TxKind } from "./employees";

// What the amount starts as: what is owed, when something is.
function presetAmount(kind: TxKind["kind"], e: Employee): string {
  if (kind === "salary_payment" && e.salary_due > 0) return moneyInputText(e.salary_due);
  if (kind === "advance_repayment" && e.advances > 0) return moneyInputText(e.advances);
  return "";
}

interface Props {
  employee: Employee;
  tx: TxKind;
  cashAccounts: Account[];
  onDone: () => void;
}

export function EmployeeTxForm({ employee, tx, cashAccounts, onDone }: Props) {
  const [date, setDate] = useState(today);
  const [amount, setAmount] = useState(() => presetAmount(tx.kind, employee));
  const [account, setAccount] = useState<number | null>(cashAccounts[0]?.id ?? null);
  const [note, setNote] = useState("");
  const save = usePostAction();

  useEffect(() => {
    // The list arrives once, after the screen opens; a choice already made stays.
    if (account === null && cashAccounts.length > 0) setAccount(cashAccounts[0].id);
  }, [cashAccounts]);

  const doSave = () =>
    save.run(async () => {
      const value = amount.trim() === "" ? 0 : readMoney(amount);
      if (value === null) throw new Error("المبلغ مكتوب غلط");
      const t: EmployeeTx = { kind: tx.kind, employee_id: employee.id, date, amount: value, cash_account_id: account, note };
      await api.employeeTx(t);
      onDone();
    });

  return (
    <div className="form-grid employee-tx" onKeyDown={(e) => saveShortcut(() => void doSave())(e)}>
      <h3 className="form-head">
        {tx.label}: {employee.name}
      </h3>
      <div className="muted">
        مستحق له {formatMoney(employee.salary_due)} — سلف عليه {formatMoney(employee.advances)}
      </div>
      <Field label="التاريخ">
        <DateInput name="date" value={date} onChange={setDate} />
      </Field>
      <Field label="المبلغ">
        <AmountInput name="amount" autoFocus value={amount} onChange={setAmount} />
      </Field>
      <Field label={tx.accountLabel}>
        <AccountSelect name="cash_account" accounts={cashAccounts} value={account} onChange={setAccount} />
      </Field>
      <Field label="ملاحظة">
        <input name="note" value={note} onChange={(e) => setNote(e.target.value)} />
      </Field>
      <div className="hint">{tx.hint}</div>
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doSave()}>
          تسجيل (Ctrl+S)
        </button>
        <Message tone="error" text={save.error} />
      </div>
    </div>
  );
}
