// The register's words and figures that the program leaves to the screen:
// status names, the useful life in years, the months offered for posting
// depreciation, the register's totals and the schedule as a report.
import type { AssetRow, AssetStatus, ScheduleRow } from "../../client/assets";
import { addMonths, isLastDayOfMonth, monthOf, monthsAround } from "../../format/months";
import { normalizeDigits } from "../../format/numbers";
import { MONTH_NAMES } from "../../names";
import type { ReportSpec } from "../../report/spec";

export const STATUS: Record<AssetStatus, { name: string; tone: string }> = {
  not_started: { name: "لم يبدأ الإهلاك", tone: "" },
  active: { name: "قيد الإهلاك", tone: "good" },
  fully: { name: "مُهلك بالكامل", tone: "warn" },
  disposed: { name: "مستبعد", tone: "bad" },
};

// 36 months → "3 سنة"; 30 → "2.5 سنة".
export function lifeText(months: number): string {
  if (months % 12 === 0) return `${months / 12} سنة`;
  return `${(months / 12).toFixed(1)} سنة`;
}

// The years field of the form: at most two decimals, no trailing zeros.
export function yearsText(months: number): string {
  return String(Number((months / 12).toFixed(2)));
}

// Years typed × 12, rounded; 0 for a text that is not a number.
export function lifeMonths(yearsTyped: string): number {
  const t = normalizeDigits(yearsTyped);
  if (!/^[0-9]+(\.[0-9]*)?$|^\.[0-9]+$/.test(t)) return 0;
  return Math.round(Number(t) * 12);
}

// From twelve months after the current one down to 36 before it.
export function depreciationMonths(today: string): string[] {
  return monthsAround(monthOf(today), 12, 36);
}

// A month's depreciation is due once the month is over: on its last day
// the month itself, on any other day the one before.
export function presetDepreciationMonth(today: string): string {
  const month = monthOf(today);
  return isLastDayOfMonth(today) ? month : addMonths(month, -1);
}

export interface RegisterTotals {
  cost: number;
  monthly: number;
  accumulated: number;
  bookValue: number;
  unposted: number;
  anyKept: boolean;
  anySalvage: boolean;
}

// Totals over the assets not disposed of; the monthly instalments only of
// those still depreciating. What is due and not posted counts every asset.
export function registerTotals(rows: readonly AssetRow[]): RegisterTotals {
  const t: RegisterTotals = { cost: 0, monthly: 0, accumulated: 0, bookValue: 0, unposted: 0, anyKept: false, anySalvage: false };
  for (const r of rows) {
    t.unposted += r.unposted;
    if (r.salvage > 0) t.anySalvage = true;
    if (r.status === "disposed") continue;
    t.anyKept = true;
    t.cost += r.cost;
    t.accumulated += r.accumulated;
    t.bookValue += r.book_value;
    if (r.status === "active") t.monthly += r.monthly;
  }
  return t;
}

// The year's schedule as a report: one row per asset, and the monthly sums.
export function scheduleSpec(year: number, rows: readonly ScheduleRow[], companyName: string): ReportSpec {
  const spec: ReportSpec = {
    title: `جدول الإهلاك الشهري ${year}`,
    subtitle: `${companyName ? `${companyName} — ` : ""}قسط كل أصل في كل شهر (قسط ثابت). الأصل المستبعد مالوش إهلاك بعد استبعاده.`,
    columns: [
      { title: "الكود", kind: "text", width: 9 },
      { title: "الأصل", kind: "text" },
      ...MONTH_NAMES.map((m) => ({ title: m, kind: "money" as const })),
      { title: "إجمالي السنة", kind: "money" },
    ],
    rows: rows.map((r) => ({ style: "line", cells: [r.code, r.name, ...r.months, r.total] })),
  };
  if (rows.length > 0) {
    const sums = MONTH_NAMES.map((_, i) => rows.reduce((s, r) => s + (r.months[i] ?? 0), 0));
    spec.rows.push({ style: "total", cells: ["", "الإجمالي", ...sums, sums.reduce((s, x) => s + x, 0)] });
  }
  return spec;
}
