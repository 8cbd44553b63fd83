import { describe, expect, it } from "vitest";
import { checkAllocation, prefill } from "./allocation";

const inv = (id: number, outstanding: number) => ({ id, number: id, date: "2026-01-0" + id, total: outstanding, outstanding });

describe("allocating a voucher", () => {
  const invoices = [inv(1, 60000), inv(2, 70000), inv(3, 5000)];

  it("prefills oldest first until the voucher is spent", () => {
    expect(prefill(100000, invoices)).toEqual(["600.00", "400.00", ""]);
    expect(prefill(200000, invoices)).toEqual(["600.00", "700.00", "50.00"]);
  });

  it.each([
    ["the prefill", ["600.00", "400.00", ""], { sum: 100000, tooMuch: false, canSave: true, over: [false, false, false] }],
    ["more than the voucher holds", ["600.00", "450", ""], { sum: 105000, tooMuch: true, canSave: false, over: [false, false, false] }],
    ["more than an invoice owes", ["600.01", "", ""], { sum: 60001, tooMuch: false, canSave: false, over: [true, false, false] }],
    ["an amount that does not read", ["600", "1.005", ""], { sum: 60000, tooMuch: false, canSave: false, over: [false, false, false] }],
    ["nothing at all", ["", " ", ""], { sum: 0, tooMuch: false, canSave: false, over: [false, false, false] }],
  ])("checks %s", (_, texts, want) => {
    const c = checkAllocation(texts, invoices, 100000);
    expect({ sum: c.sum, tooMuch: c.tooMuch, canSave: c.canSave, over: c.over }).toEqual(want);
  });
});
