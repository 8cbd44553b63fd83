import { arabicIndicToWestern } from "./numbers";

const pad2 = (n: number) => String(n).padStart(2, "0");

export function isoDate(d: Date): string {
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}

// The local calendar date, "YYYY-MM-DD".
export function today(): string {
  return isoDate(new Date());
}

// "2026-12-21" → "21/12/2026"; "2026-12" → "12/2026".
export function showDate(value: string | null | undefined): string {
  if (!value) return "";
  return value.split("-").reverse().join("/");
}

const isLeap = (y: number) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const monthDays = (year: number, month: number) => (month === 2 && isLeap(year) ? 29 : DAYS[month - 1]);

// Day, month and an optional year of two or four digits, separated by "/",
// ".", "-" or one blank; the year defaults to the current one.
export function readDate(text: string, now: Date = new Date()): string | null {
  const t = arabicIndicToWestern(text).trim();
  const m = /^([0-9]{1,2})[/.\-\s]([0-9]{1,2})(?:[/.\-\s]([0-9]{4}|[0-9]{2}))?$/.exec(t);
  if (!m) return null;
  const day = Number(m[1]);
  const month = Number(m[2]);
  let year = m[3] === undefined ? now.getFullYear() : Number(m[3]);
  if (year < 100) year += 2000;
  if (month < 1 || month > 12) return null;
  if (day < 1 || day > monthDays(year, month)) return null;
  return `${String(year).padStart(4, "0")}-${pad2(month)}-${pad2(day)}`;
}

// Whether a date field's value is a real "YYYY-MM-DD" date; the empty text
// (an open end) counts as one too. Anything else is text the field could not read.
export function isDateValue(value: string): boolean {
  if (value === "") return true;
  const m = /^([0-9]{4})-([0-9]{2})-([0-9]{2})$/.exec(value);
  if (!m) return false;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  return month >= 1 && month <= 12 && day >= 1 && day <= monthDays(year, month);
}

// 1 January of the year of a "YYYY-MM-DD" date.
export function yearStart(date: string): string {
  return date.slice(0, 4) + "-01-01";
}
