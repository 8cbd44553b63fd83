import { describe, expect, it } from "vitest";
import { ltrRuns } from "./bidi";

// The text with each left-to-right piece in brackets.
const marked = (text: string) => ltrRuns(text).map((r) => (r.ltr ? `[${r.text}]` : r.text)).join("");

describe("the pieces of a mixed line set in their own direction", () => {
  it.each([
    ["رقم التسجيل الضريبي: 123-456-789", "رقم التسجيل الضريبي: [123-456-789]"],
    ["ت: 010-1234-5678", "ت: [010-1234-5678]"],
    ["سجل تجاري: CR-55/2024", "سجل تجاري: [CR-55/2024]"],
    ["S-3 (2024-01-15): البيع أو الشراء الآجل لازم يكون على عميل أو مورد", "[S-3] ([2024-01-15]): البيع أو الشراء الآجل لازم يكون على عميل أو مورد"],
    ["R-3 فاعل خير (تبرع): 150.50", "[R-3] فاعل خير (تبرع): [150.50]"],
    ["الفترة مقفولة لحد 2025-12-31. التصحيح يكون بحركة بتاريخ بعده.", "الفترة مقفولة لحد [2025-12-31]. التصحيح يكون بحركة بتاريخ بعده."],
    ["الضريبة 14% على 1,234.50 جنيه", "الضريبة [14%] على [1,234.50] جنيه"],
    ["الفرق -500.00 و−12", "الفرق [-500.00] و[−12]"],
    ["- 5 بند", "- [5] بند"],
    ["الساعة 10:30 يوم 31/12/2025", "الساعة [10:30] يوم [31/12/2025]"],
    ["اتعملت نسخة varlo-20250305-140709-before-restore.db", "اتعملت نسخة [varlo-20250305-140709-before-restore.db]"],
    ["اتحفظ في /home/u/Downloads/x.xlsx", "اتحفظ في [/home/u/Downloads/x.xlsx]"],
    ["اعمل Export ← Excel", "اعمل [Export] ← [Excel]"],
    ["ابعت لـ a.b@mail.com", "ابعت لـ [a.b@mail.com]"],
    ["كود E001 وكود C0012", "كود [E001] وكود [C0012]"],
    ["١٢٣ بالأرقام الهندية", "١٢٣ بالأرقام الهندية"],
    ["كله عربي", "كله عربي"],
    ["", ""],
  ])("%j", (text, expected) => {
    expect(marked(text)).toBe(expected);
  });

  it("keeps every character in its place", () => {
    const text = "S-3 (2024-01-15): غلط في 12-3 و CR-5";
    expect(ltrRuns(text).map((r) => r.text).join("")).toBe(text);
  });
});
