import { describe, expect, it } from "vitest";
import type { Session } from "../permissions";
import {
  breadcrumb,
  entryOf,
  functionKeyTarget,
  homeScreen,
  initials,
  MENU,
  newDocScreen,
  openDocScreen,
  postedScreen,
  visibleMenu,
  type Screen,
} from "./menu";

const as = (role: string): Session => ({ users_exist: true, user: { id: 1, name: "x", role, active: true } });
const titles = (s: Session) => visibleMenu(s).flatMap((g) => g.items.map((i) => i.title));
const groups = (s: Session) => visibleMenu(s).map((g) => g.name);

describe("the menu a user sees", () => {
  it("is the whole menu while no user exists", () => {
    const open: Session = { users_exist: false, user: null };
    expect(titles(open)).toEqual(MENU.flatMap((g) => g.items.map((i) => i.title)));
    expect(titles(open)).toHaveLength(32);
  });

  it("gives a cashier the sales group, receipts and items only", () => {
    expect(groups(as("cashier"))).toEqual(["المبيعات", "الخزينة", "المخزون"]);
    expect(titles(as("cashier"))).toEqual(["فواتير البيع", "مرتجعات البيع", "العملاء", "قائمة الأسعار", "سندات القبض", "الأصناف"]);
  });

  it("gives a viewer the reports and the items open to everybody", () => {
    expect(titles(as("viewer"))).toEqual([
      "لوحة المؤشرات",
      "فواتير البيع",
      "العملاء",
      "قائمة الأسعار",
      "سندات القبض",
      "الأصناف",
      "قائمة الدخل",
      "المركز المالي",
      "ميزان المراجعة",
      "التدفقات النقدية",
      "التغير في حقوق الملكية",
      "الإيضاحات المتممة",
      "الملخص الشهري",
      "دفتر الأستاذ",
      "حركة المخزون",
      "ملخص الضريبة",
      "إقرار الضريبة الشهري",
      "فحوصات السلامة",
    ]);
  });

  it("gives an accountant everything but import and settings", () => {
    const hidden = MENU.flatMap((g) => g.items.map((i) => i.title)).filter((t) => !titles(as("accountant")).includes(t));
    expect(hidden).toEqual(["استيراد", "الإعدادات"]);
  });
});

describe("function keys", () => {
  it.each([
    ["cashier", "F1", null],
    ["cashier", "F5", null],
    ["cashier", "F3", null],
    ["cashier", "F2", { s: "list", kind: "sale" }],
    ["cashier", "F4", { s: "list", kind: "receipt" }],
    ["viewer", "F9", { s: "trial" }],
    ["viewer", "F5", null],
    ["admin", "F1", { s: "dashboard" }],
    ["admin", "F5", { s: "list", kind: "payment" }],
    ["admin", "F6", null],
    ["admin", "F8", { s: "balance" }],
  ] as const)("%s pressing %s opens %j", (role, key, target) => {
    expect(functionKeyTarget(as(role), key)).toEqual(target);
  });
});

describe("moving between screens", () => {
  const list: Screen = { s: "list", kind: "sale" };

  it("keeps the first view's way back when a view opens another document", () => {
    const first = openDocScreen(list, 10);
    const second = openDocScreen(first, 11);
    expect(second).toEqual({ s: "view", id: 11, back: list });
  });

  it("opens a posted document with the way back to its list", () => {
    expect(postedScreen("receipt", 5)).toEqual({ s: "view", id: 5, back: { s: "list", kind: "receipt" } });
  });

  it.each([
    ["sale", { s: "trade", kind: "sale", n: 7 }],
    ["purchase_return", { s: "trade", kind: "purchase_return", n: 7 }],
    ["receipt", { s: "voucher", dir: "receipt", n: 7 }],
    ["payment", { s: "voucher", dir: "payment", n: 7 }],
    ["adjustment", { s: "adjustment", n: 7 }],
    ["journal", { s: "journal", n: 7 }],
  ])("a new %s opens %j", (kind, screen) => {
    expect(newDocScreen(kind, 7)).toEqual(screen);
    expect(homeScreen(screen as Screen)).toEqual({ s: "list", kind });
  });

  it("places every screen under its menu entry", () => {
    expect(breadcrumb({ s: "trial" })).toEqual(["التقارير", "ميزان المراجعة"]);
    expect(breadcrumb(newDocScreen("payment", 1))).toEqual(["الخزينة", "سندات الدفع", "جديد"]);
    expect(breadcrumb(openDocScreen({ s: "ledger" }, 3))).toEqual(["التقارير", "دفتر الأستاذ", "عرض مستند"]);
    expect(breadcrumb({ s: "parties", kind: "supplier" })).toEqual(["المشتريات", "الموردين"]);
    expect(entryOf({ s: "list", kind: "journal", n: 99 })?.item.title).toBe("قيود اليومية");
  });
});

describe("initials", () => {
  it.each([
    ["sara ahmed ali", "SA"],
    ["  mona  ", "M"],
    ["منى علي", "مع"],
    ["", ""],
  ])("%j gives %j", (name, text) => {
    expect(initials(name)).toBe(text);
  });
});
