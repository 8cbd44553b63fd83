// The opening balances as typed, turned into the two sides and into the one
// opening document: party, item and employee balances become lines on their
// control accounts.
import type { Employee, Info, Item, Party } from "../../client/commands";
import { mulDivRound } from "../../format/arith";
import { readMoney, readQty } from "../../format/numbers";

export interface AccountLine {
  key: number;
  account_id: number | null;
  debit: string;
  credit: string;
}

export interface PartyLine {
  key: number;
  party: Party | null;
  balance: string;
}

export interface ItemLine {
  key: number;
  item: Item | null;
  qty: string;
  cost: string;
}

export interface EmployeeLine {
  employee: Employee;
  salary: string;
  advance: string;
}

export interface OpeningState {
  date: string;
  accounts: AccountLine[];
  customers: PartyLine[];
  suppliers: PartyLine[];
  items: ItemLine[];
  employees: EmployeeLine[];
}

// Blank is 0; a text that does not read (a sign included) is null.
export const readAmount = (t: string) => (t.trim() === "" ? 0 : readMoney(t));
export const readQuantity = (t: string) => (t.trim() === "" ? 0 : readQty(t));

type Controls = Pick<Info, "customers_account" | "suppliers_account" | "inventory_account" | "salaries_payable_account" | "advances_account">;

export function openingFigures(s: OpeningState, info: Controls) {
  const texts = [
    ...s.accounts.flatMap((l) => [readAmount(l.debit), readAmount(l.credit)]),
    ...s.customers.map((l) => readAmount(l.balance)),
    ...s.suppliers.map((l) => readAmount(l.balance)),
    ...s.items.flatMap((l) => [readQuantity(l.qty), readAmount(l.cost)]),
    ...s.employees.flatMap((l) => [readAmount(l.salary), readAmount(l.advance)]),
  ];
  const unreadable = texts.some((v) => v === null);
  const n = (v: number | null) => v ?? 0;

  const partySum = (lines: PartyLine[]) => lines.filter((l) => l.party).reduce((t, l) => t + n(readAmount(l.balance)), 0);
  const T = partySum(s.customers);
  const E = partySum(s.suppliers);
  const V = s.items
    .filter((l) => l.item)
    .reduce((t, l) => {
      const q = readQuantity(l.qty);
      const c = readAmount(l.cost);
      return q === null || c === null ? t : t + mulDivRound(q, c, 1000);
    }, 0);
  const S = s.employees.reduce((t, l) => t + n(readAmount(l.salary)), 0);
  const A = s.employees.reduce((t, l) => t + n(readAmount(l.advance)), 0);
  const withAccount = s.accounts.filter((l) => l.account_id !== null);
  const debit = withAccount.reduce((t, l) => t + n(readAmount(l.debit)), 0) + Math.max(T, 0) + Math.max(-E, 0) + V + A;
  const credit = withAccount.reduce((t, l) => t + n(readAmount(l.credit)), 0) + Math.max(-T, 0) + Math.max(E, 0) + S;

  const control = (account_id: number, x: number) => ({ account_id, debit: Math.max(x, 0), credit: Math.max(-x, 0) });
  const accounts = [
    ...withAccount
      .map((l) => ({ account_id: l.account_id as number, debit: n(readAmount(l.debit)), credit: n(readAmount(l.credit)) }))
      .filter((l) => l.debit !== 0 || l.credit !== 0),
    ...(
      [
        [info.customers_account, T],
        [info.suppliers_account, -E],
        [info.inventory_account, V],
        [info.salaries_payable_account, -S],
        [info.advances_account, A],
      ] as [number, number][]
    )
      .filter(([, x]) => x !== 0)
      .map(([id, x]) => control(id, x)),
  ];
  const parties = [...s.customers, ...s.suppliers]
    .filter((l) => l.party && n(readAmount(l.balance)) !== 0)
    .map((l) => ({ party_id: (l.party as Party).id, balance: n(readAmount(l.balance)) }));
  const items = s.items
    .filter((l) => l.item && n(readQuantity(l.qty)) !== 0)
    .map((l) => ({ item_id: (l.item as Item).id, qty_milli: n(readQuantity(l.qty)), unit_cost: n(readAmount(l.cost)) }));
  const employees = s.employees
    .filter((l) => n(readAmount(l.salary)) !== 0 || n(readAmount(l.advance)) !== 0)
    .map((l) => ({ employee_id: l.employee.id, salary_due: n(readAmount(l.salary)), advance: n(readAmount(l.advance)) }));

  return { T, E, V, S, A, debit, credit, unreadable, opening: { date: s.date, accounts, parties, items, employees } };
}
