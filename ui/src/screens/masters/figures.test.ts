import { describe, expect, it } from "vitest";
import type { Item } from "../../client/commands";
import { averageCost, needsReorder, pricesSpec, statementPeriod, type PriceOptions } from "./figures";

const item = (over: Partial<Item>): Item => ({
  id: 1,
  code: "P0001",
  name: "صنف",
  unit: "قطعة",
  sale_price: 0,
  reorder_milli: 0,
  on_hand_milli: 0,
  stock_value: 0,
  is_service: false,
  ...over,
});

const options: PriceOptions = {
  search: "",
  byCode: false,
  services: true,
  pricedOnly: true,
  balance: false,
  costs: false,
  vatBp: 1400,
  today: "2026-12-31",
};

describe("items", () => {
  it.each([
    [{ stock_value: 1000, on_hand_milli: 3000 }, 333],
    [{ stock_value: 1000, on_hand_milli: 8000 }, 125],
    [{ stock_value: 5, on_hand_milli: 2000 }, 3],
    [{ stock_value: -5, on_hand_milli: 2000 }, -2],
    [{ stock_value: 5, on_hand_milli: -2000 }, -2],
    [{ stock_value: 100, on_hand_milli: 0 }, null],
  ])("the average cost of %j is %j", (i, cost) => {
    expect(averageCost(i)).toBe(cost);
  });

  it.each([
    [{ reorder_milli: 5000, on_hand_milli: 5000 }, true],
    [{ reorder_milli: 5000, on_hand_milli: 5001 }, false],
    [{ reorder_milli: 0, on_hand_milli: -1000 }, false],
    [{ reorder_milli: 5000, on_hand_milli: 0, is_service: true }, false],
  ])("%j is due for reordering: %j", (over, due) => {
    expect(needsReorder(item(over))).toBe(due);
  });
});

describe("the price list", () => {
  const list = [
    item({ id: 1, code: "P0003", name: "إناء", sale_price: 1200, on_hand_milli: 2000, stock_value: 1800 }),
    item({ id: 2, code: "P0001", name: "أرز", sale_price: 1001 }),
    item({ id: 3, code: "P0002", name: "ابريق", sale_price: 0 }),
    item({ id: 4, code: "S0001", name: "تركيب", sale_price: 3000, is_service: true }),
  ];
  const names = (o: Partial<PriceOptions>) => pricesSpec(list, { ...options, ...o }).rows.map((r) => r.cells[1]);

  it("keeps priced items and services in Arabic order, or by code", () => {
    expect(names({})).toEqual(["أرز", "إناء", "تركيب"]);
    expect(names({ pricedOnly: false })).toEqual(["ابريق", "أرز", "إناء", "تركيب"]);
    expect(names({ byCode: true, pricedOnly: false })).toEqual(["أرز", "ابريق", "إناء", "تركيب"]);
    expect(names({ services: false })).toEqual(["أرز", "إناء"]);
    expect(names({ search: " إنا " })).toEqual(["إناء"]);
    expect(names({ search: "S00" })).toEqual(["تركيب"]);
  });

  it("prices with VAT rounded half away from zero", () => {
    const spec = pricesSpec(list, options);
    expect(spec.columns.map((c) => c.title)).toEqual(["الكود", "الصنف", "النوع", "الوحدة", "السعر", "شامل الضريبة 14%"]);
    expect(spec.rows[0].cells).toEqual(["P0001", "أرز", "صنف", "قطعة", 1001, 1141]);
    expect(spec.subtitle).toBe("الأسعار في 31/12/2026 — 3 صنف وخدمة");
    expect(pricesSpec(list, { ...options, vatBp: 1250, services: false }).columns.map((c) => c.title)).toEqual([
      "الكود",
      "الصنف",
      "الوحدة",
      "السعر",
      "شامل الضريبة 12.5%",
    ]);
  });

  it("adds the balance, cost and margin columns only when asked, empty for services", () => {
    const spec = pricesSpec(list, { ...options, balance: true, costs: true });
    expect(spec.columns.map((c) => c.title).slice(6)).toEqual(["الرصيد", "متوسط التكلفة", "هامش الربح"]);
    expect(spec.rows.map((r) => r.cells.slice(6))).toEqual([
      [0, 0, ""],
      [2000, 900, "25.0%"],
      [null, null, ""],
    ]);
  });
});

describe("the party statement's period", () => {
  it.each([
    ["", "", "كل الفترات"],
    ["2026-01-01", "", "من 01/01/2026"],
    ["", "2026-03-31", "إلى 31/03/2026"],
    ["2026-01-01", "2026-03-31", "من 01/01/2026 إلى 31/03/2026"],
  ])("%j to %j reads %j", (from, to, text) => {
    expect(statementPeriod(from, to)).toBe(text);
  });
});
