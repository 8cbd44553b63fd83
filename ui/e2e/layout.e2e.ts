// The screens at the window's own size, 1200 × 760, and what they print:
// every report's columns in view, the sale form's totals and save button in
// view however long it grows, mixed Arabic and Latin text read in its own
// direction, and each printout holding only its card, whole, over numbered
// pages that repeat the head row of a long table.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type Book, BOOK_YEAR, must, postBook } from "./book";
import { fill, pick, totals } from "./forms";
import { Key, Program, waitFor } from "./harness";
import { exportCard, outputEnv, type Printed, printedPages } from "./output";
import { leftToRight, openMenu, shot, waitCard } from "./screens";

const out = outputEnv();
let p: Program;
let book: Book;
let invoice: { id: number; number: number };
const TAX_ID = "123-456-789";
const PHONE = "010-1234-5678";
const FOOTER = "البضاعة المباعة لا ترد بعد 14 يوم";

beforeAll(async () => {
  p = new Program(out.env);
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  book = await postBook(p);
  await must(p, "set_company", {
    company: { name: "شركة الدلتا للتجارة", activity: "أدوات منزلية", phone: PHONE, address: "12 شارع النصر", tax_id: TAX_ID, commercial_reg: "CR-55/2024", footer: FOOTER },
  });
  const lines = Array.from({ length: 30 }, (_, i) => ({ item_id: null, account_id: null, description: `بند رقم ${i + 1}`, qty_milli: 1000, price: 1000 * (i + 1), discount_bp: 0 }));
  invoice = await must(p, "trade_post", { doc: { kind: "sale", payment: "credit", party_id: book.customer, lines, date: `${BOOK_YEAR}-03-05`, discount: 0 } });
  // Four-figure amounts in every column of the customer's statement.
  await must(p, "voucher_post", { voucher: { vtype: "customer_receipt", date: `${BOOK_YEAR}-03-10`, amount: 123450, party_id: book.customer, account_id: null } });
  const employee = await must<number>(p, "employee_save", {
    id: null,
    employee: { name: "أحمد علي", job: "محاسب", hired: `${BOOK_YEAR}-01-01`, national_id: "", basic: 800000, allowances: 100000, insured_wage: 800000, active: true },
  });
  const pay = { employee_id: employee, basic: 800000, extra: 0, advance: 0, other: 0, tax: null, employee_ins: null, employer_ins: null, martyrs: null };
  await must(p, "payroll_post", { month: `${BOOK_YEAR}-03`, lines: [pay] });
  await must(p, "asset_save", { id: null, asset: { name: "سيارة نقل", category: "سيارات", acquired: `${BOOK_YEAR}-01-10`, cost: 1200000, salvage: 0, life_months: 60 } });
  await p.js("location.reload();");
  await waitFor("the frame", () => p.exists(".app"));
});

afterAll(async () => {
  await p?.stop();
});

const window = () => p.js<[number, number]>("return [innerWidth, innerHeight];");

// Whether the report card shows all its columns without scrolling sideways.
const cardFits = () => p.js<boolean>("const s = document.querySelector('.report-card > .scroll'); return s.scrollWidth <= s.clientWidth;");

// The texts of the card's last row, as drawn.
const lastRow = () => p.js<string[]>("const rows = document.querySelectorAll('.report-card tbody tr'); return [...rows[rows.length - 1].cells].map((c) => c.textContent.trim()).filter(Boolean);");

async function printed(print: () => Promise<void>): Promise<Printed> {
  await print();
  return printedPages(out.pdf);
}

const printCardButton = () => p.clickText(".report-card button", "طباعة / PDF");

// What every printout holds: the letterhead with its numbers in their own
// order, the footer, and "صفحة n من N" on each of its N pages.
// A figure set in its own direction inside an Arabic line reads back from
// the PDF with its blanks moved ("بعد  14يوم"), so lines are compared
// without blanks.
const squeezed = (t: string) => t.replace(/\s+/g, "");

