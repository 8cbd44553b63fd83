// The statement screens in the real window, on a small posted book: what each
// shows against its command's answer, printing to PDF, the spreadsheet
// export, the period fields, and a VAT payment from the return.
import { readdirSync, rmSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { accountIds, BOOK_YEAR, must, postBook } from "./book";
import { Program, waitFor } from "./harness";
import { exportCard, outputEnv, printCard, printedHolds, workbookRows } from "./output";
import { cardHeads, cardRows, openMenu, shot, sidebarLabels, typeDate, waitCard, type CardRow } from "./screens";

const REPORTS = "التقارير";
const Y = BOOK_YEAR;
let p: Program;
const out = outputEnv();

beforeAll(async () => {
  p = new Program(out.env);
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await postBook(p);
  // A liability left with a credit balance of 500.00 and nothing else.
  const acct = await accountIds(p);
  await must(p, "journal_post", {
    date: `${Y}-02-20`,
    memo: "مصروف مستحق",
    lines: [
      { account_id: acct["5304"], debit: 50000 },
      { account_id: acct["2103"], credit: 50000 },
    ],
  });
});

afterAll(async () => {
  await p?.stop();
  rmSync(out.dir, { recursive: true, force: true });
});

// The money writing of the page, for comparing with the commands' answers.
const money = (v: number) => {
  const neg = v < 0;
  const a = Math.abs(v);
  const whole = String(Math.trunc(a / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  return (neg ? "-" : "") + whole + "." + String(a % 100).padStart(2, "0");
};
const shown = (v: number) => (v === 0 ? "" : money(v));
const last = (rows: CardRow[]) => rows[rows.length - 1];
const screenError = () => p.text(".screen > div.error");
const ddmm = (iso: string) => iso.split("-").reverse().join("/");

async function selectYear(year: number) {
  await p.d.findElement({ xpath: `//label[contains(@class,'field')][span[normalize-space()='السنة']]//select/option[@value='${year}']` }).click();
}

describe("the statements", () => {
  it("shows a credit balance on the credit side of the trial balance, and totals that balance", async () => {
    await openMenu(p, REPORTS, "ميزان المراجعة");
    await waitCard(p, "ميزان المراجعة");
    await shot(p, "trial");
    const heads = await cardHeads(p);
    const rows = await cardRows(p);
    const accrued = rows.find((r) => r.cells[0] === "2103")!;
    expect(accrued.cells[heads.indexOf("آخر المدة دائن")]).toBe("500.00");
    expect(accrued.cells[heads.indexOf("آخر المدة مدين")]).toBe("");
    const totals = last(rows);
    expect(totals.style).toBe("total");
    expect(totals.cells[1]).toBe("الإجمالي");
    for (const [dr, cr] of [
      ["أول المدة مدين", "أول المدة دائن"],
      ["حركة مدين", "حركة دائن"],
      ["آخر المدة مدين", "آخر المدة دائن"],
    ]) {
      expect(totals.cells[heads.indexOf(dr)]).not.toBe("");
      expect(totals.cells[heads.indexOf(dr)]).toBe(totals.cells[heads.indexOf(cr)]);
    }
    expect(await p.text(".report-subtitle")).toBe("كل الفترات");
  });

  it("runs no report while a period field holds text that is not a date", async () => {
    await typeDate(p, "من", "3/2/");
    await waitFor("the refusal", async () => (await screenError()) === "التاريخ مش مفهوم");
    expect(await p.exists(".report-card")).toBe(false);
    expect(await p.js("return document.querySelector('.report-bar input.bad') !== null")).toBe(true);
    await typeDate(p, "من", `1/1/${Y}`);
    await waitFor("the statement again", async () => (await p.text(".report-subtitle")) === `من 01/01/${Y}`);
    expect(await screenError()).toBe(null);
  });

  it("shows the balance sheet's sections and totals as the command answers them", async () => {
    await openMenu(p, REPORTS, "المركز المالي");
    await waitCard(p, "المركز المالي");
    const today = await p.js<string>("const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-');");
    const a = (await must<{ total_assets: number; total_liabilities: number; total_equity: number; difference: number; assets: { title: string }[] }>(
      p,
      "balance_sheet",
      { asOf: today },
    ));
    const rows = await cardRows(p);
    const labels = rows.map((r) => r.cells[0]);
    expect(labels[0]).toBe("الأصول");
    for (const s of a.assets) expect(labels).toContain(s.title);
    expect(rows.find((r) => r.cells[0] === "إجمالي الأصول")).toEqual({ style: "total", cells: ["إجمالي الأصول", shown(a.total_assets)] });
    expect(rows.find((r) => r.cells[0] === "إجمالي حقوق الملكية")!.style).toBe("sub");
    expect(last(rows)).toEqual({ style: "total", cells: ["إجمالي الالتزامات وحقوق الملكية", shown(a.total_liabilities + a.total_equity)] });
    expect(a.difference).toBe(0);
    expect(await screenError()).toBe(null);
    expect(await p.text(".report-subtitle")).toBe(`في ${ddmm(today)}`);
  });

  it("shows the income statement of the chosen period down to its net result", async () => {
    await openMenu(p, REPORTS, "قائمة الدخل");
    await waitCard(p, "قائمة الدخل");
    await typeDate(p, "من", `1/1/${Y}`);
    await typeDate(p, "إلى", `31/12/${Y}`);
    await waitFor("the year's statement", async () => (await p.text(".report-subtitle")) === `من 01/01/${Y} إلى 31/12/${Y}`);
    const a = await must<{ gross_profit: number; net_profit: number; sales: { title: string } }>(p, "income_statement", {
      from: `${Y}-01-01`,
      to: `${Y}-12-31`,
    });
    const rows = await cardRows(p);
    expect(rows[0]).toEqual({ style: "head", cells: [a.sales.title, ""] });
    expect(rows.find((r) => r.cells[0] === "مجمل الربح")).toEqual({ style: "total", cells: ["مجمل الربح", shown(a.gross_profit)] });
    expect(last(rows)).toEqual({ style: "total", cells: [a.net_profit >= 0 ? "صافي الربح" : "صافي الخسارة", shown(a.net_profit)] });
  });

  it("shows the cash flow from the start typed to today", async () => {
    await openMenu(p, REPORTS, "التدفقات النقدية");
    await waitCard(p, "قائمة التدفقات النقدية (الطريقة غير المباشرة)");
    await typeDate(p, "من", `1/1/${Y}`);
    await typeDate(p, "إلى", "");
    const today = await p.js<string>("const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-');");
    await waitFor("the period's cash flow", async () => (await p.text(".report-subtitle")) === `من 01/01/${Y} إلى ${ddmm(today)}`);
    const a = await must<{ operating: number; cash_start: number; cash_end: number; difference: number }>(p, "cash_flow", { from: `${Y}-01-01`, to: today });
    const rows = await cardRows(p);
    expect(rows[0]).toEqual({ style: "head", cells: ["أولًا: التدفقات النقدية من الأنشطة التشغيلية", ""] });
    expect(rows.find((r) => r.cells[0] === "صافي التدفق النقدي من الأنشطة التشغيلية")!.cells[1]).toBe(shown(a.operating));
    expect(rows[rows.length - 2].cells).toEqual(["النقدية وما في حكمها أول الفترة", shown(a.cash_start)]);
    expect(last(rows)).toEqual({ style: "total", cells: ["النقدية وما في حكمها آخر الفترة", shown(a.cash_end)] });
    expect(a.difference).toBe(0);
    expect(await screenError()).toBe(null);
  });

  it("leaves out of the equity statement, and of its workbook, a column that is zero in every row", async () => {
    await openMenu(p, REPORTS, "التغير في حقوق الملكية");
    await waitCard(p, "قائمة التغير في حقوق الملكية");
    await typeDate(p, "من", `1/1/${Y}`);
    await waitFor("the year's statement", async () => (await p.text(".report-subtitle"))?.startsWith(`من 01/01/${Y}`));
    const today = await p.js<string>("const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-');");
    const a = await must<{ columns: string[]; rows: { label: string; values: number[] }[] }>(p, "equity_changes", { from: `${Y}-01-01`, to: today });
    const zero = a.columns.filter((_, i) => a.rows.every((r) => r.values[i] === 0));
    const kept = a.columns.filter((c) => !zero.includes(c));
    expect(zero).toContain("جاري الشركاء");
    expect(await cardHeads(p)).toEqual(["البند", ...kept, "الإجمالي"]);
    const rows = await cardRows(p);
    expect(rows.map((r) => r.style)).toEqual(a.rows.map((_, i) => (i === 0 || i === a.rows.length - 1 ? "total" : "line")));
    expect(last(rows).cells[kept.length + 1]).toBe(shown(a.rows[a.rows.length - 1].values[a.columns.length]));
    const sheet = workbookRows(await exportCard(p));
    expect(sheet[3]).toEqual(["البند", ...kept, "الإجمالي"]);
  });

  it("shows the notes with the policies first", async () => {
    await openMenu(p, REPORTS, "الإيضاحات المتممة");
    await waitCard(p, "الإيضاحات المتممة للقوائم المالية");
    const today = await p.js<string>("const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-');");
    const a = await must<{ policies: string[]; notes: { title: string; total_label: string; total: number }[] }>(p, "fin_notes", { asOf: today });
    const rows = await cardRows(p);
    expect(rows[0]).toEqual({ style: "head", cells: ["أولًا: السياسات المحاسبية", ""] });
    expect(rows.slice(1, 1 + a.policies.length).map((r) => r.cells[0])).toEqual(a.policies.map((t) => `• ${t}`));
    expect(rows[1 + a.policies.length].cells[0]).toBe("ثانيًا: إيضاحات البنود");
    const n = a.notes[0];
    const at = rows.findIndex((r) => r.style === "head" && r.cells[0] === n.title);
    expect(rows.slice(at).find((r) => r.style === "sub")!.cells).toEqual([n.total_label, shown(n.total)]);
  });

  it("shows the monthly summary of the chosen year with its totals", async () => {
    await openMenu(p, REPORTS, "الملخص الشهري");
    await selectYear(Y);
    await waitCard(p, `الملخص الشهري ${Y}`);
    const a = await must<{ sales: number; net_profit: number }[]>(p, "monthly_summary", { year: Y });
    const rows = await cardRows(p);
    expect(rows).toHaveLength(13);
    expect(rows[0].cells.slice(0, 2)).toEqual(["يناير", shown(a[0].sales)]);
    expect(last(rows).cells.slice(0, 2)).toEqual(["الإجمالي", shown(a.reduce((s, r) => s + r.sales, 0))]);
    expect(await p.exists(".wide-report .report-card")).toBe(true);
  });
});

// Every report screen: the menu entry, the card's title, and what to do
// before the card shows the book.
const SCREENS: [string, string, (() => Promise<void>)?][] = [
  ["قائمة الدخل", "قائمة الدخل"],
  ["المركز المالي", "المركز المالي"],
  ["ميزان المراجعة", "ميزان المراجعة"],
  ["التدفقات النقدية", "قائمة التدفقات النقدية (الطريقة غير المباشرة)"],
  ["التغير في حقوق الملكية", "قائمة التغير في حقوق الملكية"],
  ["الإيضاحات المتممة", "الإيضاحات المتممة للقوائم المالية"],
  ["الملخص الشهري", `الملخص الشهري ${Y}`, () => selectYear(Y)],
  ["حركة المخزون", "حركة المخزون", () => typeDate(p, "من", "")],
  ["ملخص الضريبة", "ملخص ضريبة القيمة المضافة"],
  ["إقرار الضريبة الشهري", `إقرار ضريبة القيمة المضافة ${Y}`, () => selectYear(Y)],
  [
    "دفتر الأستاذ",
    "دفتر أستاذ: 1101 الخزينة",
    async () => {
      await typeDate(p, "من", "");
      await p.d.findElement({ xpath: "//label[contains(@class,'field')][span[normalize-space()='الحساب']]//select/option[starts-with(normalize-space(),'1101')]" }).click();
    },
  ],
];

// A card text and its workbook cell hold the same thing: the same text, or
// the same number (the card groups thousands and leaves zeros empty; dates
// are day numbers in the workbook).
function sameCell(card: string, sheet: string): boolean {
  if (card === sheet) return true;
  if (/^\d{2}\/\d{2}\/\d{4}$/.test(card) && /^\d+$/.test(sheet)) {
    const d = new Date(Date.UTC(1899, 11, 30) + Number(sheet) * 86_400_000);
    return card === `${String(d.getUTCDate()).padStart(2, "0")}/${String(d.getUTCMonth() + 1).padStart(2, "0")}/${d.getUTCFullYear()}`;
  }
  const n = (s: string) => (s === "" ? 0 : Number(s.replace(/,/g, "")));
  return /^-?[\d,]*\.?\d*$/.test(card) && !Number.isNaN(n(card)) && !Number.isNaN(n(sheet)) && Math.abs(n(card) - n(sheet)) < 1e-9;
}

const exported: string[] = [];

describe("printing and exporting every report", () => {
  it.each(SCREENS)("%s prints its title without the sidebar and exports the card's rows", async (item, title, prepare) => {
    await openMenu(p, REPORTS, item);
    await prepare?.();
    await waitCard(p, title);
    // A label that the card holds itself says nothing about the sidebar.
    const cardText = ((await p.text(".report-card")) ?? "").normalize("NFKC");
    const labels = (await sidebarLabels(p)).map((l) => l.normalize("NFKC")).filter((l) => l !== "" && !cardText.includes(l));
    expect(labels.length).toBeGreaterThan(10);

    const printed = await printCard(p, out.pdf);
    expect(printedHolds(printed, title), printed.slice(0, 200)).toBe(true);
    for (const l of labels) expect(printedHolds(printed, l), l).toBe(false);

    const rows = await cardRows(p);
    const heads = await cardHeads(p);
    const path = await exportCard(p);
    exported.push(path);
    const sheet = workbookRows(path);
    expect(sheet[0][0]).toBe(title);
    expect(sheet[3]).toEqual(heads);
    const body = sheet.slice(4);
    expect(body).toHaveLength(rows.length);
    rows.forEach((r, i) => {
      const cells = heads.map((_, c) => body[i][c] ?? "");
      r.cells.forEach((text, c) => expect(sameCell(text, cells[c]), `row ${i} column ${heads[c]}: ${text} / ${cells[c]}`).toBe(true));
    });
  });

  it("wrote each workbook into the Downloads folder under its own name", () => {
    expect(new Set(exported).size).toBe(SCREENS.length);
    const folder = `${out.dir}/home/Downloads/Varlo`;
    expect(exported.every((f) => f.startsWith(folder + "/") && f.endsWith(".xlsx"))).toBe(true);
    const files = readdirSync(folder);
    for (const f of exported) expect(files).toContain(f.slice(folder.length + 1));
  });
});

describe("the account ledger", () => {
  it("opens a line's document on a double click", async () => {
    // From another screen, so that the ledger opens afresh.
    await openMenu(p, REPORTS, "ميزان المراجعة");
    await openMenu(p, REPORTS, "دفتر الأستاذ");
    await typeDate(p, "من", "");
    await p.d.findElement({ css: ".report-bar select" }).sendKeys("1201");
    await waitCard(p, "دفتر أستاذ: 1201 العملاء");
    const rows = await cardRows(p);
    expect(rows[1].cells[1]).toMatch(/^فاتورة بيع \d+/);
    const number = rows[1].cells[1].match(/^فاتورة بيع (\d+)/)![1];
    const line = await p.d.findElement({ css: ".report-card tbody tr.r-line td.cell-text" });
    await p.js("arguments[0].scrollIntoView({ block: 'center' });", line);
    await p.d.actions().doubleClick(line).perform();
    await waitFor("the invoice's view", async () => (await p.text(".doc-title")) === `فاتورة بيع رقم ${number}`);
    await p.clickText("button", "رجوع (Esc)");
    await waitFor("the ledger again", () => p.exists(".report-bar select"));
  });
});

describe("the VAT return", () => {
  it("posts a payment to the tax office that names the month due", async () => {
    await openMenu(p, REPORTS, "إقرار الضريبة الشهري");
    await selectYear(Y);
    await waitCard(p, `إقرار ضريبة القيمة المضافة ${Y}`);
    const a = await must<{ months: { month: string; end: number; paid: number }[] }>(p, "vat_return", { year: Y });
    const due = [...a.months].reverse().find((m) => m.end > 0)!;
    const monthNames = ["يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"];
    const dueName = `${monthNames[Number(due.month.slice(5)) - 1]} ${Y}`;
    expect(await p.text(".vat-pay .muted")).toBe(`المستحق عن ${dueName}: ${money(due.end)}`);

    await p.clickText(".vat-pay button", "تسجيل سداد للمصلحة");
    const amount = await p.d.findElement({ xpath: "//label[contains(@class,'field')][span[normalize-space()='المبلغ']]//input" });
    expect(await amount.getAttribute("value")).toBe((due.end / 100).toFixed(2));
    await typeDate(p, "التاريخ", `15/3/${Y}`);
    await p.clickText(".vat-pay button", "تسجيل السداد");
    await waitFor("the payment's document", () => p.js<boolean>("return !document.querySelector('.vat-pay')"));

    const list = await must<{ rows: { party: string | null; total: number; date: string }[] }>(p, "docs_list", { kind: "payment", search: "", offset: 0, limit: 1 });
    expect(list.rows[0]).toMatchObject({ party: `سداد ضريبة القيمة المضافة عن ${dueName}`, total: due.end, date: `${Y}-03-15` });
    const after = await must<{ months: { month: string; paid: number }[] }>(p, "vat_return", { year: Y });
    expect(after.months[2].paid - a.months[2].paid).toBe(due.end);
  });
});
