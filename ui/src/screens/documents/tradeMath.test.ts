import { describe, expect, it } from "vitest";
import { newLine, tradeDoc, tradeFigures, tradeProblem, type DiscountState, type RestLine, type TradeLineState } from "./tradeMath";

let key = 0;
const line = (qty: string, price: string, discount = "", extra: Partial<TradeLineState> = {}): TradeLineState => ({
  ...newLine(++key),
  item_id: 7,
  description: "صنف",
  qty,
  price,
  discount,
  ...extra,
});
const amount = (text: string): DiscountState => ({ text, percent: false, carried: null });
const percent = (text: string): DiscountState => ({ text, percent: true, carried: null });

describe("the trade form's figures", () => {
  it("works out a line as quantity × price less its discount", () => {
    const f = tradeFigures("sale", 1400, [line("2.5", "10.00", "10")], amount(""));
    expect(f.lines[0].amount).toBe(2250);
    expect(f.vat).toBe(315);
    expect(f.total).toBe(2565);
  });

  it.each([
    ["three equal lines: the first takes the odd hundredth", ["100", "100", "100"], "100", [3334, 3333, 3333]],
    ["the larger remainder takes it", ["50", "150"], "0.01", [0, 1]],
    ["two equal lines: the first takes it", ["100", "100"], "0.01", [1, 0]],
    ["a line at price 0 takes no share", ["0", "100"], "10", [0, 1000]],
  ] as [string, string[], string, number[]][])("splits the document discount: %s", (_, prices, disc, shares) => {
    const f = tradeFigures("sale", 1400, prices.map((p) => line("1", p)), amount(disc));
    expect(f.lines.map((l) => l.share)).toEqual(shares);
    // VAT is taken per line after its share, each line rounded on its own.
    const vat = prices.reduce((s, p, i) => s + Math.round(((Number(p) * 100 - shares[i]) * 1400) / 10000), 0);
    expect(f.vat).toBe(vat);
  });

  it("leaves lines without item or description out of everything", () => {
    const f = tradeFigures("sale", 1400, [line("1", "100"), { ...newLine(99), price: "500" }], amount("10"));
    expect(f.linesTotal).toBe(10000);
    expect(f.lines.map((l) => l.share)).toEqual([1000, 0]);
  });

  it.each([
    ["a percentage of 100", percent("100"), 10000],
    ["a percentage of 12.5", percent("12.5"), 1250],
    ["a percentage above 100", percent("100.01"), null],
    ["an amount above the lines", amount("100.01"), null],
    ["an amount that does not read", amount("1.234"), null],
    ["a blank amount", amount("  "), 0],
    ["a carried discount of 100.00 on 1,000.00, returning 333.33", { text: "", percent: false, carried: { discount: 10000, before: 100000 } }, 3333],
  ] as [string, DiscountState, number | null][])("reads the document discount: %s", (_, disc, value) => {
    const lines = disc.carried ? [line("1", "333.33")] : [line("1", "100")];
    expect(tradeFigures("sale", 1400, lines, disc).discount).toBe(value);
  });

  it("carries a source invoice's discount in proportion, halves upward", () => {
    const f = tradeFigures("sale_return", 1400, [line("1", "1")], { text: "", percent: false, carried: { discount: 300, before: 800 } });
    expect(f.discount).toBe(38);
  });
});

