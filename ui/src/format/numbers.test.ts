import { describe, expect, it } from "vitest";
import { formatBp, formatMoney, formatQty, moneyInputText, normalizeDigits, readDecimal, readMoney, readQty } from "./numbers";

describe("reading money", () => {
  it.each([
    ["12.5", 1250],
    ["12.50", 1250],
    ["12.500", 1250],
    ["12", 1200],
    ["12.", 1200],
    ["0", 0],
    ["1,234.5", 123450],
    ["1 234.5", 123450],
    ["1\u00a0234.5", 123450],
    ["  7.05 ", 705],
    ["١٢٫٥", 1250],
    ["۱۲٫۵", 1250],
    ["١٬٢٣٤٫٥", 123450],
    ["90071992547409.91", 9007199254740991],
  ])("%j reads as %d", (text, value) => {
    expect(readMoney(text)).toBe(value);
  });

  it.each(["12.345", ".5", "+5", "1e3", "", "   ", "-5", "−5", "5-", "1.2.3", "abc", "12,5.5x", "90071992547409.92", "٫5"])(
    "%j has no value",
    (text) => {
      expect(readMoney(text)).toBeNull();
    },
  );

  it("accepts a leading minus, ASCII or U+2212, only where negatives are allowed", () => {
    expect(readMoney("-5", true)).toBe(-500);
    expect(readMoney("\u22125", true)).toBe(-500);
    expect(readMoney("- 1,234.5", true)).toBe(-123450);
    expect(readMoney("--5", true)).toBeNull();
    expect(readMoney("+5", true)).toBeNull();
    expect(Object.is(readMoney("-0", true), 0)).toBe(true);
  });

  it("allows extra decimals only when they are zeros", () => {
    expect(readMoney("12.3400")).toBe(1234);
    expect(readMoney("12.3401")).toBeNull();
  });
});

describe("reading quantities", () => {
  it.each([
    ["1.25", 1250],
    ["1.5", 1500],
    ["0.001", 1],
    ["2", 2000],
    ["1.2345", null],
    ["١٫٠٠٠٥", null],
  ])("%j reads as %j", (text, value) => {
    expect(readQty(text)).toBe(value);
  });

  it("reads any number of decimals", () => {
    expect(readDecimal("1.5", 4)).toBe(15000);
    expect(readDecimal("7", 0)).toBe(7);
    expect(readDecimal("7.0", 0)).toBe(7);
    expect(readDecimal("7.1", 0)).toBeNull();
  });
});

describe("normalising digits", () => {
  it("turns Arabic-Indic and Persian digits and separators into plain ones", () => {
    expect(normalizeDigits(" ٠١٢٣٤٥٦٧٨٩ ")).toBe("0123456789");
    expect(normalizeDigits("۰۱۲۳۴۵۶۷۸۹")).toBe("0123456789");
    expect(normalizeDigits("١٬٢٣٤٫٥٠")).toBe("1234.50");
    expect(normalizeDigits("1,2 3\t4")).toBe("1234");
  });
});

describe("writing numbers", () => {
  it.each([
    [-123456, "-1,234.56"],
    [0, "0.00"],
    [5, "0.05"],
    [-5, "-0.05"],
    [100, "1.00"],
    [123456789012, "1,234,567,890.12"],
    [99999, "999.99"],
    [9007199254740991, "90,071,992,547,409.91"],
  ])("money %d is written %j", (v, text) => {
    expect(formatMoney(v)).toBe(text);
  });

  it.each([
    [1500, "1.5"],
    [1234567, "1,234.567"],
    [0, "0"],
    [1000, "1"],
    [-2500, "-2.5"],
    [1, "0.001"],
    [1000000000, "1,000,000"],
  ])("quantity %d is written %j", (v, text) => {
    expect(formatQty(v)).toBe(text);
  });

  it.each([
    [123450, "1234.50"],
    [0, "0.00"],
    [-1250, "-12.50"],
    [7, "0.07"],
  ])("money %d fills an input as %j", (v, text) => {
    expect(moneyInputText(v)).toBe(text);
  });

  it.each([
    [undefined, "", "", ""],
    [null, "", "", ""],
    [Number.NaN, "", "", ""],
    [Number.POSITIVE_INFINITY, "", "", ""],
    [0.29 * 100, "0.29", "0.029", "0.29"],
    [1234.5, "12.35", "1.235", "12.35"],
    [-1234.5, "-12.35", "-1.235", "-12.35"],
    [-0.4, "0.00", "0", "0.00"],
  ])("a figure of %j is written as money %j, quantity %j and input %j", (v, money, qty, input) => {
    expect(formatMoney(v)).toBe(money);
    expect(formatQty(v)).toBe(qty);
    expect(moneyInputText(v)).toBe(input);
  });
  it.each([
    [1400, "14"],
    [1250, "12.5"],
    [5, "0.05"],
    [0, "0"],
    [10000, "100"],
    [undefined, ""],
  ])("a rate of %j basis points is written %j", (bp, text) => {
    expect(formatBp(bp)).toBe(text);
  });
  it("reads back what it writes", () => {
    for (const v of [0, 1, 99, 100, 123456, 100000000, 987654321987]) {
      expect(readMoney(formatMoney(v))).toBe(v);
      expect(readMoney(moneyInputText(v))).toBe(v);
      expect(readQty(formatQty(v))).toBe(v);
    }
  });
});
