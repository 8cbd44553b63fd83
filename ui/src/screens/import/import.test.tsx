// @vitest-environment jsdom
import { File as NodeFile } from "node:buffer";
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AccessReport, ErpReport, ListPreview } from "../../client/commands";
import type { ScreenProps } from "../../shell/screens";
import { stubCommands, type Handler, type Sent } from "../../testing/commands";
import { byText, click, mount, settle, type Mounted } from "../../testing/render";
import { answerJson, stubUploads, type Progress, type SentUpload } from "../../testing/uploads";
import { ImportScreen } from "./Import";
import { accessPairs, erpPairs } from "./texts";

let m: Mounted | null = null;
let sent: Sent[] = [];
let uploads: SentUpload[] = [];
let reloads = 0;

afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

type UploadReply = (u: SentUpload, progress: Progress) => unknown;

// The screen over stand-ins: commands answered by `handlers`, uploads by
// `upload` (a thrown text is the refusal).
async function start(handlers: Record<string, Handler>, upload: UploadReply) {
  reloads = 0;
  sent = stubCommands({ import_close: () => null, import_access_close: () => null, ...handlers });
  uploads = stubUploads(async (u, progress) => {
    try {
      return answerJson(await upload(u, progress));
    } catch (e) {
      return answerJson(String(e), 400);
    }
  });
  const props = { reload: async () => void reloads++ } as unknown as ScreenProps;
  m = mount(<ImportScreen {...props} />);
  await settle();
}

const $ = (sel: string) => m!.container.querySelector<HTMLElement>(sel);
const texts = (sel: string) => [...m!.container.querySelectorAll(sel)].map((e) => e.textContent);
const cmds = () => sent.map((s) => s.cmd);

