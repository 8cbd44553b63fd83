// The menu, the screens it leads to, and how the shell moves between them.
import type { Permission, Session } from "../permissions";
import { hasPermission } from "../permissions";
import type { IconName } from "../widgets/Icon";

export type ScreenId =
  | "dashboard"
  | "list"
  | "trade"
  | "voucher"
  | "adjustment"
  | "journal"
  | "view"
  | "parties"
  | "items"
  | "prices"
  | "accounts"
  | "employees"
  | "payroll"
  | "assets"
  | "income"
  | "balance"
  | "trial"
  | "stock"
  | "vat"
  | "checks"
  | "ledger"
  | "cashflow"
  | "equity"
  | "notes"
  | "monthly"
  | "vatreturn"
  | "opening"
  | "import"
  | "settings";

export interface Screen {
  s: ScreenId;
  kind?: string;
  dir?: string;
  id?: number;
  back?: Screen;
  // When a new-document form was opened, so that opening it again starts afresh.
  n?: number;
}

export type FunctionKey = "F1" | "F2" | "F3" | "F4" | "F5" | "F7" | "F8" | "F9";

export interface MenuItem {
  title: string;
  target: Screen;
  key?: FunctionKey;
  perm?: Permission;
}

export interface MenuGroup {
  name: string;
  icon: IconName;
  items: MenuItem[];
}

export const SALES_GROUP = "المبيعات";

export const MENU: readonly MenuGroup[] = [
  {
    name: "الرئيسية",
    icon: "home",
    items: [{ title: "لوحة المؤشرات", target: { s: "dashboard" }, key: "F1", perm: "reports" }],
  },
  {
    name: SALES_GROUP,
    icon: "sales",
    items: [
      { title: "فواتير البيع", target: { s: "list", kind: "sale" }, key: "F2" },
      { title: "مرتجعات البيع", target: { s: "list", kind: "sale_return" }, perm: "sales" },
      { title: "العملاء", target: { s: "parties", kind: "customer" } },
      { title: "قائمة الأسعار", target: { s: "prices" } },
    ],
  },
  {
    name: "المشتريات",
    icon: "purchases",
    items: [
      { title: "فواتير الشراء", target: { s: "list", kind: "purchase" }, key: "F3", perm: "purchases" },
      { title: "مرتجعات الشراء", target: { s: "list", kind: "purchase_return" }, perm: "purchases" },
      { title: "الموردين", target: { s: "parties", kind: "supplier" }, perm: "purchases" },
    ],
  },
  {
    name: "الخزينة",
    icon: "treasury",
    items: [
      { title: "سندات القبض", target: { s: "list", kind: "receipt" }, key: "F4" },
      { title: "سندات الدفع", target: { s: "list", kind: "payment" }, key: "F5", perm: "treasury" },
    ],
  },
  {
    name: "المخزون",
    icon: "inventory",
    items: [
      { title: "الأصناف", target: { s: "items" } },
      { title: "تسويات الجرد", target: { s: "list", kind: "adjustment" }, perm: "inventory" },
    ],
  },
  {
    name: "الموظفين",
    icon: "user",
    items: [
      { title: "الموظفين", target: { s: "employees" }, perm: "journals" },
      { title: "كشف المرتبات", target: { s: "payroll" }, perm: "journals" },
    ],
  },
  {
    name: "التقارير",
    icon: "reports",
    items: [
      { title: "قائمة الدخل", target: { s: "income" }, key: "F7", perm: "reports" },
      { title: "المركز المالي", target: { s: "balance" }, key: "F8", perm: "reports" },
      { title: "ميزان المراجعة", target: { s: "trial" }, key: "F9", perm: "reports" },
      { title: "التدفقات النقدية", target: { s: "cashflow" }, perm: "reports" },
      { title: "التغير في حقوق الملكية", target: { s: "equity" }, perm: "reports" },
      { title: "الإيضاحات المتممة", target: { s: "notes" }, perm: "reports" },
      { title: "الملخص الشهري", target: { s: "monthly" }, perm: "reports" },
      { title: "دفتر الأستاذ", target: { s: "ledger" }, perm: "reports" },
      { title: "حركة المخزون", target: { s: "stock" }, perm: "reports" },
      { title: "ملخص الضريبة", target: { s: "vat" }, perm: "reports" },
      { title: "إقرار الضريبة الشهري", target: { s: "vatreturn" }, perm: "reports" },
      { title: "فحوصات السلامة", target: { s: "checks" }, perm: "reports" },
    ],
  },
  {
    name: "الحسابات",
    icon: "accounts",
    items: [
      { title: "قيود اليومية", target: { s: "list", kind: "journal" }, perm: "journals" },
      { title: "دليل الحسابات", target: { s: "accounts" }, perm: "journals" },
      { title: "الأصول الثابتة", target: { s: "assets" }, perm: "journals" },
      { title: "الأرصدة الافتتاحية", target: { s: "opening" }, perm: "journals" },
      { title: "استيراد", target: { s: "import" }, perm: "admin" },
      { title: "الإعدادات", target: { s: "settings" }, perm: "admin" },
    ],
  },
];

