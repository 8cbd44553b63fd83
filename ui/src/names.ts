// The Arabic words for the back end's codes.

export const DOC_KIND_NAMES: Record<string, string> = {
  opening: "أرصدة افتتاحية",
  sale: "فاتورة بيع",
  sale_return: "مرتجع بيع",
  purchase: "فاتورة شراء",
  purchase_return: "مرتجع شراء",
  receipt: "سند قبض",
  payment: "سند دفع",
  adjustment: "تسوية مخزون",
  journal: "قيد يومية",
};

export const TRADE_KINDS = ["sale", "sale_return", "purchase", "purchase_return"] as const;
export type TradeKind = (typeof TRADE_KINDS)[number];
export type PartyKind = "customer" | "supplier";

export function partyKindOf(kind: string): PartyKind {
  return kind === "sale" || kind === "sale_return" ? "customer" : "supplier";
}

export type Direction = "receipt" | "payment";
export type Counterpart = "customer" | "supplier" | "revenue" | "expense" | "cash" | null;

export interface VoucherType {
  code: string;
  name: string;
  dir: Direction;
  counterpart: Counterpart;
  cash: boolean;
}

// In the order the voucher form offers them.
export const VOUCHER_TYPES: readonly VoucherType[] = [
  { code: "customer_receipt", name: "قبض من عميل", dir: "receipt", counterpart: "customer", cash: true },
  { code: "other_revenue", name: "إيراد آخر", dir: "receipt", counterpart: "revenue", cash: true },
  { code: "partner_deposit", name: "إيداع شريك", dir: "receipt", counterpart: null, cash: true },
  { code: "loan_received", name: "استلام قرض", dir: "receipt", counterpart: null, cash: true },
  { code: "discount_allowed", name: "خصم مسموح به (عميل)", dir: "receipt", counterpart: "customer", cash: false },
  { code: "bad_debt", name: "دين معدوم (عميل)", dir: "receipt", counterpart: "customer", cash: false },
  { code: "supplier_payment", name: "دفع لمورد", dir: "payment", counterpart: "supplier", cash: true },
  { code: "expense", name: "مصروف", dir: "payment", counterpart: "expense", cash: true },
  { code: "partner_withdrawal", name: "سحب شريك", dir: "payment", counterpart: null, cash: true },
  { code: "loan_repayment", name: "سداد قرض", dir: "payment", counterpart: null, cash: true },
  { code: "fixed_asset_purchase", name: "شراء أصل ثابت", dir: "payment", counterpart: null, cash: true },
  { code: "transfer", name: "تحويل بين حسابات نقدية", dir: "payment", counterpart: "cash", cash: true },
  { code: "discount_earned", name: "خصم مكتسب (مورد)", dir: "payment", counterpart: "supplier", cash: false },
];

// Shown in lists and views, never chosen on a form.
export const SYSTEM_VOUCHER_TYPE_NAMES: Record<string, string> = {
  reversal: "قيد إلغاء",
  depreciation: "إهلاك شهري",
  asset_disposal: "استبعاد أصل ثابت",
  payroll: "كشف مرتبات",
  salary_payment: "صرف مرتب",
  employee_advance: "سلفة موظف",
  advance_repayment: "سداد سلفة",
};

export function voucherTypeName(code: string | null | undefined): string {
  if (!code) return "";
  if (Object.hasOwn(SYSTEM_VOUCHER_TYPE_NAMES, code)) return SYSTEM_VOUCHER_TYPE_NAMES[code];
  return VOUCHER_TYPES.find((t) => t.code === code)?.name ?? "";
}

export const ACCOUNT_TYPE_NAMES: Record<string, string> = {
  asset: "أصول",
  liability: "التزامات",
  equity: "حقوق ملكية",
  revenue: "إيرادات",
  expense: "مصروفات",
};

export const INVOICE_STATUS_NAMES: Record<string, string> = {
  paid: "مدفوعة",
  partial: "مدفوعة جزئيًا",
  unpaid: "غير مدفوعة",
  voided: "ملغية",
};

export const ROLE_NAMES: Record<string, string> = {
  admin: "مدير",
  accountant: "محاسب",
  cashier: "كاشير (بيع وقبض)",
  viewer: "مشاهدة وتقارير",
};

export const MONTH_NAMES = [
  "يناير",
  "فبراير",
  "مارس",
  "أبريل",
  "مايو",
  "يونيو",
  "يوليو",
  "أغسطس",
  "سبتمبر",
  "أكتوبر",
  "نوفمبر",
  "ديسمبر",
] as const;
