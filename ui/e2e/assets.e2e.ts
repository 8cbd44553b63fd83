// The fixed-asset screen in the real window: an asset bought, registered,
// depreciated, sold, the register reconciled with the books at each step,
// and the schedule stepped through the years.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Program, waitFor } from "./harness";

let p: Program;

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  const accounts = (await p.call("accounts")).ok as { id: number; code: string }[];
  const cash = accounts.find((a) => a.code === "1101")!.id;
  const voucher = (vtype: string, amount: number) => ({ vtype, date: "2026-01-10", amount, note: "", party_id: null, account_id: null, cash_account_id: cash });
  expect((await p.call("voucher_post", { voucher: voucher("partner_deposit", 5000000) })).err).toBeUndefined();
  expect((await p.call("voucher_post", { voucher: voucher("fixed_asset_purchase", 3000000) })).err).toBeUndefined();
  await p.setToday("2026-06-15");
  await p.menu("الحسابات", "الأصول الثابتة");
  await waitFor("the register", () => p.exists("table.register"));
});

afterAll(async () => {
  await p?.stop();
});

const figures = () => p.texts(".asset-figures .figure-value");
const alerts = () => p.texts(".asset-alert");
const assetRow = () => p.js<string[]>("const r = document.querySelector('tr[data-code=\"FA-001\"]'); return r ? [...r.children].map((c) => c.textContent.trim()) : [];");

async function backToAssets() {
  await waitFor("the posted document", async () => (await p.text(".crumb-title")) === "عرض مستند");
  await p.menu("الحسابات", "الأصول الثابتة");
  await waitFor("the register", () => p.exists("tr[data-code='FA-001']"));
}

describe("the fixed-asset screen in the window", () => {
  it("shows the bought asset missing from the register until it is registered", async () => {
    expect(await figures()).toEqual(["0.00 / 30,000.00", "0.00 / 0.00", "0.00"]);
    expect((await alerts())[0]).toContain("فرق التكلفة -30,000.00");

    await p.clickText("button", "+ أصل");
    await waitFor("the form", () => p.exists(".asset-form"));
    await p.type(".asset-form [name=name]", "لابتوب");
    await p.type(".asset-form [name=category]", "أجهزة");
    await p.type(".asset-form [name=acquired]", "10/1/2026");
    await p.type(".asset-form [name=cost]", "30000");
    await p.type(".asset-form [name=years]", "2.5");
    expect(await p.text(".asset-form .life-line")).toBe("30 شهر");
    await p.clickText(".asset-form button.primary", "حفظ");
    await waitFor("the registered asset", async () => (await assetRow()).length > 0);
    expect(await p.exists(".asset-panel")).toBe(false);
    expect(await assetRow()).toEqual([
      "FA-001",
      "لابتوبأجهزة",
      "10/01/2026",
      "30,000.00",
      "2.5 سنة",
      "1,000.00",
      "5,000.00",
      "25,000.00",
      "قيد الإهلاك غير مرحّل 5,000.00",
    ]);
    expect(await figures()).toEqual(["30,000.00 / 30,000.00", "0.00 / 0.00", "25,000.00"]);
    const shown = await alerts();
    expect(shown).toHaveLength(1);
    expect(shown[0]).toContain("إهلاك مستحق ما اترحّلش: 5,000.00");
  });

  it("depreciates through a month, opening the one journal, then through the last month ended", async () => {
    expect(await p.js("return document.querySelector('select[name=through]').value")).toBe("2026-05");
    await p.js("const s = document.querySelector('select[name=through]'); s.value = '2026-01'; s.dispatchEvent(new Event('change', { bubbles: true }));");
    await p.clickText(".asset-status button.primary", "ترحيل الإهلاك");
    await backToAssets();
    await p.clickText(".asset-status button.primary", "ترحيل الإهلاك");
    await waitFor("four more journals", async () => (await p.text(".asset-status .ok")) === "اترحّل 4 قيد إهلاك");
    await waitFor("the register posted", async () => (await figures())[1] === "5,000.00 / 5,000.00");
    expect(await alerts()).toEqual([]);
    expect((await assetRow())[8]).toBe("قيد الإهلاك");
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "assets.png"));
  });

  it("sells the asset and still agrees with the books", async () => {
    await p.clickText("tr[data-code='FA-001'] td", "FA-001");
    await waitFor("the asset's form", async () => (await p.text(".asset-form .form-head")) === "FA-001 لابتوب");
    await p.clickText(".asset-form button", "بيع / استبعاد");
    await waitFor("the disposal form", () => p.exists(".disposal-form"));
    expect(await p.exists(".disposal-form select")).toBe(false);
    await p.type(".disposal-form [name=date]", "15/6/2026");
    await p.type(".disposal-form [name=proceeds]", "26000");
    expect(await p.exists(".disposal-form select")).toBe(true);
    await p.clickText(".disposal-form button.primary", "ترحيل الاستبعاد");
    await backToAssets();
    const row = await assetRow();
    expect(row[8]).toBe("مستبعد 15/06/2026");
    expect(await p.js("return document.querySelector('tr[data-code=\"FA-001\"]').classList.contains('disposed')")).toBe(true);
    expect(await figures()).toEqual(["0.00 / 0.00", "0.00 / 0.00", "0.00"]);
    expect(await alerts()).toEqual([]);
    expect(await p.exists("table.register tr.r-total")).toBe(false);
  });

  it("steps the schedule through the years", async () => {
    await p.clickText(".segmented button", "جدول الإهلاك الشهري");
    await waitFor("this year's schedule", async () => (await p.text(".report-title")) === "جدول الإهلاك الشهري 2026");
    await waitFor("the asset's months", async () => (await p.texts("table.report tbody tr")).length === 2);
    const cells = await p.js<string[]>("return [...document.querySelector('table.report tbody tr').children].map((c) => c.textContent);");
    expect(cells.slice(0, 9)).toEqual(["FA-001", "لابتوب", ...Array(6).fill("1,000.00"), ""]);
    expect(cells.at(-1)).toBe("6,000.00");
    await p.clickText(".year-nav button", "2025");
    await waitFor("last year's schedule", async () => (await p.text(".report-title")) === "جدول الإهلاك الشهري 2025");
    await waitFor("no rows", async () => (await p.texts("table.report tbody tr")).length === 0);
    await p.clickText(".year-nav button", "2026");
    await waitFor("this year again", async () => (await p.texts("table.report tbody tr")).length === 2);
  });
});