function expectPaper(paper: Printed) {
  expect(paper.text).toContain("شركة الدلتا للتجارة");
  expect(paper.text).toContain(TAX_ID);
  expect(paper.text).toContain(PHONE);
  expect(paper.pages).toHaveLength(paper.count);
  paper.pages.forEach((page, i) => {
    expect(squeezed(page), `page ${i + 1}`).toContain(`صفحة${i + 1}من${paper.count}`);
    expect(squeezed(page), `page ${i + 1}`).toContain(squeezed(FOOTER));
  });
  for (const screenOnly of ["لوحة المؤشرات", "تصدير Excel", "طباعة / PDF", "Varlo 0.1.1"]) expect(paper.text).not.toContain(screenOnly);
}

// Each figure lies on paper inside the page's printable width.
function expectOnPage(paper: Printed, figures: string[]) {
  for (const f of figures) {
    const word = paper.words.find((w) => w.text === f);
    expect(word, f).toBeDefined();
    expect(word!.xMin, f).toBeGreaterThanOrEqual(36);
    expect(word!.xMax, f).toBeLessThanOrEqual(paper.width - 36);
  }
}

describe("the screens at 1200 × 760", () => {
  it("draws at the window's own size", async () => {
    expect(await window()).toEqual([1200, 760]);
  });

  it("shows every report's columns without scrolling sideways", async () => {
    const reports: [string, string][] = [
      ["التقارير", "قائمة الدخل"],
      ["التقارير", "المركز المالي"],
      ["التقارير", "ميزان المراجعة"],
      ["التقارير", "التدفقات النقدية"],
      ["التقارير", "التغير في حقوق الملكية"],
      ["التقارير", "الإيضاحات المتممة"],
      ["التقارير", "الملخص الشهري"],
      ["التقارير", "حركة المخزون"],
      ["التقارير", "ملخص الضريبة"],
      ["التقارير", "إقرار الضريبة الشهري"],
      ["المبيعات", "قائمة الأسعار"],
    ];
    let before = "";
    for (const [group, item] of reports) {
      await openMenu(p, group, item);
      const title = await waitFor(`the report of "${item}"`, async () => {
        const t = await p.text(".report-card .report-title");
        return t && t !== before ? t : null;
      });
      before = title as string;
      expect(await cardFits(), item).toBe(true);
    }
    await openMenu(p, "التقارير", "ميزان المراجعة");
    await waitCard(p, "ميزان المراجعة");
    await shot(p, "trial-balance");

    await openMenu(p, "التقارير", "دفتر الأستاذ");
    await waitFor("the account select", () => p.exists(".report-bar select"));
    await p.js(
      "const s = document.querySelector('.report-bar select'); s.value = [...s.options].find((o) => o.text.startsWith('1101')).value; s.dispatchEvent(new Event('change', { bubbles: true }));",
    );
    await waitFor("the ledger", async () => ((await p.text(".report-card .report-title")) ?? "").startsWith("دفتر أستاذ"));
    expect(await cardFits()).toBe(true);

    await openMenu(p, "الحسابات", "الأصول الثابتة");
    await p.clickText(".segmented button", "جدول الإهلاك الشهري");
    await p.clickText(".assets button", `‹ ${BOOK_YEAR}`);
    await waitCard(p, `جدول الإهلاك الشهري ${BOOK_YEAR}`);
    expect(await cardFits()).toBe(true);
    // December and the year's total are in view, not past the card's edge.
    const [dec, total] = await p.js<[boolean, boolean]>(
      `const card = document.querySelector('.report-card').getBoundingClientRect();
       const heads = [...document.querySelectorAll('.report-card thead th')];
       const inside = (th) => { const r = th.getBoundingClientRect(); return r.left >= card.left && r.right <= card.right; };
       return [inside(heads[heads.length - 2]), inside(heads[heads.length - 1])];`,
    );
    expect([dec, total]).toEqual([true, true]);
  });

  it("shows a customer's statement with its balance column whole, beside the list", async () => {
    await openMenu(p, "المبيعات", "العملاء");
    await p.clickText(".party-row", "شركة النور");
    await waitCard(p, "كشف حساب عميل: شركة النور");
    expect(await cardFits()).toBe(true);
    const balance = await p.js<{ text: string; inside: boolean }>(
      `const rows = document.querySelectorAll('.report-card tbody tr');
       const cell = rows[rows.length - 1].cells[4];
       const r = cell.getBoundingClientRect();
       const card = document.querySelector('.report-card').getBoundingClientRect();
       return { text: cell.textContent.trim(), inside: r.left >= card.left && r.right <= card.right };`,
    );
    expect(balance.text).toMatch(/^[0-9,]+\.[0-9]{2}$/);
    expect(balance.inside).toBe(true);
    await shot(p, "party-statement");
  });

  it("keeps the sale form's totals and save button in view however many lines it has", async () => {
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the sale form", () => p.exists(".trade-form"));
    await pick(p, ".trade-form .form-row", "شركة");
    const inView = () =>
      p.js<{ foot: boolean; total: boolean; save: boolean; focus: boolean }>(
        `const foot = document.querySelector('.form-foot').getBoundingClientRect();
         const seen = (sel) => { const r = document.querySelector(sel).getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; };
         const f = document.activeElement.getBoundingClientRect();
         return { foot: foot.bottom <= innerHeight, total: seen('.t-total'), save: seen('.form-foot button.save'), focus: f.bottom <= foot.top };`,
      );
    for (let n = 1; n <= 12; n++) {
      if (n > 1) await p.press(Key.INSERT);
      await waitFor(`line ${n}`, async () => (await p.js<number>("return document.querySelectorAll('.trade-line').length")) === n);
      const line = (await p.d.findElements({ css: ".trade-line" }))[n - 1];
      await pick(p, line, "تركيب");
      await fill(p, line, ".line-qty", String(n));
      expect(await inView(), `with ${n} lines`).toEqual({ foot: true, total: true, save: true, focus: true });
      if (n === 5) {
        // Five services at 30.00, 1 to 5 of them, and 14 % VAT.
        expect((await totals(p, ".trade-totals"))["الإجمالي"]).toBe("513.00");
        await shot(p, "sale-form");
      }
    }
    // The lines typed are left unsaved.
    await p.press(Key.F2);
    await waitFor("the question", () => p.exists(".leave-dialog"));
    await p.d.findElement({ css: ".leave-yes" }).click();
    await waitFor("the sales list", () => p.exists(".doc-list"));
  });

  it("sets a saved workbook's path apart from the Arabic around it", async () => {
    await openMenu(p, "التقارير", "إقرار الضريبة الشهري");
    await waitFor("the VAT return", async () => ((await p.text(".report-card .report-title")) ?? "").startsWith("إقرار ضريبة القيمة المضافة"));
    const path = await exportCard(p);
    expect(path).toMatch(/\/Downloads\/Varlo\/إقرار ضريبة القيمة المضافة [0-9]{4}\.xlsx$/);
    expect(await leftToRight(p, ".report-card .ok", ["Downloads", "Varlo", String(new Date().getFullYear()), "xlsx"])).toBe(true);
  });

});

