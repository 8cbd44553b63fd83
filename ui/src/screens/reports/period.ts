import { showDate } from "../../format/dates";

// "من 01/01/2026 إلى 31/03/2026", "من 01/01/2026", "حتى 31/03/2026" or "كل الفترات".
export function periodText(from: string, to: string): string {
  if (from && to) return `من ${showDate(from)} إلى ${showDate(to)}`;
  if (from) return `من ${showDate(from)}`;
  if (to) return `حتى ${showDate(to)}`;
  return "كل الفترات";
}

// Next year, this year and the three before it.
export function yearChoices(thisYear: number): number[] {
  return [thisYear + 1, thisYear, thisYear - 1, thisYear - 2, thisYear - 3];
}