async function choose(name: string, bytes: number[] = [1, 2, 3]) {
  const input = $("input[type=file]") as HTMLInputElement;
  // jsdom's File cannot give its bytes; the engine's, like Node's, can.
  const file = new NodeFile([new Uint8Array(bytes)], name);
  Object.defineProperty(input, "files", { value: [file], configurable: true });
  act(() => {
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await settle();
}

async function select(label: string, value: string) {
  const field = [...m!.container.querySelectorAll("label.field")].find((f) => f.querySelector("span")!.textContent === label)!;
  const el = field.querySelector("select")!;
  act(() => {
    el.value = value;
    el.dispatchEvent(new Event("change", { bubbles: true }));
  });
  await settle();
}

const customers = (n: number, bad: Record<number, string> = {}): ListPreview => {
  const rows = Array.from({ length: n }, (_, i) => ({ row: i + 2, values: [`عميل ${i + 1}`, ""], error: bad[i + 2] ?? null }));
  const badCount = rows.filter((r) => r.error !== null).length;
  return { columns: ["الاسم", "التليفون"], rows, ok: n - badCount, bad: badCount };
};

describe("a list import", () => {
  it("previews a CSV with sheet null, draws 500 of 750 rows, adds them and asks again", async () => {
    let previews = 0;
    await start(
      {
        import_list_preview: () => (previews++ === 0 ? customers(750) : customers(750, Object.fromEntries(Array.from({ length: 750 }, (_, i) => [i + 2, "موجود بالفعل في البرنامج"])))),
        import_list_apply: () => 750,
      },
      () => ({ kind: "csv", sheets: [] }),
    );
    await choose("LIST.CSV");
    expect(uploads[0].headers["x-file-name"]).toBe("file.csv");
    expect(sent.find((s) => s.cmd === "import_list_preview")!.args).toEqual({ kind: "customers", sheet: null });
    expect(texts("label.field > span")).toEqual(["نوع البيانات"]);
    expect(m!.container.querySelectorAll(".import-rows tbody tr")).toHaveLength(500);
    expect($(".more-rows")!.textContent).toBe("بيظهر أول 500 صف بس من 750.");
    expect(texts(".import-rows thead th")).toEqual(["الصف", "الاسم", "التليفون", "الحالة"]);

    click(byText(m!.container, "button", "إضافة 750 عملاء"));
    await settle();
    expect(sent.find((s) => s.cmd === "import_list_apply")!.args).toEqual({ kind: "customers", sheet: null });
    expect($(".import-message")!.textContent).toBe("اتضاف 750 عملاء.");
    expect(reloads).toBe(1);
    expect(cmds().filter((c) => c === "import_list_preview")).toHaveLength(2);
    expect($(".list-summary")!.textContent).toBe("0 سليم — 750 فيهم مشكلة ومش هيتضافوا");
    expect(texts(".import-rows tbody tr.bad td:last-child")[0]).toBe("موجود بالفعل في البرنامج");
    expect((byText(m!.container, "button", "إضافة 0 عملاء") as HTMLButtonElement).disabled).toBe(true);
    // The message stays after the new preview; changing the kind clears it.
    expect($(".import-message")).not.toBeNull();
    await select("نوع البيانات", "items");
    expect($(".import-message")).toBeNull();
    expect(sent[sent.length - 1].args).toEqual({ kind: "items", sheet: null });
  });

  it("offers the sheets of a workbook, and a row with a problem is marked and left out of the add", async () => {
    await start(
      {
        import_list_preview: ({ sheet }) =>
          sheet === "أصناف 2"
            ? { columns: ["الاسم", "سعر البيع"], rows: [{ row: 2, values: ["زيت", "abc"], error: 'سعر البيع: "abc" مش رقم' }, { row: 3, values: ["سكر", "12"], error: null }], ok: 1, bad: 1 }
            : { columns: ["الاسم"], rows: [{ row: 2, values: ["أرز"], error: null }], ok: 1, bad: 0 },
      },
      () => ({ kind: "book", sheets: ["أصناف 1", "أصناف 2"] }),
    );
    await choose("items.xlsx");
    expect(texts("label.field > span")).toEqual(["نوع البيانات", "الشيت"]);
    expect(texts("label.field:nth-child(2) option")).toEqual(["أصناف 1", "أصناف 2"]);
    expect(sent.find((s) => s.cmd === "import_list_preview")!.args).toEqual({ kind: "customers", sheet: "أصناف 1" });
    expect((byText(m!.container, "button", "إضافة 1 عملاء") as HTMLButtonElement).disabled).toBe(false);

    await select("نوع البيانات", "items");
    await select("الشيت", "أصناف 2");
    expect(sent[sent.length - 1].args).toEqual({ kind: "items", sheet: "أصناف 2" });
    expect((byText(m!.container, "button", "إضافة 1 أصناف") as HTMLButtonElement).disabled).toBe(false);
    expect(texts(".import-rows tbody tr.bad")).toEqual(['2زيتabcسعر البيع: "abc" مش رقم']);
    expect($(".list-summary")!.textContent).toBe("1 سليم — 1 فيهم مشكلة ومش هيتضافوا");
  });

  it("shows the back end's text where the step failed", async () => {
    await start(
      {
        import_list_preview: () => {
          throw "مالقيتش عمود الاسم. أول صف لازم يكون فيه عناوين زي: الاسم، التليفون، العنوان (أو الوحدة والسعر للأصناف).";
        },
      },
      (u) => {
        if (u.headers["x-file-name"] === "file.xlsx") throw "الملف ده مش Excel أو تالف";
        return { kind: "book", sheets: ["S"] };
      },
    );
    await choose("notes.xlsx");
    expect($(".open-error")!.textContent).toBe("الملف ده مش Excel أو تالف");
    expect($(".import-list")).toBeNull();
    await choose("list.ods");
    expect($(".open-error")).toBeNull();
    expect($(".preview-error")!.textContent).toContain("مالقيتش عمود الاسم.");
    expect(texts("button.primary")).toEqual([]);
  });
});

const erpReport = (over: Partial<ErpReport> = {}): ErpReport => ({
  company: "شركة النور",
  start: "2024-01-01",
  accounts: 40,
  customers: 2,
  suppliers: 1,
  items: 2,
  opening_error: null,
  posted: 15,
  assets: 1,
  depreciation_docs: 1,
  failed: [],
  skipped: ["سلفة (سندات الدفع صف 9): نوع مش معروف"],
  ...over,
});

describe("a whole-company import", () => {
  it("opens an ERP workbook in its own mode, previews, applies and tells the shell", async () => {
    await start(
      {
        import_erp_preview: () => erpReport(),
        import_erp_apply: () => null,
        import_list_preview: () => customers(1),
      },
      () => ({ kind: "erp", sheets: ["الإعدادات", "دليل الحسابات"] }),
    );
    await choose("erp.xlsx");
    expect(byText(m!.container, ".erp-mode button", "استيراد كل حاجة").classList.contains("active")).toBe(true);
    expect(cmds()).not.toContain("import_list_preview");

    click(byText(m!.container, "button", "استيراد قايمة بس"));
    await settle();
    expect(sent.find((s) => s.cmd === "import_list_preview")!.args).toEqual({ kind: "customers", sheet: "الإعدادات" });
    click(byText(m!.container, "button", "استيراد كل حاجة"));
    await settle();

    click(byText(m!.container, "button", "معاينة"));
    await settle();
    expect($(".preview-btn")).toBeNull();
    expect(texts(".skipped h4")).toEqual(["متخطية:"]);
    expect($(".failed")).toBeNull();
    click(byText(m!.container, "button", "اعتماد الاستيراد"));
    await settle();
    expect(cmds()).toContain("import_erp_apply");
    expect($(".import-message")!.textContent).toBe("اتنقلت البيانات. اتعملت نسخة احتياطية من الوضع اللي كان قبلها.");
    expect($(".apply-btn")).toBeNull();
    expect(reloads).toBe(1);
  });

  it("keeps apply disabled while the opening has an error, and a refused preview keeps the button", async () => {
    let first = true;
    await start(
      {
        import_erp_preview: () => {
          if (first) {
            first = false;
            throw "استيراد ملف ERP كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل.";
          }
          return erpReport({ opening_error: "الأرصدة الافتتاحية غير متزنة", failed: ["S-1 (المبيعات صف 6): التاريخ مش مفهوم"] });
        },
      },
      () => ({ kind: "erp", sheets: ["x"] }),
    );
    await choose("erp.xlsx");
    click(byText(m!.container, "button", "معاينة"));
    await settle();
    expect($(".preview-error")!.textContent).toBe("استيراد ملف ERP كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل.");
    click(byText(m!.container, "button", "معاينة"));
    await settle();
    expect(($(".apply-btn") as HTMLButtonElement).disabled).toBe(true);
    expect(texts(".failed li")).toEqual(["S-1 (المبيعات صف 6): التاريخ مش مفهوم"]);
    expect(texts(".failed h4")).toEqual(["مرفوضة (هتحتاج تتسجل يدوي بعد التصحيح):"]);
  });

  it("replaces a list panel by the Access panel when an Access file is chosen next", async () => {
    const report: AccessReport = {
      ...{ shop: "محل السلام", start: "2023-01-01", customers: 3, suppliers: 2, items: 5, services: 1 },
      ...{ sales: 4, purchases: 2, returns: 1, receipts: 2, payments: 1, allocations: 3 },
      ...{ opening_items: 4, opening_value: 123450, opening_error: "رصيد أول المدة مش متزن", posted: 9 },
      ...{ sales_total: 100000, purchases_total: 50000, receipts_total: 30000, payments_total: 20000 },
      ...{ failed: [], skipped: [], warnings: ["فاتورة 7 من غير تاريخ"] },
    };
    await start(
      { import_list_preview: () => customers(2), import_access_preview: () => report },
      (u) =>
        u.url === "/ipc/import_access_open"
          ? { shop: "محل السلام", customers: 3, suppliers: 2, items: 5, sales: 4, purchases: 2, payments: 3, allocations: 3 }
          : { kind: "csv", sheets: [] },
    );
    await choose("list.csv");
    expect($(".import-list")).not.toBeNull();
    await choose("Shop.ACCDB");
    expect(uploads[1].url).toBe("/ipc/import_access_open");
    expect($(".import-list")).toBeNull();
    expect($(".access-title")!.textContent).toBe("ملف برنامج المحل القديم («محل السلام»).");
    click(byText(m!.container, "button", "معاينة"));
    await settle();
    const stock = [...m!.container.querySelectorAll(".pair")].find((p) => p.textContent!.startsWith("رصيد المخزون الافتتاحي"))!;
    expect(stock.querySelector(".pair-value")!.className).toBe("pair-value error");
    expect(stock.querySelector(".pair-value")!.textContent).toBe("رصيد أول المدة مش متزن");
    expect(($(".apply-btn") as HTMLButtonElement).disabled).toBe(true);
    expect(texts(".warnings li")).toEqual(["فاتورة 7 من غير تاريخ"]);
  });
});

describe("the report lines", () => {
  it("word the ERP report, its opening and its refusals", () => {
    expect(erpPairs(erpReport()).map((p) => [p.label, p.value, p.tone])).toEqual([
      ["الشركة", "شركة النور", null],
      ["بداية التشغيل", "2024-01-01", null],
      ["الحسابات / العملاء / الموردين / الأصناف", "40 / 2 / 1 / 2", null],
      ["الأرصدة الافتتاحية", "✓ متزنة ومطابقة", "ok"],
      ["المستندات المتسجلة", "15", "ok"],
      ["الأصول الثابتة / قيود الإهلاك الشهرية", "1 / 1", null],
      ["المستندات المرفوضة", "0", "ok"],
    ]);
    const refused = erpPairs(erpReport({ opening_error: "غير متزنة", failed: ["a", "b"] }));
    expect(refused[3]).toEqual({ label: "الأرصدة الافتتاحية", value: "غير متزنة", tone: "error" });
    expect(refused[6]).toEqual({ label: "المستندات المرفوضة", value: "2", tone: "error" });
  });

  it("word the Access report with its amounts and the stock opening's date", () => {
    const r = accessPairs({
      ...{ shop: "", start: "2023-07-01", customers: 3, suppliers: 2, items: 5, services: 1, sales: 4, purchases: 2 },
      ...{ returns: 1, receipts: 2, payments: 1, allocations: 3, opening_items: 4, opening_value: -123450, opening_error: null },
      ...{ posted: 9, sales_total: 100005, purchases_total: 0, receipts_total: 30000, payments_total: 20000 },
      ...{ failed: [], skipped: [], warnings: [] },
    });
    expect(r.map((p) => p.value)).toEqual([
      "3 / 2 / 5 (1)",
      "4 — 1,000.05",
      "2 — 0.00",
      "1",
      "2 — 300.00",
      "1 — 200.00",
      "3",
      "4 صنف — -1,234.50 بتاريخ 01/07/2023",
      "9",
      "0",
    ]);
  });
});

describe("the upload and leaving the screen", () => {
  it("shows the bytes sent as the engine reports them, and the file's size while it does not", async () => {
    let release: (() => void) | null = null;
    let report: Progress | null = null;
    await start({}, (_u, progress) => {
      report = progress;
      return new Promise((r) => (release = () => r({ kind: "csv", sheets: [] })));
    });
    const big = 3 * 1024 * 1024;
    await choose("big.csv", Array.from({ length: big }, () => 65));
    expect($(".busy-text")!.textContent).toBe("جاري رفع الملف… (3.0 ميجا)");
    expect(($("input[type=file]") as HTMLInputElement).disabled).toBe(true);
    act(() => report!(1.5 * 1024 * 1024, big));
    expect($(".busy-text")!.textContent).toBe("جاري رفع الملف… 1.5 ميجا من 3.0 ميجا");
    expect($(".busy-track")!.getAttribute("aria-valuenow")).toBe("50");
    act(() => report!(big, big));
    expect($(".busy-text")!.textContent).toBe("جاري قراءة الملف…");
    release!();
    await settle();
    expect($(".busy-bar")).toBeNull();
    expect(($("input[type=file]") as HTMLInputElement).disabled).toBe(false);
  });

  it("sends both close commands on leaving, and again after an upload still on its way", async () => {
    let release: (() => void) | null = null;
    await start({}, () => new Promise((r) => (release = () => r({ kind: "csv", sheets: [] }))));
    await choose("list.csv");
    m!.unmount();
    m = null;
    await settle();
    expect(cmds()).toEqual(["import_close", "import_access_close"]);
    release!();
    await settle();
    expect(cmds()).toEqual(["import_close", "import_access_close", "import_close", "import_access_close"]);
  });
});
