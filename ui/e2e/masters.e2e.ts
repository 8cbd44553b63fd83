// Customers, items, the price list and the chart of accounts in the real
// window, on a small posted book; and what a cashier sees of them.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { must, postBook, type Book } from "./book";
import { Key, Program, waitFor } from "./harness";
import { cardRows, openMenu, shot } from "./screens";

let p: Program;
let book: Book;
let receipt: { id: number; number: number };

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  book = await postBook(p);
  // A receipt left unallocated, and items whose names sort differently in
  // Arabic order than by their letters' numbers.
  receipt = await must(p, "voucher_post", { voucher: { vtype: "customer_receipt", date: "2026-01-04", amount: 5000, party_id: book.customer } });
  for (const [name, price] of [
    ["إناء", 2500],
    ["أرز", 1800],
    ["ابريق", 1001],
  ] as const) {
    await must(p, "item_save", { id: null, item: { name, unit: "قطعة", sale_price: price, reorder_milli: 0, is_service: false } });
  }
});

afterAll(async () => {
  await p?.stop();
});

const money = (v: number) => {
  const a = Math.abs(v);
  return (v < 0 ? "-" : "") + String(Math.trunc(a / 100)).replace(/\B(?=(\d{3})+(?!\d))/g, ",") + "." + String(a % 100).padStart(2, "0");
};
const partyRow = (name: string) => p.js<{ text: string; tag: string | null } | null>(
  `const r = [...document.querySelectorAll('.party-row')].find((e) => e.querySelector('.party-name').textContent.includes(arguments[0]));
   return r ? { text: r.textContent, tag: r.querySelector('.tag')?.textContent ?? null } : null;`,
  name,
);
const field = (label: string) => p.d.findElement({ xpath: `//label[contains(@class,'field')][span[normalize-space()='${label}']]//input` });

describe("customers", () => {
  it("lists the customers with their count and the sum of their balances", async () => {
    await openMenu(p, "المبيعات", "العملاء");
    await waitFor("the list", async () => (await p.texts(".party-row")).length === 2);
    const balances = await must<{ balance: number }[]>(p, "party_balances", { kind: "customer" });
    expect(await p.text(".count-line")).toBe(`2 عميل — إجمالي الأرصدة ${money(balances.reduce((s, b) => s + b.balance, 0))}`);
    expect((await partyRow("محل الأمل"))!.tag).toBe(null);
    expect(await p.text(".party-pane .card")).toBe("اختار عميل من القائمة.");
  });

  it("saves a credit limit, and then tags the customer over it", async () => {
    await p.clickText(".party-row", "محل الأمل");
    await waitCard("كشف حساب عميل: محل الأمل");
    await p.clickText(".tabs button", "البيانات");
    await waitFor("the loaded form", async () => (await (await field("الاسم")).getAttribute("value")) === "محل الأمل");
    const limit = await field("الحد الائتماني (0 = من غير حد)");
    expect(await limit.getAttribute("value")).toBe("0.00");
    await limit.sendKeys(Key.chord(Key.CONTROL, "a"));
    await limit.sendKeys("100");
    await limit.sendKeys(Key.chord(Key.CONTROL, "s"));
    await waitFor("the saved note", async () => (await p.text(".party-form .ok")) === "اتحفظ");
    await waitFor("the tag", async () => (await partyRow("محل الأمل"))?.tag === "فوق الحد");
    expect((await must<{ credit_limit: number }>(p, "party_get", { id: book.customer2 })).credit_limit).toBe(10000);
  });

  it("shows a customer's statement and the vouchers not yet allocated", async () => {
    await p.clickText(".party-row", "شركة النور");
    await waitCard("كشف حساب عميل: شركة النور");
    expect(await p.text(".report-subtitle")).toBe("كل الفترات");
    const st = await must<{ opening: number; rows: { doc_id: number }[]; closing: number }>(p, "party_statement", { id: book.customer });
    const rows = await cardRows(p);
    expect(rows).toHaveLength(st.rows.length + 2);
    expect(rows[rows.length - 1].cells[4]).toBe(money(st.closing));
    await shot(p, "party");

    expect(await p.text(".open-payments b")).toBe("مبالغ مش موزعة على فواتير: 50.00");
    const link = `قبض من عميل ${receipt.number} (04/01/2026): 50.00`;
    expect(await p.texts(".open-payments button.link")).toEqual([link]);
    await p.clickText(".open-payments button.link", link);
    await waitFor("the voucher's view", async () => (await p.text(".doc-title")) === `سند قبض — قبض من عميل رقم ${receipt.number}`);
  });

  it("selects a new customer once saved, with its empty statement", async () => {
    await openMenu(p, "المبيعات", "العملاء");
    await p.clickText(".parties-list button.primary", "+ عميل");
    await waitFor("the new form", async () => (await p.text(".party-form h3")) === "عميل جديد");
    const name = await field("الاسم");
    await name.sendKeys("مكتبة السلام");
    await p.clickText(".party-form button", "حفظ (Ctrl+S)");
    await waitCard("كشف حساب عميل: مكتبة السلام");
    expect(await p.text(".party-row.sel .party-name")).toContain("مكتبة السلام");
    expect((await cardRows(p)).map((r) => r.style)).toEqual(["head", "total"]);
  });
});

