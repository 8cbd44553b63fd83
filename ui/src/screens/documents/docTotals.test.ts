import { describe, expect, it } from "vitest";
import type { DocAnswer, DocHeader } from "../../client/commands";
import { canVoid, countLineValue, docTotals, voidStartDate } from "./docTotals";

const header = (h: Partial<DocHeader>): DocHeader => ({
  id: 1,
  kind: "sale",
  number: 1,
  date: "2026-03-01",
  party_id: 4,
  party: "أحمد",
  payment: "credit",
  voucher_type: null,
  ref_doc_id: null,
  note: "",
  voided_by: null,
  discount: 0,
  subtotal: 10000,
  vat: 1400,
  total: 11400,
  lines: [],
  ...h,
});
const answer = (h: Partial<DocHeader>, rest: Partial<DocAnswer> = {}): DocAnswer => ({
  doc: header(h),
  status: null,
  entry: [],
  allocations: [],
  unallocated: null,
  ...rest,
});
const pairs = (a: DocAnswer) => docTotals(a).map((t) => [t.label, t.value]);
const status = { status: "partial" as const, total: 11400, returned: 1000, allocated: 4000, outstanding: 6400, paid_date: null };

describe("the totals under a document", () => {
  it("shows a discounted credit sale with a return and a payment", () => {
    expect(pairs(answer({ discount: 500, subtotal: 9500, vat: 1330, total: 10830 }, { status }))).toEqual([
      ["إجمالي السطور", 10000],
      ["خصم الفاتورة", 500],
      ["الصافي قبل الضريبة", 9500],
      ["ضريبة القيمة المضافة", 1330],
      ["الإجمالي", 10830],
      ["مرتجعات", 1000],
      ["مسدد", 4000],
      ["المتبقي", 6400],
    ]);
  });

  it("shows what a receipt left unallocated, and nothing of it once voided", () => {
    const receipt = { kind: "receipt", payment: null, voucher_type: "customer_receipt", total: 100000 };
    expect(pairs(answer(receipt, { unallocated: 40000 }))).toEqual([
      ["الإجمالي", 100000],
      ["موزع على فواتير", 60000],
      ["مش موزع", 40000],
    ]);
    // Allocated whole, it still says that nothing is left.
    expect(pairs(answer(receipt, { unallocated: 0 }))).toEqual([
      ["الإجمالي", 100000],
      ["موزع على فواتير", 100000],
      ["مش موزع", 0],
    ]);
    expect(pairs(answer({ ...receipt, voided_by: 9 }, { unallocated: 40000 }))).toEqual([["الإجمالي", 100000]]);
  });

  it("shows a sale without discount before VAT", () => {
    expect(pairs(answer({ payment: "cash" }, { status: { ...status, status: "paid", returned: 0 } }))[0]).toEqual(["الإجمالي قبل الضريبة", 10000]);
  });
});

describe("voiding", () => {
  it.each([
    ["a sale", {}, true],
    ["a voided sale", { voided_by: 3 }, false],
    ["the opening balances", { kind: "opening" }, false],
    ["a reversal", { kind: "journal", voucher_type: "reversal" }, false],
  ] as [string, Partial<DocHeader>, boolean][])("%s can be voided: %j", (_, h, can) => {
    expect(canVoid(answer(h))).toBe(can);
  });

  it("starts at today, or at the document's date when that is later", () => {
    expect(voidStartDate("2026-03-01", "2026-05-01")).toBe("2026-05-01");
    expect(voidStartDate("2026-07-01", "2026-05-01")).toBe("2026-07-01");
  });
});

describe("a stock-count line's value", () => {
  it("carries the sign of its quantity", () => {
    const base = header({}).lines;
    expect(base).toEqual([]);
    const l = { item_id: 1, account_id: null, description: "", price: 0, discount_bp: 0, amount: 0, vat: 0, doc_discount: 0 };
    expect(countLineValue({ ...l, qty_milli: -2000, cost: 1500 })).toBe(-1500);
    expect(countLineValue({ ...l, qty_milli: 3000, cost: 2250 })).toBe(2250);
  });
});
