// How the dashboard words and scales the figures of its one command.
import { divRound } from "../../format/arith";
import { MONTH_NAMES } from "../../names";

export type Range = "month" | "quarter" | "year" | "all";

export const RANGES: { id: Range; label: string }[] = [
  { id: "month", label: "الشهر ده" },
  { id: "quarter", label: "آخر 3 شهور" },
  { id: "year", label: "السنة دي" },
  { id: "all", label: "كل الفترات" },
];

export const RANGE_KEY = "dash.range";

export function readRange(): Range {
  try {
    const v = window.localStorage.getItem(RANGE_KEY);
    if (v === "month" || v === "quarter" || v === "year" || v === "all") return v;
  } catch {
    // No storage: the default.
  }
  return "year";
}

export function writeRange(r: Range): void {
  try {
    window.localStorage.setItem(RANGE_KEY, r);
  } catch {
    // Not kept; the choice still holds for this visit.
  }
}

// The first day of the period that ends on `end`, or "" for all periods.
export function periodStart(range: Range, end: string): string {
  const y = Number(end.slice(0, 4));
  const m = Number(end.slice(5, 7));
  const first = (year: number, month: number) => `${String(year).padStart(4, "0")}-${String(month).padStart(2, "0")}-01`;
  switch (range) {
    case "month":
      return first(y, m);
    case "quarter":
      return m > 2 ? first(y, m - 2) : first(y - 1, m + 10);
    case "year":
      return first(y, 1);
    case "all":
      return "";
  }
}

const grouped = (digits: string) => digits.replace(/\B(?=(\d{3})+(?!\d))/g, ",");

// Hundredths as a whole number of pounds, halves upwards, grouped: 123450 → "1,235".
export function wholeAmount(hundredths: number): string {
  const n = Math.floor((hundredths + 50) / 100);
  return (n < 0 ? "-" : "") + grouped(String(Math.abs(n)));
}

// a×100/b with one decimal: "12.5%"; "—" when b is zero.
export function share(a: number, b: number): string {
  if (b === 0) return "—";
  const tenths = divRound(BigInt(Math.round(a)) * 1000n, BigInt(Math.round(b)));
  const abs = Math.abs(tenths);
  return `${tenths < 0 ? "-" : ""}${Math.trunc(abs / 10)}.${abs % 10}%`;
}

// One decimal, a trailing ".0" dropped.
function oneDecimal(tenths: number): string {
  return tenths % 10 === 0 ? String(tenths / 10) : `${Math.trunc(tenths / 10)}.${tenths % 10}`;
}

// A chart label in pounds: 1,250,000 → "1.3 م", 15,000 → "15 ألف", 9,999 → "9,999".
export function shortAxis(v: number): string {
  if (v >= 1_000_000) return `${oneDecimal(Math.round(v / 100_000))} م`;
  if (v >= 10_000) return `${oneDecimal(Math.round(v / 100))} ألف`;
  return grouped(String(Math.round(v)));
}

// The top of the chart's scale for a largest value M in pounds: the first of
// 1, 2, 2.5, 5 and 10 times the power of ten under M that reaches it, and
// never under 4 pounds: the axis marks quarters of the top in whole pounds,
// and quarters of a smaller top (an empty year's) would read "1, 1, 1, 0".
export function scaleTop(largest: number): number {
  if (largest <= 4) return 4;
  let t = Math.pow(10, Math.floor(Math.log10(largest)));
  while (t * 10 <= largest) t *= 10;
  while (t > largest) t /= 10;
  for (const f of [1, 2, 2.5, 5, 10]) if (f * t >= largest) return f * t;
  return 10 * t;
}

export const monthName = (month: string) => MONTH_NAMES[Number(month.slice(5, 7)) - 1] ?? month;
export const monthAndYear = (month: string) => `${monthName(month)} ${month.slice(0, 4)}`;

export interface Comparison {
  text: string;
  dir: "up" | "down" | "same";
}

// The change from the previous period: a percentage when that was above zero
// and this is not below it, else the whole amount.
export function comparison(v: number, p: number): Comparison {
  const d = v - p;
  if (d === 0) return { text: "= زي الفترة اللي قبلها", dir: "same" };
  const change = p > 0 && v >= 0 ? share(Math.abs(d), p) : wholeAmount(Math.abs(d));
  return { text: `${d > 0 ? "▲" : "▼"} ${change} عن الفترة اللي قبلها`, dir: d > 0 ? "up" : "down" };
}
