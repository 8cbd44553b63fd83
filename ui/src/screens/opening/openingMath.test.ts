import { describe, expect, it } from "vitest";
import type { Employee, Item, Party } from "../../client/commands";
import { openingFigures, type OpeningState } from "./openingMath";

const info = { customers_account: 11, suppliers_account: 21, inventory_account: 13, salaries_payable_account: 22, advances_account: 14 };
const party = (id: number) => ({ id, name: "p" + id }) as Party;
const item = (id: number) => ({ id, name: "i" + id }) as Item;
const employee = (id: number) => ({ id, code: "E" + id, name: "e" + id }) as Employee;

const state = (s: Partial<OpeningState>): OpeningState => ({
  date: "2026-01-01",
  accounts: [],
  customers: [],
  suppliers: [],
  items: [],
  employees: [],
  ...s,
});

describe("the opening balances", () => {
  it.each([
    [
      "cash against capital",
      state({ accounts: [{ key: 1, account_id: 1, debit: "10,000", credit: "" }, { key: 2, account_id: 31, debit: "", credit: "10000" }] }),
      { debit: 1000000, credit: 1000000, accounts: [{ account_id: 1, debit: 1000000, credit: 0 }, { account_id: 31, debit: 0, credit: 1000000 }] },
    ],
    [
      "a customer against capital",
      state({ accounts: [{ key: 1, account_id: 31, debit: "", credit: "500" }], customers: [{ key: 2, party: party(5), balance: "500" }] }),
      { debit: 50000, credit: 50000, accounts: [{ account_id: 31, debit: 0, credit: 50000 }, { account_id: 11, debit: 50000, credit: 0 }] },
    ],
    [
      "a supplier against cash",
      state({ accounts: [{ key: 1, account_id: 1, debit: "300", credit: "" }], suppliers: [{ key: 2, party: party(6), balance: "300" }] }),
      { debit: 30000, credit: 30000, accounts: [{ account_id: 1, debit: 30000, credit: 0 }, { account_id: 21, debit: 0, credit: 30000 }] },
    ],
    [
      "stock of 2.5 at 3.33, halves upward",
      state({ items: [{ key: 1, item: item(8), qty: "2.5", cost: "3.33" }] }),
      { debit: 833, credit: 0, accounts: [{ account_id: 13, debit: 833, credit: 0 }] },
    ],
    [
      "an employee's salary due and advance",
      state({ employees: [{ employee: employee(3), salary: "1,000", advance: "200" }] }),
      {
        debit: 20000,
        credit: 100000,
        accounts: [
          { account_id: 22, debit: 0, credit: 100000 },
          { account_id: 14, debit: 20000, credit: 0 },
        ],
      },
    ],
  ])("%s", (_, s, want) => {
    const f = openingFigures(s, info);
    expect({ debit: f.debit, credit: f.credit, accounts: f.opening.accounts }).toEqual(want);
    expect(f.unreadable).toBe(false);
  });

  it("sends the party, item and employee lines that carry something, keys in order", () => {
    const f = openingFigures(
      state({
        customers: [{ key: 1, party: party(5), balance: "500" }, { key: 2, party: party(7), balance: "" }, { key: 3, party: null, balance: "40" }],
        suppliers: [{ key: 4, party: party(6), balance: "300" }],
        items: [{ key: 5, item: item(8), qty: "2", cost: "1.5" }, { key: 6, item: item(9), qty: "", cost: "4" }],
        employees: [{ employee: employee(3), salary: "", advance: "" }, { employee: employee(4), salary: "", advance: "20" }],
      }),
      info,
    );
    expect(JSON.stringify([f.opening.parties, f.opening.items, f.opening.employees])).toBe(
      JSON.stringify([
        [{ party_id: 5, balance: 50000 }, { party_id: 6, balance: 30000 }],
        [{ item_id: 8, qty_milli: 2000, unit_cost: 150 }],
        [{ employee_id: 4, salary_due: 0, advance: 2000 }],
      ]),
    );
  });

  it("counts a balance with a minus sign, even on a line without party, as unreadable", () => {
    expect(openingFigures(state({ customers: [{ key: 1, party: null, balance: "-5" }] }), info).unreadable).toBe(true);
  });
});
