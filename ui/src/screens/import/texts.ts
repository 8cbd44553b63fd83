// What the import screen writes: the list kinds by name, the messages built
// from counts, and the whole-company reports as label–value pairs.
import type { AccessReport, AccessSummary, ErpReport, ListKind } from "../../client/commands";
import { showDate } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import { backupSize } from "../settings/backups";

export const LIST_KINDS: readonly ListKind[] = ["customers", "suppliers", "items"];

export const KIND_NAMES: Record<ListKind, string> = {
  customers: "عملاء",
  suppliers: "موردين",
  items: "أصناف",
};

// A preview of a long list draws only its first rows.
export const SHOWN_ROWS = 500;

export const addLabel = (ok: number, kind: ListKind) => `إضافة ${ok} ${KIND_NAMES[kind]}`;
export const addedMessage = (count: number, kind: ListKind) => `اتضاف ${count} ${KIND_NAMES[kind]}.`;
export const moreRowsNote = (count: number) => `بيظهر أول ${SHOWN_ROWS} صف بس من ${count}.`;

// The upload as it goes out: the bytes sent when the engine reports them,
// else only the file's size.
export function uploadText(sent: number | null, size: number): string {
  if (sent === null) return `جاري رفع الملف… (${backupSize(size)})`;
  return `جاري رفع الملف… ${backupSize(sent)} من ${backupSize(size)}`;
}

export type Tone = "ok" | "error" | "muted" | null;

export interface Pair {
  label: string;
  value: string;
  tone: Tone;
}

const failedPair = (failed: readonly string[]): Pair => ({
  label: "المستندات المرفوضة",
  value: String(failed.length),
  tone: failed.length > 0 ? "error" : "ok",
});

const counts = (...n: number[]) => n.join(" / ");

export function erpPairs(r: ErpReport): Pair[] {
  return [
    { label: "الشركة", value: r.company, tone: null },
    { label: "بداية التشغيل", value: r.start, tone: null },
    { label: "الحسابات / العملاء / الموردين / الأصناف", value: counts(r.accounts, r.customers, r.suppliers, r.items), tone: null },
    r.opening_error !== null
      ? { label: "الأرصدة الافتتاحية", value: r.opening_error, tone: "error" }
      : { label: "الأرصدة الافتتاحية", value: "✓ متزنة ومطابقة", tone: "ok" },
    { label: "المستندات المتسجلة", value: String(r.posted), tone: "ok" },
    { label: "الأصول الثابتة / قيود الإهلاك الشهرية", value: counts(r.assets, r.depreciation_docs), tone: null },
    failedPair(r.failed),
  ];
}

export function accessSummaryPairs(s: AccessSummary): Pair[] {
  return [
    { label: "العملاء / الموردين / الأصناف", value: counts(s.customers, s.suppliers, s.items), tone: null },
    { label: "فواتير البيع / الشراء", value: counts(s.sales, s.purchases), tone: null },
    { label: "المدفوعات / التوزيع على الفواتير", value: counts(s.payments, s.allocations), tone: null },
  ];
}

const withTotal = (count: number, total: number) => `${count} — ${formatMoney(total)}`;

export function accessPairs(r: AccessReport): Pair[] {
  return [
    {
      label: "العملاء / الموردين / الأصناف (خدمات)",
      value: `${counts(r.customers, r.suppliers, r.items)} (${r.services})`,
      tone: null,
    },
    { label: "فواتير البيع", value: withTotal(r.sales, r.sales_total), tone: null },
    { label: "فواتير الشراء", value: withTotal(r.purchases, r.purchases_total), tone: null },
    { label: "المرتجعات (سطور بالسالب)", value: String(r.returns), tone: null },
    { label: "سندات القبض", value: withTotal(r.receipts, r.receipts_total), tone: null },
    { label: "سندات الدفع", value: withTotal(r.payments, r.payments_total), tone: null },
    { label: "التوزيع على الفواتير", value: String(r.allocations), tone: null },
    r.opening_error !== null
      ? { label: "رصيد المخزون الافتتاحي", value: r.opening_error, tone: "error" }
      : {
          label: "رصيد المخزون الافتتاحي",
          value: `${r.opening_items} صنف — ${formatMoney(r.opening_value)} بتاريخ ${showDate(r.start)}`,
          tone: null,
        },
    { label: "المستندات المتسجلة", value: String(r.posted), tone: null },
    failedPair(r.failed),
  ];
}

export function accessTitle(shop: string): string {
  return "ملف برنامج المحل القديم" + (shop !== "" ? ` («${shop}»)` : "") + ".";
}
