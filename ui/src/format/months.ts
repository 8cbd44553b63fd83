// Month texts "YYYY-MM": the month of a date, stepping by months, and the
// month as the screens name it ("مارس 2026").
import { MONTH_NAMES } from "../names";

const pad2 = (n: number) => String(n).padStart(2, "0");

export function monthOf(date: string): string {
  return date.slice(0, 7);
}

export function addMonths(month: string, n: number): string {
  const y = Number(month.slice(0, 4));
  const m = Number(month.slice(5, 7)) - 1 + n;
  const year = y + Math.floor(m / 12);
  return `${String(year).padStart(4, "0")}-${pad2((((m % 12) + 12) % 12) + 1)}`;
}

// "2026-03" → "مارس 2026".
export function monthLabel(month: string): string {
  const m = Number(month.slice(5, 7));
  const name = MONTH_NAMES[m - 1];
  return name === undefined ? month : `${name} ${month.slice(0, 4)}`;
}

// The months from `after` months past `current` down to `before` months
// before it, newest first.
export function monthsAround(current: string, after: number, before: number): string[] {
  const out: string[] = [];
  for (let i = after; i >= -before; i--) out.push(addMonths(current, i));
  return out;
}

const DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function daysInMonth(month: string): number {
  const y = Number(month.slice(0, 4));
  const m = Number(month.slice(5, 7));
  const leap = (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
  return m === 2 && leap ? 29 : DAYS[m - 1];
}

export function isLastDayOfMonth(date: string): boolean {
  return Number(date.slice(8, 10)) === daysInMonth(monthOf(date));
}
