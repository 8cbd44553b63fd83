// The payroll sheet as typed: one row of texts per employee, read into the
// lines sent to the program, which computes every figure but the totals.
import type { PayInput, PayrollLine } from "../../client/payroll";
import { addMonths, monthOf, monthsAround } from "../../format/months";
import { moneyInputText, readMoney } from "../../format/numbers";

export interface SheetRow {
  employee_id: number;
  basic: string;
  extra: string;
  advance: string;
  other: string;
  tax: string;
}

export function sheetRowOf(line: PayrollLine): SheetRow {
  return { employee_id: line.employee_id, basic: moneyInputText(line.basic), extra: "", advance: "", other: "", tax: "" };
}

// A blank cell is 0; anything else must read as an amount, never negative.
export function cellAmount(text: string): number | null {
  return text.trim() === "" ? 0 : readMoney(text);
}

// The lines to send, or null while any cell does not read. A blank tax is
// left to the program to compute.
export function payInputs(rows: readonly SheetRow[]): PayInput[] | null {
  const out: PayInput[] = [];
  for (const r of rows) {
    const basic = cellAmount(r.basic);
    const extra = cellAmount(r.extra);
    const advance = cellAmount(r.advance);
    const other = cellAmount(r.other);
    const tax = r.tax.trim() === "" ? null : readMoney(r.tax);
    if (basic === null || extra === null || advance === null || other === null) return null;
    if (r.tax.trim() !== "" && tax === null) return null;
    out.push({ employee_id: r.employee_id, basic, extra, advance, other, tax, employee_ins: null, employer_ins: null, martyrs: null });
  }
  return out;
}

// From the month after the current one down to 24 months before it.
export function payrollMonths(today: string): string[] {
  return monthsAround(monthOf(today), 1, 24);
}

// Payroll is drafted late in the month: from the 20th on the current month,
// before it the month just ended.
export function presetPayrollMonth(today: string): string {
  const month = monthOf(today);
  return Number(today.slice(8, 10)) >= 20 ? month : addMonths(month, -1);
}

export type Sums = Record<"gross" | "employee_ins" | "tax" | "martyrs" | "advance" | "other" | "net" | "employer_ins", number>;

export function sumLines(lines: readonly PayrollLine[]): Sums {
  const s: Sums = { gross: 0, employee_ins: 0, tax: 0, martyrs: 0, advance: 0, other: 0, net: 0, employer_ins: 0 };
  for (const l of lines) for (const k of Object.keys(s) as (keyof Sums)[]) s[k] += l[k];
  return s;
}
