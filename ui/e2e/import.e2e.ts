// The import screen in the real window, files chosen through its own file
// input: refused files, a workbook list with a faulty row, a large upload,
// the ERP workbook taken over whole and a customer list added afterwards;
// then, on a second fresh book, the older shop program's Access file.
import { existsSync, readFileSync, truncateSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { must } from "./book";
import { choose } from "./forms";
import { Program, waitFor } from "./harness";
import { leftToRight, openMenu, shot } from "./screens";
import { readZip, writeZip, xlsx } from "./zip";

const ROOT = resolve(import.meta.dirname, "../..");
const ERP_BOOK = join(ROOT, "import/erp/testdata/erp_minimal.xlsx");
// The shared Access files lie beside the checkout, or beside its worktrees.
function accessFile(name: string): string {
  const dirs = [process.env.VARLO_ACCESS_DIR ?? "", join(ROOT, "../shared/testdata/access"), join(ROOT, "../../shared/testdata/access")];
  const dir = dirs.find((d) => d !== "" && existsSync(join(d, name)));
  if (!dir) throw new Error(`${name} is not in any of ${dirs.join(", ")}`);
  return join(dir, name);
}

let p: Program;

async function start(): Promise<void> {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await openImport();
}

async function openImport(): Promise<void> {
  await openMenu(p, "الحسابات", "استيراد");
  await waitFor("the import screen", () => p.exists(".import-head"));
}

afterAll(async () => {
  await p?.stop();
});

// Chooses a file in the screen's own picker, as the file dialog would.
async function chooseFile(path: string): Promise<void> {
  await waitFor("the picker to be free", () => p.js<boolean>("return !document.querySelector('.import-head input[type=file]').disabled"));
  const input = await p.d.findElement({ css: ".import-head input[type=file]" });
  await input.sendKeys(path);
}

function write(name: string, data: Buffer | string): string {
  const path = join(p.dir, name);
  writeFileSync(path, data);
  return path;
}

const openError = () => waitFor("the file's refusal", () => p.text(".open-error"));
const buttonDisabled = (css: string) => p.js<boolean>("return document.querySelector(arguments[0]).disabled", css);
const pairs = () =>
  p.js<Record<string, string>>(
    "return Object.fromEntries([...document.querySelectorAll('.pair')].map((e) => [e.querySelector('.pair-label').textContent, e.querySelector('.pair-value').textContent]));",
  );

// The whole-company preview and its report.
async function preview(): Promise<void> {
  await p.clickText(".import-whole button.preview-btn", "معاينة");
  await waitFor("the report", () => p.exists(".import-whole .apply-btn"), 120_000);
}

async function apply(): Promise<void> {
  await p.clickText(".import-whole button.apply-btn", "اعتماد الاستيراد");
  await waitFor("the data taken over", async () => (await p.text(".import-whole .import-message")) !== null, 120_000);
  expect(await p.text(".import-whole .import-message")).toBe("اتنقلت البيانات. اتعملت نسخة احتياطية من الوضع اللي كان قبلها.");
  expect(await p.exists(".apply-btn")).toBe(false);
}

// The dashboard over all periods shows what the books now hold.
async function dashboardShows(): Promise<void> {
  await openMenu(p, "الرئيسية", "لوحة المؤشرات");
  await p.clickText(".segmented button", "كل الفترات");
  // The screen's end date: today, as the page has it.
  const today = await p.js<string>("const d = new Date(); return [d.getFullYear(), String(d.getMonth() + 1).padStart(2, '0'), String(d.getDate()).padStart(2, '0')].join('-');");
  const d = await must<{ net_sales: number; receivables: number; inventory: number }>(p, "dashboard", { from: null, to: today });
  expect(d.net_sales).toBeGreaterThan(0);
  const whole = (h: number) => {
    const n = Math.floor((h + 50) / 100);
    return (n < 0 ? "-" : "") + String(Math.abs(n)).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  };
  const tile = (label: string) =>
    p.js<string | null>(
      "const t = [...document.querySelectorAll('.tile')].find((e) => e.querySelector('.tile-label').textContent === arguments[0]); return t ? t.querySelector('.tile-value').textContent : null;",
      label,
    );
  await waitFor("the imported sales", async () => (await tile("صافي المبيعات")) === whole(d.net_sales));
  expect(await tile("مستحق من العملاء")).toBe(whole(d.receivables));
  expect(await tile("قيمة المخزون")).toBe(whole(d.inventory));
}

describe("on an empty company", () => {
  beforeAll(start);

  it("shows the back end's text for a file it refuses", async () => {
    await chooseFile(write("notes.xlsx", "هذا ملف نصي وليس Excel\n"));
    expect(await openError()).toBe("الملف ده مش Excel أو تالف");
    expect(await p.exists(".import-list, .import-whole")).toBe(false);
    await chooseFile(accessFile("nwind.mdb"));
    await waitFor("the Access refusal", async () => (await p.text(".open-error"))?.startsWith("الملف ده مش من برنامج المحل القديم") ?? false, 60_000);
    expect(await p.text(".open-error")).toBe(
      "الملف ده مش من برنامج المحل القديم (ناقص الجداول: SalesInvoices، SalesInvoiceLines، Payments). لو ده برنامج Access تاني، صدّر الجداول لـ Excel واستوردها كقوايم.",
    );
    expect(await p.exists(".access-panel")).toBe(false);
  });

  it("refuses a file above 100 MB without sending it", async () => {
    // Sparse: it takes no room on the disk, yet has the size of a real one.
    const big = write("huge.csv", "");
    truncateSync(big, 100 * 1024 * 1024 + 1);
    await p.js("window.__sent = []; const o = (window.__send = XMLHttpRequest.prototype.send); XMLHttpRequest.prototype.send = function (b) { window.__sent.push(1); return o.call(this, b); };");
    await chooseFile(big);
    await waitFor("the size refusal", async () => (await p.text(".open-error")) === "الملف كبير أوي: أكبر من 100 ميجا");
    expect(await p.js<number[]>("return window.__sent")).toEqual([]);
    await p.js("XMLHttpRequest.prototype.send = window.__send;");
    expect(await p.exists(".import-list, .import-whole, .import-head .busy-bar")).toBe(false);
  });

  it("shows a 50 MB workbook's upload while it goes out", async () => {
    const big = write("big.xlsx", xlsx([["عملاء", [["الاسم"], ["عميل"]]]], 50 * 1024 * 1024));
    // Every state of the bar, kept as the page draws it.
    await p.js(`window.__bars = [];
      new MutationObserver(() => {
        const b = document.querySelector('.import-head .busy-bar');
        const t = b ? b.textContent + '|' + (b.querySelector('[role=progressbar]').getAttribute('aria-valuenow') ?? '') : '';
        if (t && window.__bars[window.__bars.length - 1] !== t) window.__bars.push(t);
      }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });`);
    await chooseFile(big);
    await waitFor("the list panel", () => p.exists(".import-list .list-summary"), 60_000);
    const bars = await p.js<string[]>("return window.__bars");
    // This engine reports no bytes of a request to the window's own
    // scheme: the bar runs with the file's size until the answer.
    const sizeOnly = "جاري رفع الملف… (50.0 ميجا)|";
    const sent = bars.filter((b) => b.startsWith("جاري رفع الملف… ") && !b.startsWith(sizeOnly));
    expect(bars[0].startsWith("جاري رفع الملف…")).toBe(true);
    for (const b of sent) expect(b).toMatch(/^جاري رفع الملف… [\d.]+ (كيلو|ميجا) من 50\.0 ميجا\|\d+$/);
    expect(bars.includes(sizeOnly) || sent.length > 0).toBe(true);
    expect(await p.exists(".import-head .busy-bar")).toBe(false);
  });

  it("keeps apply disabled while the ERP opening does not balance", async () => {
    const entries = readZip(readFileSync(ERP_BOOK));
    const chart = entries.find(([name]) => name === "xl/worksheets/sheet2.xml")!;
    const cell = '<c r="F17" s="0" t="n"><v>63000</v></c>';
    expect(chart[1].toString()).toContain(cell);
    chart[1] = Buffer.from(chart[1].toString().replace(cell, '<c r="F17" s="0" t="n"><v>62000</v></c>'));
    await chooseFile(write("erp-unbalanced.xlsx", writeZip(entries)));
    await waitFor("the ERP panel", () => p.exists(".erp-panel"));
    await preview();
    expect((await pairs())["الأرصدة الافتتاحية"]).toBe("الأرصدة الافتتاحية غير متزنة: مدين 66000 ودائن 65000");
    expect(await p.exists(".pair-value.error")).toBe(true);
    expect(await buttonDisabled(".apply-btn")).toBe(true);
  });

  it("takes the ERP workbook over, and the shell shows the new company", async () => {
    await chooseFile(ERP_BOOK);
    await waitFor("the ERP panel", () => p.exists(".erp-panel .preview-btn"));
    expect(await p.text(".erp-mode .ok")).toBe("الملف ده ملف ERP كامل.");
    expect(await p.texts(".erp-mode button.active")).toEqual(["استيراد كل حاجة"]);
    await preview();
    expect(await pairs()).toEqual({
      "الشركة": "شركة النور للتجارة",
      "بداية التشغيل": "2024-01-01",
      "الحسابات / العملاء / الموردين / الأصناف": "19 / 2 / 1 / 2",
      "الأرصدة الافتتاحية": "✓ متزنة ومطابقة",
      "المستندات المتسجلة": "15",
      "الأصول الثابتة / قيود الإهلاك الشهرية": "1 / 1",
      "المستندات المرفوضة": "1",
    });
    expect(await p.texts(".failed li")).toEqual(["S-3 (2024-01-15): البيع أو الشراء الآجل لازم يكون على عميل أو مورد"]);
    // An Arabic line whose document number and date each read in their own order.
    expect(await p.js("return getComputedStyle(document.querySelector('.failed li')).direction")).toBe("rtl");
    expect(await leftToRight(p, ".failed li", ["2024", "01", "15"])).toBe(true);
    expect(await leftToRight(p, ".failed li", ["S", "3"])).toBe(true);
    expect(await p.texts(".skipped h4, .skipped li")).toEqual(["متخطية:", "R-3 فاعل خير (تبرع): 150.50"]);
    expect(await buttonDisabled(".apply-btn")).toBe(false);
    if (process.env.VARLO_SHOTS) {
      // Tall enough for the whole report and its apply button.
      await p.d.manage().window().setRect({ width: 1200, height: 1000 });
      await waitFor("the taller window", async () => (await p.js<number>("return window.outerHeight")) === 1000);
      await shot(p, "erp-preview");
    }

    await apply();
    await waitFor("the company's new name", async () => (await p.text(".brand-company")) === "شركة النور للتجارة");
    expect((await must<{ customers: number }[]>(p, "party_balances", { kind: "customer" })).length).toBe(2);
    await dashboardShows();
  });

  it("adds 750 customers from a CSV file, previewed without a sheet, and lists them", async () => {
    await openImport();
    const rows = ["الاسم,التليفون,العنوان,الحد الائتماني"];
    for (let i = 1; i <= 750; i++) rows.push(`عميل مستورد ${i},0100${String(i).padStart(7, "0")},شارع ${i},${i * 10}`);
    await p.js(`window.__previews = [];
      const f = window.fetch.bind(window);
      window.fetch = (url, init) => {
        if (String(url).endsWith('/ipc/import_list_preview')) window.__previews.push(JSON.parse(init.body));
        return f(url, init);
      };`);
    await chooseFile(write("CUSTOMERS.CSV", rows.join("\n") + "\n"));
    await waitFor("the preview", () => p.exists(".import-list .list-summary"));
    expect(await p.js("return window.__previews")).toEqual([{ kind: "customers", sheet: null }]);
    expect(await p.texts(".import-list label.field > span")).toEqual(["نوع البيانات"]);
    expect(await p.js("return document.querySelectorAll('.import-rows tbody tr').length")).toBe(500);
    expect(await p.text(".more-rows")).toBe("بيظهر أول 500 صف بس من 750.");
    expect(await p.text(".list-summary")).toBe("750 سليم");

    await p.clickText(".import-list button.primary", "إضافة 750 عملاء");
    await waitFor("the message", async () => (await p.text(".import-list .import-message")) === "اتضاف 750 عملاء.", 60_000);
    // Asked again, every row is now in the books.
    await waitFor("the new preview", async () => (await p.text(".list-summary")) === "0 سليم — 750 فيهم مشكلة ومش هيتضافوا");
    expect(await p.text(".import-rows tr.bad td:last-child")).toBe("موجود بالفعل في البرنامج");
    expect(await buttonDisabled(".import-list button.primary")).toBe(true);

    await openMenu(p, "المبيعات", "العملاء");
    await waitFor("the customers", async () => (await p.texts(".party-row")).length === 752);
    expect((await p.text(".count-line"))?.startsWith("752 عميل")).toBe(true);
    const names = await p.texts(".party-row .party-name");
    expect(names.filter((n) => / عميل مستورد (1|750)$/.test(n))).toHaveLength(2);
  });
});

describe("the older shop program's Access file, on a new company", () => {
  beforeAll(async () => {
    await p.stop();
    await start();
  });

  it("reads, previews and takes shop.accdb over", async () => {
    await chooseFile(accessFile("shop.accdb"));
    await waitFor("the Access panel", () => p.exists(".access-panel .preview-btn"), 60_000);
    expect(await p.text(".access-title")).toBe("ملف برنامج المحل القديم («محل النور للأدوات المنزلية»).");
    expect(await pairs()).toEqual({
      "العملاء / الموردين / الأصناف": "12 / 5 / 15",
      "فواتير البيع / الشراء": "60 / 15",
      "المدفوعات / التوزيع على الفواتير": "35 / 18",
    });
    await preview();
    const r = await pairs();
    expect(r["فواتير البيع"]).toBe("58 — 94,506.46");
    expect(r["رصيد المخزون الافتتاحي"]).toBe("12 صنف — 61,248.11 بتاريخ 07/01/2024");
    expect(r["المستندات المتسجلة"]).toBe("106");
    expect(await p.texts(".warnings h4")).toEqual(["تنبيهات:"]);
    expect(await buttonDisabled(".apply-btn")).toBe(false);
    await shot(p, "access-preview");
    await apply();
    await waitFor("the company's new name", async () => (await p.text(".brand-company")) === "محل النور للأدوات المنزلية");
    await dashboardShows();
  });
});

// Adding to the books leaves the company no longer empty, which the whole-
// company imports above need: the lists come last, on a company of their own.
describe("a list with a problem row, on a new company", () => {
  beforeAll(async () => {
    await p.stop();
    await start();
  });

  it("lists both sheets of a workbook, and a row with a problem is marked and left out of the add", async () => {
    const book = xlsx([
      ["أصناف المحل", [["الاسم", "الوحدة", "السعر"], ["زيت", "لتر", 45.5], ["سكر", "كيلو", 30]]],
      ["أصناف المخزن", [["الصنف", "السعر", "حد الطلب"], ["أرز", 20, 5], ["مكرونة", "abc", 2]]],
    ]);
    await chooseFile(write("items.xlsx", book));
    await waitFor("the list panel", () => p.exists(".import-list .list-summary"));
    expect(await p.texts(".import-list label.field > span")).toEqual(["نوع البيانات", "الشيت"]);
    expect(await p.texts(".import-list label.field:nth-child(2) option")).toEqual(["أصناف المحل", "أصناف المخزن"]);
    await choose(p, ".import-list", "label.field:nth-child(1) select", "أصناف");
    await waitFor("the items preview", async () => (await p.text(".import-list button.primary")) === "إضافة 2 أصناف");
    expect(await buttonDisabled(".import-list button.primary")).toBe(false);

    await choose(p, ".import-list", "label.field:nth-child(2) select", "أصناف المخزن");
    await waitFor("the second sheet", async () => (await p.texts(".import-rows tbody tr")).length === 2 && (await p.exists(".import-rows tr.bad")));
    expect(await p.texts(".import-rows thead th")).toEqual(["الصف", "الاسم", "سعر البيع", "حد الطلب", "الحالة"]);
    expect(await p.texts(".import-rows tr.bad td")).toEqual(["3", "مكرونة", "abc", "2", 'سعر البيع: "abc" مش رقم']);
    expect(await p.text(".list-summary")).toBe("1 سليم — 1 فيهم مشكلة ومش هيتضافوا");
    expect(await p.text(".import-list button.primary")).toBe("إضافة 1 أصناف");
    expect(await buttonDisabled(".import-list button.primary")).toBe(false);
    await shot(p, "import-list");

    // Only the sound row goes in; the marked one stays out.
    await p.clickText(".import-list button.primary", "إضافة 1 أصناف");
    await waitFor("the message", async () => (await p.text(".import-list .import-message")) === "اتضاف 1 أصناف.");
    await waitFor("the new preview", async () => (await p.text(".list-summary")) === "0 سليم — 2 فيهم مشكلة ومش هيتضافوا");
    expect(await p.texts(".import-rows tr.bad td:last-child")).toEqual(["موجود بالفعل في البرنامج", 'سعر البيع: "abc" مش رقم']);
    expect(await buttonDisabled(".import-list button.primary")).toBe(true);
  });
});