describe("printing at the page's size", () => {
  it("prints a customer's statement alone and whole: no list of the other customers", async () => {
    await openMenu(p, "المبيعات", "العملاء");
    await p.clickText(".party-row", "شركة النور");
    await waitCard(p, "كشف حساب عميل: شركة النور");
    const figures = await lastRow();
    const paper = await printed(printCardButton);
    expectPaper(paper);
    expect(paper.text).toContain("كشف حساب عميل");
    for (const head of ["التاريخ", "البيان", "مدين", "دائن", "الرصيد"]) expect(paper.text).toContain(head);
    expectOnPage(paper, figures.slice(1));
    for (const other of ["محل الأمل", "إجمالي الأرصدة", "بحث بالاسم", "دبل كليك", "البيانات"]) expect(paper.text, other).not.toContain(other);
  });

  it("prints every column of the wide reports and the schedule on the page", async () => {
    const screens: [string, string, string, () => Promise<void>][] = [
      ["التقارير", "ميزان المراجعة", "ميزان المراجعة", async () => {}],
      ["التقارير", "حركة المخزون", "حركة المخزون", async () => {}],
      ["المبيعات", "قائمة الأسعار", "قائمة الأسعار", async () => {}],
      [
        "الحسابات",
        "الأصول الثابتة",
        `جدول الإهلاك الشهري ${BOOK_YEAR}`,
        async () => {
          await p.clickText(".segmented button", "جدول الإهلاك الشهري");
          await p.clickText(".assets button", `‹ ${BOOK_YEAR}`);
        },
      ],
    ];
    for (const [group, item, title, prepare] of screens) {
      await openMenu(p, group, item);
      await prepare();
      await waitCard(p, title);
      const figures = (await lastRow()).filter((t) => /^[0-9,.]+$/.test(t));
      expect(figures.length, title).toBeGreaterThan(0);
      const paper = await printed(printCardButton);
      expectPaper(paper);
      expect(paper.text, title).toContain(title);
      expectOnPage(paper, figures);
    }
  });

  it("prints a 30-line invoice over numbered pages, each with the head row", async () => {
    await p.press(Key.F2);
    await waitFor("the newest sale", async () => (await p.text('.grid-row[data-index="0"] .doc-number')) === String(invoice.number));
    await p.press(Key.ENTER);
    await waitFor("the invoice", () => p.exists(".doc-card .doc-lines"));
    const paper = await printed(() => p.chord(Key.CONTROL, "p"));
    expectPaper(paper);
    expect(paper.count).toBeGreaterThan(1);
    paper.pages.forEach((page, i) => {
      for (const head of ["البيان", "الكمية", "السعر", "القيمة"]) expect(page, `page ${i + 1}`).toContain(head);
    });
    for (let n = 1; n <= 30; n++) expect(paper.text).toContain(`بند رقم ${n}`);
    expect(paper.pages[paper.count - 1]).toContain("الإجمالي");
    expect(paper.text).toContain("5,301.00");
  });

  it("prints the payslip from the employee screen across the page, as from the payroll screen", async () => {
    await openMenu(p, "الموظفين", "الموظفين");
    await p.clickText("table.staff tbody td", "أحمد علي");
    await waitFor("the payslip link", () => p.exists(".slip-links button"));
    await p.clickText(".slip-links button", "03/");
    await waitFor("the payslip", () => p.exists(".payslip"));
    const net = (await p.text(".slip-net .cell-num")) as string;
    const fromEmployee = await printed(() => p.clickText(".payslip button", "طباعة القسيمة"));

    await openMenu(p, "الموظفين", "كشف المرتبات");
    await p.js("const s = document.querySelector('.payroll select'); s.value = arguments[0]; s.dispatchEvent(new Event('change', { bubbles: true }));", `${BOOK_YEAR}-03`);
    await waitFor("the posted payslips", () => p.exists(".payroll-posted"));
    await p.js("document.querySelector('.payroll-posted tbody tr button.link').click();");
    await waitFor("the payslip", () => p.exists(".payslip"));
    const fromPayroll = await printed(() => p.clickText(".payslip button", "طباعة القسيمة"));

    for (const paper of [fromEmployee, fromPayroll]) {
      expectPaper(paper);
      expect(paper.text).toContain("قسيمة مرتب مارس");
      expect(paper.text).toContain("أحمد علي");
      expect(paper.text).toContain(net);
      for (const other of ["كشف الحساب", "صرف مرتب", "الحركات", "رجوع"]) expect(paper.text, other).not.toContain(other);
      // The letterhead runs from the page's right margin to its left one.
      const first = paper.words.filter((w) => w.page === 0);
      expect(Math.min(...first.map((w) => w.xMin))).toBeLessThan(60);
      expect(Math.max(...first.map((w) => w.xMax))).toBeGreaterThan(paper.width - 60);
    }
  });
});
