import { describe, expect, it } from "vitest";
import type { EquityChanges, IncomeStatement, LedgerStatement, StockRow, TrialRow, VatMonth, VatSummary } from "../../client/commands";
import { isDateValue } from "../../format/dates";
import { plainAmount } from "../../format/numbers";
import { periodText } from "./period";
import { dueMonth, equitySpec, incomeSpec, statementSpec, statementText, stockSpec, trialSpec, vatPosition, vatReturnSpec, vatSummarySpec } from "./specs";

const trialRow = (code: string, over: Partial<TrialRow>): TrialRow => ({
  code,
  name: code,
  type: "liability",
  opening_debit: 0,
  opening_credit: 0,
  debit: 0,
  credit: 0,
  balance: 0,
  ...over,
});

describe("the trial balance", () => {
  it("splits the closing balance by its side, drops accounts without figures and totals the kept ones", () => {
    const spec = trialSpec(
      [
        trialRow("1101", { type: "asset", opening_debit: 100000, credit: 25000, balance: 75000 }),
        trialRow("2103", { credit: 50000, balance: -50000 }),
        trialRow("9999", { type: "odd" }),
        trialRow("3101", { type: "odd", opening_credit: 100000, debit: 75000, balance: -25000 }),
      ],
      "",
      "",
    );
    expect(spec.rows.map((r) => r.cells)).toEqual([
      ["1101", "1101", "أصول", 100000, 0, 0, 25000, 75000, 0],
      ["2103", "2103", "التزامات", 0, 0, 0, 50000, 0, 50000],
      ["3101", "3101", "odd", 0, 100000, 75000, 0, 0, 25000],
      ["", "الإجمالي", "", 100000, 100000, 75000, 75000, 75000, 75000],
    ]);
    expect(spec.rows.map((r) => r.style)).toEqual(["line", "line", "line", "total"]);
  });

  it("is only its total row for a new company", () => {
    expect(trialSpec([], "", "").rows).toEqual([{ style: "total", cells: ["", "الإجمالي", "", 0, 0, 0, 0, 0, 0] }]);
  });
});

describe("the closing lines of the statements", () => {
  const income = (net_profit: number): IncomeStatement => ({
    sales: { title: "المبيعات", lines: [], total: 0 },
    cost_of_sales: { title: "تكلفة المبيعات", lines: [], total: 0 },
    gross_profit: 0,
    expenses: [],
    total_expenses: 0,
    operating_profit: 0,
    other_revenue: [],
    net_profit,
  });
  const vat = (net: number): VatSummary => ({ sales_vat: 0, sales_returns_vat: 0, purchases_vat: 0, purchase_returns_vat: 0, output: 0, input: 0, net });
  const lastRow = (rows: { cells: unknown[] }[]) => rows[rows.length - 1].cells;

  it.each([
    [-150, ["صافي الخسارة", -150]],
    [0, ["صافي الربح", 0]],
    [150, ["صافي الربح", 150]],
  ])("a net result of %d ends the income statement as %j", (net, row) => {
    expect(lastRow(incomeSpec(income(net), "", "").rows)).toEqual(row);
  });

  it.each([
    [-700, ["رصيد لصالح الشركة", 700]],
    [0, ["المستحق للمصلحة", 0]],
    [700, ["المستحق للمصلحة", 700]],
  ])("a VAT net of %d ends the summary as %j", (net, row) => {
    expect(lastRow(vatSummarySpec(vat(net), "", "").rows)).toEqual(row);
  });

  it("writes the minus sign of the returns lines as U+2212", () => {
    expect(vatSummarySpec(vat(0), "", "").rows[1].cells[0]).toBe("(\u2212) ضريبة مرتجعات المبيعات");
  });

  it.each([
    [12345, "123.45"],
    [100, "1"],
    [150, "1.5"],
    [-5, "-0.05"],
  ])("a balance-sheet difference of %d hundredths reads %s", (d, text) => {
    expect(plainAmount(d)).toBe(text);
  });
});

describe("statement lines", () => {
  it.each([
    ["sale", 12, "", "فاتورة بيع 12"],
    ["sale", 12, "شركة النور — بيع", "فاتورة بيع 12 — شركة النور — بيع"],
    ["receipt", 7, "سداد فاتورة رقم 7", "سند قبض 7"],
    // "رقم 70" holds "رقم 7": the test is plain containment.
    ["receipt", 7, "سداد فاتورة رقم 70", "سند قبض 7"],
    ["payroll_x", 3, "", "payroll_x 3"],
  ])("%s %d with memo %j reads %j", (kind, number, memo, text) => {
    expect(statementText(kind, number, memo)).toBe(text);
  });

  it("opens with the opening balance, carries each row's document and closes with the sums", () => {
    const a: LedgerStatement = {
      opening: 1000,
      rows: [
        { date: "2026-01-05", doc_id: 41, kind: "sale", number: 1, memo: "", debit: 500, credit: 0, balance: 1500 },
        { date: "2026-01-06", doc_id: 42, kind: "receipt", number: 1, memo: "", debit: 0, credit: 200, balance: 1300 },
      ],
      closing: 1300,
    };
    const spec = statementSpec(a, "t", "s");
    expect(spec.rows.map((r) => [r.style, r.docId, ...r.cells])).toEqual([
      ["head", undefined, null, "رصيد أول المدة", null, null, 1000],
      ["line", 41, "2026-01-05", "فاتورة بيع 1", 500, 0, 1500],
      ["line", 42, "2026-01-06", "سند قبض 1", 0, 200, 1300],
      ["total", undefined, null, "الإجمالي ورصيد آخر المدة", 500, 200, 1300],
    ]);
  });
});