describe("a return of everything left of its invoice", () => {
  // The last of three lines of 100.00 that shared a discount of 100.00, after
  // two returns that carried 33.33 each: 33.34 of the discount is left.
  const rest: RestLine[] = [{ item_id: 7, qty_milli: 1000, price: 10000, discount_bp: 0, amount: 6666, doc_discount: 3334, vat: 933 }];
  const carried: DiscountState = { text: "", percent: false, carried: { discount: 10000, before: 30000 } };
  const figures = (lines: TradeLineState[], disc: DiscountState) => {
    const f = tradeFigures("sale_return", 1400, lines, disc, rest);
    return [f.linesTotal, f.discount, f.net, f.vat, f.total, f.lines.map((l) => l.share)];
  };

  it.each([
    ["takes what the invoice has left", [line("1", "100")], carried, [10000, 3334, 6666, 933, 7599, [3334]]],
    ["with an empty line beside it", [line("1", "100"), newLine(98)], carried, [10000, 3334, 6666, 933, 7599, [3334, 0]]],
    ["less than is left is priced afresh", [line("0.5", "100")], carried, [5000, 1667, 3333, 467, 3800, [1667]]],
    ["at another price is priced afresh", [line("1", "100.01")], carried, [10001, 3334, 6667, 933, 7600, [3334]]],
    ["another item is priced afresh", [line("1", "100", "", { item_id: 8 })], carried, [10000, 3333, 6667, 933, 7600, [3333]]],
    ["a line more is priced afresh", [line("1", "100"), line("1", "1")], carried, [10100, 3367, 6733, 942, 7675, [3334, 33]]],
    ["a typed discount other than what is left is priced afresh", [line("1", "100")], amount("10"), [10000, 1000, 9000, 1260, 10260, [1000]]],
    ["the typed discount that is left", [line("1", "100")], amount("33.34"), [10000, 3334, 6666, 933, 7599, [3334]]],
  ] as [string, TradeLineState[], DiscountState, unknown[]][])("%s", (_, lines, disc, want) => {
    expect(figures(lines, disc)).toEqual(want);
  });

  it("posts the discount that is left", () => {
    const lines = [line("1", "100")];
    const f = tradeFigures("sale_return", 1400, lines, carried, rest);
    const head = { kind: "sale_return", date: "2026-03-01", party_id: 5, payment: "credit" as const, cash_account_id: null, ref_doc_id: 3, note: "" };
    expect(tradeDoc(head, lines, f).discount).toBe(3334);
  });
});

describe("what keeps the trade form from posting", () => {
  const fig = (kind: string, lines: TradeLineState[], disc = amount("")) => tradeFigures(kind, 1400, lines, disc);
  it.each([
    ["a cash sale without a customer", "sale", "cash", false, [line("1", "10")], amount(""), null],
    ["a credit sale without a customer", "sale", "credit", false, [line("1", "10")], amount(""), "اختار العميل"],
    ["a cash purchase without a supplier", "purchase", "cash", false, [line("1", "10")], amount(""), "اختار المورد"],
    ["no filled line", "sale", "cash", false, [newLine(50)], amount(""), "كمّل بيانات السطور"],
    ["a quantity of 0", "sale", "cash", false, [line("0", "10")], amount(""), "كمّل بيانات السطور"],
    ["a line discount above 100 %", "sale", "cash", false, [line("1", "10", "100.5"), line("1", "10")], amount(""), "كمّل بيانات السطور"],
    ["a price of 0", "sale", "cash", false, [line("1", "0")], amount(""), null],
    ["a purchase line of free text without an account", "purchase", "cash", true, [line("1", "10", "", { item_id: null })], amount(""), "كمّل بيانات السطور"],
    ["a purchase line of a service with its account", "purchase", "cash", true, [line("1", "10", "", { service: true, account_id: 4 })], amount(""), null],
    ["a discount above the lines", "sale", "cash", false, [line("1", "10")], amount("11"), "خصم الفاتورة مكتوب غلط أو أكبر من الإجمالي"],
  ] as [string, string, string, boolean, TradeLineState[], DiscountState, string | null][])("%s", (_, kind, payment, party, lines, disc, problem) => {
    expect(tradeProblem(kind, payment, party, lines, fig(kind, lines, disc))).toBe(problem);
  });
});

describe("the document the trade form posts", () => {
  it("sends the filled lines in order, an account only where one is needed, and the cash account only for cash", () => {
    const lines = [
      line("2", "5.5", "", { item_id: 3, account_id: 9 }),
      { ...newLine(60), price: "9" },
      line("1.5", "10", "12.5", { item_id: null, description: "نقل", account_id: 4 }),
    ];
    const f = tradeFigures("purchase", 1400, lines, amount("1"));
    const head = { kind: "purchase", date: "2026-03-01", party_id: 5, payment: "credit" as const, cash_account_id: 2, ref_doc_id: null, note: "ن" };
    const doc = tradeDoc(head, lines, f);
    expect(JSON.stringify(doc)).toBe(
      JSON.stringify({
        kind: "purchase",
        date: "2026-03-01",
        party_id: 5,
        payment: "credit",
        cash_account_id: null,
        ref_doc_id: null,
        note: "ن",
        discount: 100,
        lines: [
          { item_id: 3, account_id: null, description: "صنف", qty_milli: 2000, price: 550, discount_bp: 0 },
          { item_id: null, account_id: 4, description: "نقل", qty_milli: 1500, price: 1000, discount_bp: 1250 },
        ],
      }),
    );
  });
});