async function waitCard(title: string) {
  await waitFor(`the report "${title}"`, async () => (await p.text(".report-card .report-title")) === title);
}

describe("items, prices and accounts", () => {
  it("tags an item at its reorder level", async () => {
    await openMenu(p, "المخزون", "الأصناف");
    await waitFor("the items", async () => (await p.texts(".items-table tbody tr")).length === 6);
    const row = (name: string) =>
      p.js<string[]>(
        "const r = [...document.querySelectorAll('.items-table tbody tr')].find((tr) => tr.cells[1].textContent.startsWith(arguments[0])); return [...r.cells].map((c) => c.textContent);",
        name,
      );
    const soap = await row("صابون");
    expect(soap[1]).toBe("صابوناطلب");
    expect(soap[4]).toBe("4");
    const service = await row("تركيب");
    expect(service.slice(1, 5)).toEqual(["تركيب", "خدمة", "قطعة", "—"]);
    const items = await must<{ stock_value: number }[]>(p, "items");
    expect(await p.text(".count-line")).toBe(`6 صنف — قيمة المخزون ${money(items.reduce((s, i) => s + i.stock_value, 0))}`);
  });

  it("lists the prices in Arabic order with VAT, and the costs only when asked", async () => {
    await openMenu(p, "المبيعات", "قائمة الأسعار");
    await waitCard("قائمة الأسعار");
    const heads = async () => p.texts(".report-card thead th");
    expect(await heads()).toEqual(["الكود", "الصنف", "النوع", "الوحدة", "السعر", "شامل الضريبة 14%"]);
    const rows = await cardRows(p);
    expect(rows.map((r) => r.cells[1])).toEqual(["ابريق", "أرز", "إناء", "تركيب", "زيت", "صابون"]);
    expect(rows[0].cells.slice(4)).toEqual(["10.01", "11.41"]);
    await p.clickText("label.check-row", "التكلفة والهامش (داخلي)");
    await waitFor("the cost columns", async () => (await heads()).includes("هامش الربح"));
    expect(await heads()).toEqual(["الكود", "الصنف", "النوع", "الوحدة", "السعر", "شامل الضريبة 14%", "متوسط التكلفة", "هامش الربح"]);
  });

  it("adds an account that the account pickers offer at once", async () => {
    await openMenu(p, "الحسابات", "دليل الحسابات");
    await waitFor("the chart", async () => (await p.texts(".accounts-table tbody tr")).length > 30);
    await (await field("الكود")).sendKeys("5308");
    await (await field("الاسم")).sendKeys("مصروفات صيانة");
    await (await field("التصنيف")).sendKeys("مصروفات تشغيلية");
    await p.clickText(".account-form button", "إضافة");
    await waitFor("the new account", async () => (await p.texts(".accounts-table tbody tr td:nth-child(2)")).includes("مصروفات صيانة"));
    expect(await (await field("الكود")).getAttribute("value")).toBe("");
    await openMenu(p, "التقارير", "دفتر الأستاذ");
    await waitFor("the account picker", async () => (await p.texts(".report-bar select option")).includes("5308 — مصروفات صيانة"));
  });
});

describe("a cashier", () => {
  it("sees the back end's refusal in place of a customer's statement, and no costs on the price list", async () => {
    await must(p, "user_create", { name: "admin", password: "secret1", role: "admin" });
    await must(p, "user_create", { name: "mona", password: "secret2", role: "cashier" });
    // The first user made is signed in at once; sign out for the cashier.
    await p.js("location.reload();");
    await waitFor("the admin's user box", () => p.exists(".user-box"));
    await p.d.findElement({ css: ".logout-btn" }).click();
    await waitFor("the login screen", () => p.exists(".login-card"));
    await p.type('input[name="name"]', "mona");
    await p.type('input[name="password"]', "secret2");
    await p.d.findElement({ css: 'input[name="password"]' }).sendKeys(Key.ENTER);
    await waitFor("the frame", () => p.exists(".app"));

    await openMenu(p, "المبيعات", "العملاء");
    await p.clickText(".party-row", "شركة النور");
    await waitFor("the refusal", async () => (await p.text(".statement-pane > div.error")) === "مش مسموح لك تعمل ده. كلم المدير.");
    expect(await p.exists(".report-card")).toBe(false);

    await openMenu(p, "المبيعات", "قائمة الأسعار");
    await waitCard("قائمة الأسعار");
    expect(await p.texts("label.check-row")).toEqual(["الخدمات", "اللي ليها سعر بس", "الرصيد"]);
  });
});
