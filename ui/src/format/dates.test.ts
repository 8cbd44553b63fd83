import { describe, expect, it } from "vitest";
import { isoDate, readDate, showDate } from "./dates";

const in2026 = new Date(2026, 5, 15);

describe("reading dates", () => {
  it.each([
    ["21/12", "2026-12-21"],
    ["1-2-26", "2026-02-01"],
    ["1.2.2026", "2026-02-01"],
    ["1 2 0026", "2026-02-01"],
    ["٢١/١٢/٢٠٢٦", "2026-12-21"],
    [" 05/01/2026 ", "2026-01-05"],
    ["29/2/2028", "2028-02-29"],
    ["29/2/2000", "2000-02-29"],
    ["31/12/99", "2099-12-31"],
    ["1/2-26", "2026-02-01"],
  ])("%j reads as %j", (text, iso) => {
    expect(readDate(text, in2026)).toBe(iso);
  });

  it.each([
    "31/4/2026",
    "29/2/2025",
    "29/2/1900",
    "21/12/126",
    "0/1/2026",
    "1/13/2026",
    "1/0/2026",
    "123/1/2026",
    "21",
    "",
    "21//12",
    "21/12/",
    "21  12",
    "۲۱/۱۲/۲۰۲۶",
    "2026-12-21",
  ])("%j has no value", (text) => {
    expect(readDate(text, in2026)).toBeNull();
  });
});

describe("showing dates", () => {
  it.each([
    ["2026-12-21", "21/12/2026"],
    ["2026-01-05", "05/01/2026"],
    ["2026-12", "12/2026"],
    ["", ""],
    [null, ""],
    [undefined, ""],
  ])("%j shows as %j", (value, text) => {
    expect(showDate(value)).toBe(text);
  });

  it("writes the local calendar date", () => {
    expect(isoDate(new Date(2026, 0, 5, 23, 59))).toBe("2026-01-05");
  });
});