describe("the stock report", () => {
  const row = (code: string, over: Partial<StockRow>): StockRow => ({
    item_id: 1,
    code,
    name: code,
    unit: "قطعة",
    opening_qty: 0,
    opening_value: 0,
    in_qty: 0,
    in_value: 0,
    out_qty: 0,
    out_value: 0,
    closing_qty: 0,
    closing_value: 0,
    reorder_milli: 0,
    needs_reorder: false,
    ...over,
  });
  const rows = [
    row("A", { in_qty: 2000, in_value: 500, closing_qty: 2000, closing_value: 500 }),
    row("B", { reorder_milli: 5000, needs_reorder: true }),
    row("C", {}),
  ];

  it("hides an item without movement unless only the items to reorder are asked for", () => {
    expect(stockSpec(rows, false, "", "").rows.map((r) => r.cells[0])).toEqual(["A", ""]);
    const reorder = stockSpec(rows, true, "", "");
    expect(reorder.title).toBe("أصناف وصلت لحد الطلب");
    expect(reorder.rows.map((r) => r.cells[1])).toEqual(["B  ⚠", "الإجمالي"]);
  });

  it("sums the values but not the quantities", () => {
    const spec = stockSpec(rows, false, "", "");
    expect(spec.rows[1].cells).toEqual(["", "الإجمالي", "", null, null, null, null, null, 0, 500, 0, 500]);
  });
});

describe("the equity statement", () => {
  const a = (rows: number[][]): EquityChanges => ({
    from: "2026-01-01",
    to: "2026-12-31",
    columns: ["رأس المال", "جاري الشركاء", "ربح الفترة"],
    rows: rows.map((values, i) => ({ label: `r${i}`, values })),
    balance_sheet_total: 0,
    difference: 0,
  });

  it("leaves out a column that is zero in every row and keeps the row totals", () => {
    const spec = equitySpec(a([
      [1000, 0, 0, 1000],
      [0, 0, 250, 250],
      [1000, 0, 250, 1250],
    ]));
    expect(spec.columns.map((c) => c.title)).toEqual(["البند", "رأس المال", "ربح الفترة", "الإجمالي"]);
    expect(spec.rows.map((r) => [r.style, ...r.cells])).toEqual([
      ["total", "r0", 1000, 0, 1000],
      ["line", "r1", 0, 250, 250],
      ["total", "r2", 1000, 250, 1250],
    ]);
  });

  it("draws the first and last rows as totals even without any movement", () => {
    const spec = equitySpec(a([
      [0, 0, 0, 0],
      [0, 0, 0, 0],
    ]));
    expect(spec.columns.map((c) => c.title)).toEqual(["البند", "الإجمالي"]);
    expect(spec.rows.map((r) => r.style)).toEqual(["total", "total"]);
  });
});

describe("the VAT return", () => {
  const months = (ends: number[]): VatMonth[] =>
    ends.map((end, i) => ({
      month: `2026-${String(i + 1).padStart(2, "0")}`,
      sales: 0,
      output: 0,
      purchases: 0,
      input: 0,
      net: 0,
      start: i === 0 ? -10 : ends[i - 1],
      paid: 0,
      end,
    }));

  it.each([
    [[5, 0, 7, 3, 0, 0, 0, 0, 0, 0, 0, 0], "2026-06", "2026-04"],
    [[5, 0, 7, 3, 0, 0, 0, 0, 0, 0, 0, 0], "2026-04", "2026-03"],
    [[5, 0, 7, 3, 0, 0, 0, 0, 0, 0, 0, 0], "2026-01", null],
    [[-5, 0, -7, 0, 0, 0, 0, 0, 0, 0, 0, 0], "2027-01", null],
  ])("with balances %j in %s the due month is %s", (ends, now, due) => {
    expect(dueMonth(months(ends), now)?.month ?? null).toBe(due);
  });

  it("opens with January's start and closes with December's end, each with its position", () => {
    const spec = vatReturnSpec({ year: 2026, months: months([5, 0, 7, 3, 0, 0, 0, 0, 0, 0, 0, -2]), vat_out_account: 10 });
    expect(spec.rows[0].cells.slice(7)).toEqual([-10, "رصيد دائن"]);
    expect(spec.rows[1].cells[0]).toBe("يناير");
    expect(spec.rows[13].cells.slice(7)).toEqual([-2, "رصيد دائن"]);
    expect([vatPosition(1), vatPosition(0), vatPosition(-1)]).toEqual(["مستحق", "—", "رصيد دائن"]);
  });
});

describe("periods", () => {
  it.each([
    ["2026-01-01", "2026-03-31", "من 01/01/2026 إلى 31/03/2026"],
    ["2026-01-01", "", "من 01/01/2026"],
    ["", "2026-03-31", "حتى 31/03/2026"],
    ["", "", "كل الفترات"],
  ])("%j to %j reads %j", (from, to, text) => {
    expect(periodText(from, to)).toBe(text);
  });

  it.each([
    ["", true],
    ["2026-02-28", true],
    ["2024-02-29", true],
    ["2025-02-29", false],
    ["3/2/", false],
    ["2026-13-01", false],
    ["2026-1-01", false],
  ])("the field value %j is a date: %j", (v, ok) => {
    expect(isDateValue(v)).toBe(ok);
  });
});
