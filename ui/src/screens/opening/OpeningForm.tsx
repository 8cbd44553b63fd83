// The balances a company brings along on its start date, entered once and
// posted as the single opening document.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { api, postOpening, type Employee } from "../../client/commands";
import { today } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { AccountSelect } from "../../widgets/AccountSelect";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { ItemPicker, PartyPicker } from "../../widgets/Picker";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import { useUnsaved } from "../../widgets/unsaved";
import { useWindowKeys } from "../../widgets/windowKeys";
import { openingFigures, readQuantity, type AccountLine, type ItemLine, type OpeningState, type PartyLine } from "./openingMath";

export function OpeningForm(props: ScreenProps) {
  if (props.info.opening_id !== null)
    return (
      <div className="screen">
        <div className="card opening-done">الأرصدة الافتتاحية اتسجلت قبل كده، وبتتسجل مرة واحدة بس. أي تصحيح بيبقى بقيد يومية.</div>
      </div>
    );
  return <OpeningEntry {...props} />;
}

function OpeningEntry({ info, reload, go }: ScreenProps) {
  const key = useRef(10);
  const next = () => key.current++;
  const [s, setS] = useState<OpeningState>(() => ({
    date: today().slice(0, 4) + "-01-01",
    accounts: [{ key: 1, account_id: null, debit: "", credit: "" }],
    customers: [{ key: 2, party: null, balance: "" }],
    suppliers: [{ key: 3, party: null, balance: "" }],
    items: [{ key: 4, item: null, qty: "", cost: "" }],
    employees: [],
  }));
  const [accounts, setAccounts] = useState<Account[]>([]);
  const action = usePostAction();
  const typed = (t: string) => t.trim() !== "";
  useUnsaved(
    s.accounts.some((l) => l.account_id !== null || typed(l.debit) || typed(l.credit)) ||
      [...s.customers, ...s.suppliers].some((l) => l.party !== null || typed(l.balance)) ||
      s.items.some((l) => l.item !== null || typed(l.qty) || typed(l.cost)) ||
      s.employees.some((l) => typed(l.salary) || typed(l.advance)),
    action,
  );

  const controls = [info.customers_account, info.suppliers_account, info.inventory_account, info.salaries_payable_account, info.advances_account];
  useEffect(() => {
    activeAccounts().then(setAccounts, () => {});
    api.employees().then(
      (list: Employee[]) => setS((cur) => ({ ...cur, employees: list.map((employee) => ({ employee, salary: "", advance: "" })) })),
      () => {},
    );
  }, []);

  const nameOf = (id: number) => accounts.find((a) => a.id === id)?.name ?? "";
  const choices = accounts.filter((a) => !controls.includes(a.id));
  const f = openingFigures(s, info);
  const differ = f.debit !== f.credit;

  const setAccountLine = (k: number, change: Partial<AccountLine>) =>
    setS((cur) => ({ ...cur, accounts: cur.accounts.map((l) => (l.key === k ? { ...l, ...change } : l)) }));
  const setPartyLine = (side: "customers" | "suppliers", k: number, change: Partial<PartyLine>) =>
    setS((cur) => ({ ...cur, [side]: cur[side].map((l) => (l.key === k ? { ...l, ...change } : l)) }));
  const setItemLine = (k: number, change: Partial<ItemLine>) =>
    setS((cur) => ({ ...cur, items: cur.items.map((l) => (l.key === k ? { ...l, ...change } : l)) }));
  const setEmployee = (id: number, change: { salary?: string; advance?: string }) =>
    setS((cur) => ({ ...cur, employees: cur.employees.map((l) => (l.employee.id === id ? { ...l, ...change } : l)) }));

  const save = () =>
    action.run(async () => {
      if (f.unreadable) throw new Error("فيه رقم مكتوب غلط (باللون الأحمر)");
      if (differ) throw new Error("الأرصدة مش متزنة: المدين لازم يساوي الدائن");
      const r = await postOpening(f.opening);
      await reload();
      go({ s: "view", id: r.id, back: { s: "trial" } });
    });

  const partyCard = (side: "customers" | "suppliers", title: string, total: number, account: number) => (
    <Card title={`${title} — الإجمالي ${formatMoney(total)} على حساب ${nameOf(account)}`} className={"opening-" + side}>
      <table className="lines">
        <tbody>
          {s[side].map((l) => (
            <tr key={l.key}>
              <td>
                <PartyPicker
                  kind={side === "customers" ? "customer" : "supplier"}
                  value={l.party?.name ?? ""}
                  onPick={(p) => setPartyLine(side, l.key, { party: p })}
                />
              </td>
              <td style={{ width: 160 }}>
                <AmountInput className="opening-balance" value={l.balance} onChange={(t) => setPartyLine(side, l.key, { balance: t })} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <button type="button" className="add-line" onClick={() => setS((cur) => ({ ...cur, [side]: [...cur[side], { key: next(), party: null, balance: "" }] }))}>
        + سطر
      </button>
    </Card>
  );

  useWindowKeys((e) => void saveShortcut(() => void save())(e));

  return (
    <div className="screen opening-form">
      <div className="card form-grid">
        <h2>الأرصدة الافتتاحية</h2>
        <div className="form-row">
          <Field label="تاريخ بداية التشغيل">
            <DateInput value={s.date} onChange={(date) => setS((cur) => ({ ...cur, date }))} />
          </Field>
          <span className="muted">بتتسجل مرة واحدة بس.</span>
        </div>
      </div>

      <Card title="الحسابات (الخزينة، البنك، الأصول، رأس المال…)" className="opening-accounts">
        <table className="lines">
          <thead>
            <tr>
              <th>الحساب</th>
              <th style={{ width: 160 }}>مدين</th>
              <th style={{ width: 160 }}>دائن</th>
            </tr>
          </thead>
          <tbody>
            {s.accounts.map((l) => (
              <tr key={l.key}>
                <td>
                  <AccountSelect className="opening-account" accounts={choices} value={l.account_id} onChange={(id) => setAccountLine(l.key, { account_id: id })} />
                </td>
                <td>
                  <AmountInput className="opening-debit" value={l.debit} onChange={(t) => setAccountLine(l.key, { debit: t, credit: "" })} />
                </td>
                <td>
                  <AmountInput className="opening-credit" value={l.credit} onChange={(t) => setAccountLine(l.key, { credit: t, debit: "" })} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
        <button type="button" className="add-line" onClick={() => setS((cur) => ({ ...cur, accounts: [...cur.accounts, { key: next(), account_id: null, debit: "", credit: "" }] }))}>
          + سطر
        </button>
      </Card>

      {partyCard("customers", "العملاء (المبلغ اللي عليهم)", f.T, info.customers_account)}
      {partyCard("suppliers", "الموردين (المبلغ اللي ليهم)", f.E, info.suppliers_account)}

      <Card title={`المخزون — القيمة ${formatMoney(f.V)} على حساب ${nameOf(info.inventory_account)}`} className="opening-items">
        <table className="lines">
          <thead>
            <tr>
              <th>الصنف</th>
              <th style={{ width: 130 }}>الكمية</th>
              <th style={{ width: 130 }}>تكلفة الوحدة</th>
            </tr>
          </thead>
          <tbody>
            {s.items.map((l) => (
              <tr key={l.key}>
                <td>
                  <ItemPicker value={l.item?.name ?? ""} onPick={(it) => setItemLine(l.key, { item: it })} />
                </td>
                <td>
                  <input
                    type="text"
                    inputMode="decimal"
                    dir="ltr"
                    className={readQuantity(l.qty) === null ? "num opening-qty bad" : "num opening-qty"}
                    value={l.qty}
                    onChange={(e) => setItemLine(l.key, { qty: e.target.value })}
                  />
                </td>
                <td>
                  <AmountInput className="opening-cost" value={l.cost} onChange={(t) => setItemLine(l.key, { cost: t })} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
        <button type="button" className="add-line" onClick={() => setS((cur) => ({ ...cur, items: [...cur.items, { key: next(), item: null, qty: "", cost: "" }] }))}>
          + صنف
        </button>
      </Card>

      {s.employees.length > 0 ? (
        <Card
          title={`الموظفين — مرتبات مستحقة ${formatMoney(f.S)} على ${nameOf(info.salaries_payable_account)}، وسلف ${formatMoney(f.A)} على ${nameOf(info.advances_account)}`}
          className="opening-employees"
        >
          <table className="lines">
            <thead>
              <tr>
                <th>الموظف</th>
                <th style={{ width: 160 }}>مرتب مستحق له</th>
                <th style={{ width: 160 }}>سلفة عليه</th>
              </tr>
            </thead>
            <tbody>
              {s.employees.map((l) => (
                <tr key={l.employee.id}>
                  <td>
                    {l.employee.code} {l.employee.name}
                  </td>
                  <td>
                    <AmountInput className="opening-salary" value={l.salary} onChange={(t) => setEmployee(l.employee.id, { salary: t })} />
                  </td>
                  <td>
                    <AmountInput className="opening-advance" value={l.advance} onChange={(t) => setEmployee(l.employee.id, { advance: t })} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </Card>
      ) : null}

      <div className="card toolbar form-foot">
        <span className="opening-sides">
          مدين <b>{formatMoney(f.debit)}</b> — دائن <b>{formatMoney(f.credit)}</b>
        </span>
        {differ ? <Message tone="error" className="opening-diff" text={`الفرق ${formatMoney(Math.abs(f.debit - f.credit))}`} /> : null}
        <button type="button" className="primary save" disabled={action.busy || differ || f.debit === 0} onClick={() => void save()}>
          حفظ الأرصدة الافتتاحية (Ctrl+S)
        </button>
        <Message tone="error" className="save-error" text={action.error} />
      </div>
    </div>
  );
}

function Card({ title, className, children }: { title: string; className: string; children: ReactNode }) {
  return (
    <div className={"card form-grid " + className}>
      <h3>{title}</h3>
      {children}
    </div>
  );
}
