import { useEffect, useState } from "react";
import { api, reportsApi, type VatMonth } from "../../client/commands";
import { today } from "../../format/dates";
import { formatMoney, moneyInputText, readMoney } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { Mixed } from "../../widgets/Mixed";
import { usePostAction } from "../../widgets/saveAction";
import { useReport } from "./loader";
import { YearBar } from "./PeriodBar";
import { ReportBody } from "./ReportBody";
import { dueMonth, monthName, vatReturnSpec } from "./specs";

const monthAndYear = (m: VatMonth) => `${monthName(m.month)} ${m.month.slice(0, 4)}`;

export function VatReturnScreen({ can, openDoc }: ScreenProps) {
  const thisYear = Number(today().slice(0, 4));
  const [year, setYear] = useState(thisYear);
  const { state, reload } = useReport({ year }, (x) => reportsApi.vatReturn(x.year));
  const due = state.phase === "ready" ? dueMonth(state.answer.months, today().slice(0, 7)) : null;
  return (
    <div className="screen">
      <YearBar year={year} thisYear={thisYear} onYear={setYear} />
      <ReportBody state={state} build={(a) => vatReturnSpec(a)} wide />
      {state.phase === "ready" ? (
        <div className="hint no-print">
          الإقرار مبني على نسبة ضريبة واحدة، فمش بيفصّل السلع المعفاة أو ضريبة الجدول. «المسدد / تسويات» = أي حركة على حسابات الضريبة غير الفواتير، زي السداد للمصلحة أو قيد يدوي.
        </div>
      ) : null}
      {state.phase === "ready" && can("treasury") ? (
        <VatPayment
          key={state.answer.year}
          due={due}
          vatAccount={state.answer.vat_out_account}
          onPosted={(id) => {
            reload();
            openDoc(id);
          }}
        />
      ) : null}
    </div>
  );
}

function VatPayment({ due, vatAccount, onPosted }: { due: VatMonth | null; vatAccount: number; onPosted: (id: number) => void }) {
  const [open, setOpen] = useState(false);
  const [date, setDate] = useState(today);
  const [cashAccounts, setCashAccounts] = useState<Account[]>([]);
  const [cash, setCash] = useState<number | null>(null);
  const [amount, setAmount] = useState("");
  const save = usePostAction();

  useEffect(() => {
    activeAccounts((a) => a.is_cash).then((list) => {
      setCashAccounts(list);
      setCash((c) => c ?? list[0]?.id ?? null);
    }, () => {});
  }, []);

  if (!open) {
    return (
      <div className="toolbar no-print vat-pay">
        <button
          type="button"
          onClick={() => {
            setAmount(due ? moneyInputText(due.end) : "");
            save.release();
            setOpen(true);
          }}
        >
          تسجيل سداد للمصلحة
        </button>
        {due ? <span className="muted">
            <Mixed text={`المستحق عن ${monthAndYear(due)}: ${formatMoney(due.end)}`} />
          </span> : null}
      </div>
    );
  }

  const post = () =>
    save.run(async () => {
      const value = readMoney(amount);
      if (value === null || value <= 0) throw new Error("اكتب المبلغ");
      const posted = await api.postVoucher({
        vtype: "expense",
        date,
        party_id: null,
        account_id: vatAccount,
        cash_account_id: cash,
        amount: value,
        note: due ? `سداد ضريبة القيمة المضافة عن ${monthAndYear(due)}` : "سداد ضريبة القيمة المضافة",
      });
      setOpen(false);
      onPosted(posted.id);
    });

  return (
    <div className="card no-print vat-pay">
      <div className="form-row">
        <Field label="التاريخ">
          <DateInput value={date} onChange={setDate} />
        </Field>
        <Field label="من" width={180}>
          <select value={cash === null ? "" : String(cash)} onChange={(e) => setCash(Number(e.target.value))}>
            {cashAccounts.map((a) => (
              <option key={a.id} value={String(a.id)}>
                {a.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="المبلغ" width={140}>
          <AmountInput value={amount} onChange={setAmount} />
        </Field>
        <button type="button" className="primary" disabled={save.busy} onClick={() => void post()}>
          تسجيل السداد
        </button>
        <button type="button" onClick={() => setOpen(false)}>
          إلغاء
        </button>
      </div>
      <Message tone="error" block text={save.error} />
    </div>
  );
}
