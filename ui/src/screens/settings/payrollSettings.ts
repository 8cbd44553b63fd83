// The payroll parameters as the card edits them: rates typed as
// percentages, amounts as money texts, and the whole set read back into
// the record the program stores, with every field it came with.
import type { PayrollSettings } from "../../client/payroll";
import { formatMoney, moneyInputText, normalizeDigits, readMoney } from "../../format/numbers";

export interface SettingsForm {
  employeeIns: string;
  employerIns: string;
  martyrs: string;
  exemption: string;
  limits: { year: string; min: string; max: string }[];
  // `upto` is null for the open last bracket, which takes no bound here.
  brackets: { upto: string | null; rate: string }[];
}

// 1100 → "11", 1875 → "18.75", 5 → "0.05".
export function percentText(bp: number): string {
  const sign = bp < 0 ? "-" : "";
  const a = Math.abs(bp);
  const whole = Math.trunc(a / 100);
  const frac = String(a % 100).padStart(2, "0").replace(/0+$/, "");
  return sign + String(whole) + (frac ? "." + frac : "");
}

// A typed percentage in basis points, rounded half away from zero and
// worked out on the digits so that 1.005 % is 101, not 100. An empty text
// is 0; one that is not a plain decimal number gives NaN, which the save
// refuses.
export function readPercent(text: string): number {
  const t = text.trim();
  if (t === "") return 0;
  const m = /^(-?)([0-9]+)(?:\.([0-9]*))?$/.exec(t);
  if (!m) return Number.NaN;
  const frac = (m[3] ?? "").padEnd(3, "0");
  let bp = Number(m[2]) * 100 + Number(frac.slice(0, 2));
  if (Number(frac[2]) >= 5) bp += 1;
  return m[1] === "-" && bp !== 0 ? -bp : bp;
}

// Money fields of the card: empty is 0, a text that does not read is NaN.
export function readAmount(text: string): number {
  if (text.trim() === "") return 0;
  return readMoney(text) ?? Number.NaN;
}

function readYear(text: string): number {
  const t = normalizeDigits(text);
  return /^[0-9]+$/.test(t) ? Number(t) : 0;
}

export function formOf(s: PayrollSettings): SettingsForm {
  return {
    employeeIns: percentText(s.employee_ins_bp),
    employerIns: percentText(s.employer_ins_bp),
    martyrs: percentText(s.martyrs_bp),
    exemption: moneyInputText(s.exemption),
    limits: s.limits.map((l) => ({ year: String(l.year), min: moneyInputText(l.min), max: moneyInputText(l.max) })),
    brackets: s.brackets.map((b) => ({ upto: b.upto === null ? null : moneyInputText(b.upto), rate: percentText(b.bp) })),
  };
}

// The record to store, on top of the one loaded (its high-income rules and
// anything else travel back unchanged).
export function settingsOf(form: SettingsForm, loaded: PayrollSettings): PayrollSettings {
  return {
    ...loaded,
    employee_ins_bp: readPercent(form.employeeIns),
    employer_ins_bp: readPercent(form.employerIns),
    martyrs_bp: readPercent(form.martyrs),
    exemption: readAmount(form.exemption),
    limits: form.limits.map((l) => ({ year: readYear(l.year), min: readAmount(l.min), max: readAmount(l.max) })),
    brackets: form.brackets.map((b) => ({ upto: b.upto === null ? null : readAmount(b.upto), bp: readPercent(b.rate) })),
  };
}

export function badRate(s: PayrollSettings): boolean {
  return [s.employee_ins_bp, s.employer_ins_bp, s.martyrs_bp, ...s.brackets.map((b) => b.bp)].some((v) => !Number.isFinite(v));
}

export function badAmount(s: PayrollSettings): boolean {
  const amounts = [s.exemption, ...s.limits.flatMap((l) => [l.min, l.max]), ...s.brackets.map((b) => b.upto ?? 0)];
  return amounts.some((v) => !Number.isFinite(v));
}

// A new year of limits, from the year after the last with the same bounds.
export function withNextYear(form: SettingsForm): SettingsForm {
  const last = form.limits[form.limits.length - 1];
  const next = last
    ? { year: String(readYear(last.year) + 1), min: last.min, max: last.max }
    : { year: "2027", min: moneyInputText(0), max: moneyInputText(0) };
  return { ...form, limits: [...form.limits, next] };
}

export function phaseOutText(s: PayrollSettings): string {
  const rules = s.phase_out.map((p) => `فوق ${formatMoney(p.above)} الحساب من الشريحة ${p.from_bracket + 1}`).join("، ");
  return `الدخل الكبير بيخسر الشرائح الأقل: ${rules}. (قانون 7 لسنة 2024)`;
}