// The groups and items a user may see; a group left without items is gone.
export function visibleMenu(session: Session | null): MenuGroup[] {
  return MENU.map((g) => ({ ...g, items: g.items.filter((i) => !i.perm || hasPermission(session, i.perm)) })).filter(
    (g) => g.items.length > 0,
  );
}

// Two targets are the same place whatever their parameters for going back
// and whenever a form was opened.
export function sameTarget(a: Screen, b: Screen): boolean {
  return a.s === b.s && (a.kind ?? null) === (b.kind ?? null) && (a.dir ?? null) === (b.dir ?? null) && (a.id ?? null) === (b.id ?? null);
}

// The menu's place of a screen: a view belongs where its first document was
// opened from, a new-document form to the list of its kind.
export function homeScreen(sc: Screen): Screen {
  switch (sc.s) {
    case "view":
      return sc.back ? homeScreen(sc.back) : { s: "dashboard" };
    case "trade":
      return { s: "list", kind: sc.kind };
    case "voucher":
      return { s: "list", kind: sc.dir };
    case "adjustment":
      return { s: "list", kind: "adjustment" };
    case "journal":
      return { s: "list", kind: "journal" };
    default:
      return sc;
  }
}

export function entryOf(sc: Screen, groups: readonly MenuGroup[] = MENU): { group: MenuGroup; item: MenuItem } | null {
  const home = homeScreen(sc);
  for (const group of groups) {
    for (const item of group.items) {
      if (sameTarget(item.target, home)) return { group, item };
    }
  }
  return null;
}

// Group name, entry name, and "عرض مستند" for a view or "جديد" for a form.
export function breadcrumb(sc: Screen): string[] {
  const entry = entryOf(sc);
  if (!entry) return [];
  const parts = [entry.group.name, entry.item.title];
  if (sc.s === "view") parts.push("عرض مستند");
  else if (!sameTarget(sc, homeScreen(sc))) parts.push("جديد");
  return parts;
}

// The target of a function key, only when the user's menu holds its item.
export function functionKeyTarget(session: Session | null, key: string): Screen | null {
  for (const g of visibleMenu(session)) {
    for (const i of g.items) if (i.key === key) return i.target;
  }
  return null;
}

export function openDocScreen(current: Screen, id: number): Screen {
  return { s: "view", id, back: current.s === "view" ? current.back : current };
}

// After a form posts: the new document, with back to the list of its kind.
export function postedScreen(listKind: string, id: number): Screen {
  return { s: "view", id, back: { s: "list", kind: listKind } };
}

export function newDocScreen(listKind: string, now: number = Date.now()): Screen {
  switch (listKind) {
    case "receipt":
    case "payment":
      return { s: "voucher", dir: listKind, n: now };
    case "adjustment":
      return { s: "adjustment", n: now };
    case "journal":
      return { s: "journal", n: now };
    default:
      return { s: "trade", kind: listKind, n: now };
  }
}

// The first letters of the first two words of a name.
export function initials(name: string): string {
  return name
    .trim()
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((w) => Array.from(w)[0].toUpperCase())
    .join("");
}
