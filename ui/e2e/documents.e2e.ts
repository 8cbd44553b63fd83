// The document screens in the real window: the trade form, the voucher,
// stock-count and journal forms, the document view with voiding and
// allocation, and the long list.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { choose, fill, fillFromInvoice, pick, totals } from "./forms";
import { join } from "node:path";
import { item, must, party, postTrade, tradeLine } from "./book";
import { Key, printedText, Program, waitFor } from "./harness";
import { leftToRight, openReturnForm, shot } from "./screens";

let p: Program;
const ids: Record<string, number> = {};

interface DocGet {
  doc: { number: number; lines: { doc_discount: number; amount: number }[]; total: number };
  status: { status: string; returned: number } | null;
  entry: { account_code: string; party_name: string | null; debit: number; credit: number }[];
  unallocated: number | null;
}
const docGet = (id: number) => must<DocGet>(p, "doc_get", { id });

// The document the view shows, once it has loaded.
async function viewed(): Promise<{ id: number; title: string }> {
  const title = await waitFor("the document view", () => p.text(".doc-view .doc-title"));
  const id = await p.js<number>("return window.__lastDoc ?? 0");
  return { id, title: title! };
}

let pdf: string;

beforeAll(async () => {
  p = new Program();
  pdf = join(p.dir, "print.pdf");
  p.env.VARLO_PRINT_TO = pdf;
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  ids.ahmed = await party(p, "customer", "أحمد علي");
  ids.mona = await party(p, "customer", "منى حسن");
  ids.nile = await party(p, "supplier", "شركة النيل");
  ids.pen = await item(p, "قلم", 1000);
  ids.notebook = await item(p, "كشكول", 2000);
  ids.eraser = await item(p, "ممحاة", 250);
  ids.delivery = await item(p, "توصيل", 5000, { is_service: true });
  await postTrade(p, {
    kind: "purchase",
    party_id: ids.nile,
    date: "2026-01-02",
    lines: [tradeLine(ids.pen, 100000, 500), tradeLine(ids.notebook, 50000, 1200)],
  });
  // The view records which document it shows, for the checks below.
  await p.js(`
    const real = window.fetch;
    window.__calls = [];
    window.fetch = (url, init) => {
      const cmd = String(url).replace('/ipc/', '');
      const args = init && typeof init.body === 'string' ? JSON.parse(init.body) : {};
      if (cmd === 'doc_get') window.__lastDoc = args.id;
      window.__calls.push([cmd, args]);
      return real(url, init);
    };`);
});

afterAll(async () => {
  await p?.stop();
});

describe("the trade form", () => {
  it("shows a line of 2.5 × 10.00 less 10 % and the totals with VAT, posts them, and leads back to the list", async () => {
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    await p.clickText(".new-doc", "جديد");
    await waitFor("the trade form", () => p.exists(".trade-form"));
    await pick(p, ".trade-form .form-row", "أحمد");
    await pick(p, ".trade-line", "قلم");
    expect(await p.js("return document.querySelector('.line-price').value")).toBe("10.00");
    await fill(p, ".trade-line", ".line-qty", "2.5");
    await fill(p, ".trade-line", ".line-discount", "10");
    expect(await p.text(".line-amount")).toBe("22.50");
    expect(await totals(p, ".trade-totals")).toEqual({
      "إجمالي السطور": "22.50",
      "خصم الفاتورة": "",
      "الصافي قبل الضريبة": "22.50",
      "ضريبة القيمة المضافة 14%": "3.15",
      الإجمالي: "25.65",
    });
    await p.chord(Key.CONTROL, "s");
    const { id, title } = await viewed();
    const posted = await docGet(id);
    expect(title).toBe("فاتورة بيع رقم " + posted.doc.number);
    expect(await totals(p, ".doc-totals")).toEqual({
      "الإجمالي قبل الضريبة": "22.50",
      "ضريبة القيمة المضافة": "3.15",
      الإجمالي: "25.65",
      مسدد: "0.00",
      المتبقي: "25.65",
    });
    // Ctrl+P prints the document, without its buttons.
    await p.chord(Key.CONTROL, "p");
    const paper = await printedText(pdf);
    expect(paper).toContain("25.65");
    expect(paper).toContain("Varlo");
    expect(paper).not.toContain("Ctrl+P");
    await p.clickText(".doc-view button", "رجوع");
    await waitFor("the first row", async () => (await p.text('.grid-row[data-index="0"] .doc-number')) === String(posted.doc.number));
  });
});

describe("a sale refused by the period lock", () => {
  it("shows the back end's refusal beside the save button, its date read left to right", async () => {
    // Before every document of this book, so the lock refuses only this sale.
    await must(p, "lock_period", { until: "2025-12-31" });
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the trade form", () => p.exists(".trade-form"));
    await pick(p, ".trade-form .form-row", "أحمد");
    await pick(p, ".trade-line", "قلم");
    await fill(p, ".trade-form", "input.date", "31/12/2025");
    await p.chord(Key.CONTROL, "s");
    const refusal = await waitFor("the refusal", () => p.text(".trade-form .save-error"));
    expect(refusal).toBe("الفترة مقفولة لحد 2025-12-31. التصحيح يكون بحركة بتاريخ بعده.");
    expect(await p.js("return [...document.querySelectorAll('.trade-form .save-error bdi')].map((b) => [b.dir, b.textContent])")).toEqual([
      ["ltr", "2025-12-31"],
    ]);
    expect(await leftToRight(p, ".trade-form .save-error", ["2025", "12", "31"])).toBe(true);
    expect(
      await p.js(`const r = document.querySelector('.trade-form .save-error').getBoundingClientRect();
                  return r.top >= 0 && r.bottom <= innerHeight;`),
    ).toBe(true);
    await shot(p, "sale-period-locked");
    await p.press(Key.F2);
    await p.clickText(".leave-dialog button", "أيوه، سيبها");
    await waitFor("the sales list", () => p.exists(".doc-list"));
  });
});

describe("the document discount", () => {
  it("shows its split over three lines of 100.00 and posts the same shares", async () => {
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the trade form", () => p.exists(".trade-form"));
    await pick(p, ".trade-form .form-row", "منى");
    const lines = () => p.d.findElements({ css: ".trade-line" });
    await pick(p, (await lines())[0], "قلم");
    await fill(p, (await lines())[0], ".line-qty", "10");
    await p.clickText(".add-line", "سطر");
    await pick(p, (await lines())[1], "كشكول");
    await fill(p, (await lines())[1], ".line-qty", "5");
    await p.press(Key.INSERT);
    await waitFor("a third line", async () => (await lines()).length === 3);
    // The new line's item field has the focus and its matches cover the link.
    await p.press(Key.ESCAPE);
    await p.clickText(".trade-line .free-text", "بند بوصف حر");
    await fill(p, (await lines())[2], ".line-desc", "تغليف هدايا");
    await fill(p, (await lines())[2], ".line-price", "100");
    await fill(p, ".trade-totals", ".doc-discount", "100");
    expect(await p.texts(".line-amount")).toEqual(["100.00", "100.00", "100.00"]);
    expect(await p.texts(".line-share")).toEqual(["-33.34", "-33.33", "-33.33"]);
    expect(await totals(p, ".trade-totals")).toEqual({
      "إجمالي السطور": "300.00",
      "خصم الفاتورة": "100",
      "الصافي قبل الضريبة": "200.00",
      "ضريبة القيمة المضافة 14%": "27.99",
      الإجمالي: "227.99",
    });
    await shot(p, "sale-discount");
    await p.clickText(".trade-form .save", "حفظ");
    const { id } = await viewed();
    const posted = await docGet(id);
    expect(posted.doc.lines.map((l) => l.doc_discount)).toEqual([3334, 3333, 3333]);
    expect(posted.doc.total).toBe(22799);
    expect(await totals(p, ".doc-totals")).toMatchObject({ "إجمالي السطور": "300.00", "خصم الفاتورة": "100.00", الإجمالي: "227.99" });
    // The view's lines show each line after its own discount, before the document's.
    expect(await p.texts(".doc-lines td:last-child")).toEqual(["100.00", "100.00", "100.00"]);
  });
});

describe("a return filled from its invoice", () => {
  it("takes over only what is still returnable with the invoice's discount in proportion, and the invoice shows it", async () => {
    const invoice = await postTrade(p, {
      kind: "sale",
      party_id: ids.mona,
      date: "2026-02-10",
      discount: 1000,
      lines: [tradeLine(ids.pen, 4000, 1000), tradeLine(ids.notebook, 2000, 2000)],
    });
    const first = await postTrade(p, {
      kind: "sale_return",
      party_id: ids.mona,
      ref_doc_id: invoice.id,
      date: "2026-02-11",
      discount: 250,
      lines: [tradeLine(ids.pen, 2000, 1000)],
    });
    await openReturnForm(p);
    const values = await fillFromInvoice(p, invoice.number, "منى حسن");
    expect(values).toEqual([
      ["قلم", "2", "10.00", ""],
      ["كشكول", "2", "20.00", ""],
    ]);
    expect(await p.js("return document.querySelector('.trade-form .form-row .picker input').value")).toBe("منى حسن");
    expect(await p.text(".return-note")).toContain("السطور اتملت من الفاتورة رقم " + invoice.number);
    // 10.00 × 60.00 ÷ 80.00
    expect(await totals(p, ".trade-totals")).toMatchObject({ "إجمالي السطور": "60.00", "خصم الفاتورة": "7.50", "الصافي قبل الضريبة": "52.50" });
    await p.chord(Key.CONTROL, "s");
    const { id } = await viewed();
    const ret = await docGet(id);
    const firstTotal = (await docGet(first.id)).doc.total;
    const status = (await docGet(invoice.id)).status!;
    expect(status.returned).toBe(firstTotal + ret.doc.total);
    await p.clickText(".doc-meta button", "الفاتورة الأصلية");
    await waitFor("the invoice", async () => (await p.text(".doc-title")) === "فاتورة بيع رقم " + invoice.number);
    expect((await totals(p, ".doc-totals")).مرتجعات).toBe(((firstTotal + ret.doc.total) / 100).toFixed(2));
  });
});

describe("allocating a receipt", () => {
  it("prefills the open invoices oldest first, refuses more than the receipt, and allocates the prefill", async () => {
    const sami = await party(p, "customer", "سامي فؤاد");
    // 600.00 and 700.00 with VAT.
    const a = await postTrade(p, { kind: "sale", party_id: sami, date: "2026-03-01", lines: [tradeLine(null, 1000, 52632, "طقم مكتب")] });
    await postTrade(p, {
      kind: "sale",
      party_id: sami,
      date: "2026-03-05",
      lines: [tradeLine(null, 1000, 52632, "طقم مكتب"), tradeLine(null, 1000, 8772, "تركيب")],
    });
    await p.press(Key.F4);
    await waitFor("the receipts list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the voucher form", () => p.exists(".voucher-form"));
    await pick(p, ".voucher-form", "سامي");
    await waitFor("the balance", async () => (await p.text(".party-balance")) === "الرصيد الحالي: 1,300.00");
    await fill(p, ".voucher-form", ".amount", "1000");
    await p.chord(Key.CONTROL, "s");
    const receipt = await viewed();
    await waitFor("the prefill", async () => (await p.js<string[]>("return [...document.querySelectorAll('.alloc-amount')].map((i) => i.value)")).join() === "600.00,400.00");
    const inputs = await p.d.findElements({ css: ".alloc-amount" });
    await inputs[1].clear();
    await inputs[1].sendKeys("450");
    expect(await p.text(".allocation-panel .toolbar .error")).toBe("المجموع أكبر من المتبقي من السند");
    expect(await p.js("return document.querySelector('.alloc-save').disabled")).toBe(true);
    await inputs[1].clear();
    await inputs[1].sendKeys("400");
    expect(await p.text(".alloc-save")).toBe("حفظ التوزيع (1,000.00)");
    await p.clickText(".alloc-save", "حفظ التوزيع");
    await waitFor("the allocated receipt", async () => !(await p.exists(".allocation-panel")));
    const shown = await totals(p, ".doc-totals");
    // Allocated whole, the receipt still says that nothing of it is left.
    expect(shown).toEqual({ الإجمالي: "1,000.00", "موزع على فواتير": "1,000.00", "مش موزع": "0.00" });
    expect((await docGet(receipt.id)).unallocated).toBe(0);
    expect(await p.texts(".allocation-line")).toHaveLength(2);
    await p.clickText(".allocation-line button", "فاتورة " + a.number);
    await waitFor("the paid invoice", async () => (await p.text(".doc-title")) === "فاتورة بيع رقم " + a.number);
    expect(await p.text(".doc-head .tag")).toBe("مدفوعة");
    expect(await totals(p, ".doc-totals")).toMatchObject({ مسدد: "600.00", المتبقي: "0.00" });
    await shot(p, "doc-view");
  });
});

describe("the voucher form", () => {
  // Each type as the form offers it: what is chosen on the form, and the
  // journal lines the books then hold (account code, debit, credit, party).
  const BANK = "1102 — البنك";
  const CASES: {
    type: string;
    dir: "receipt" | "payment";
    party?: string;
    counter?: string;
    cash?: string;
    entry: [string, number, number, string | null][];
  }[] = [
    { type: "قبض من عميل", dir: "receipt", party: "أحمد", cash: BANK, entry: [["1102", 12345, 0, null], ["1201", 0, 12345, "أحمد علي"]] },
    { type: "إيراد آخر", dir: "receipt", counter: "4201", cash: BANK, entry: [["1102", 12345, 0, null], ["4201", 0, 12345, null]] },
    { type: "إيداع شريك", dir: "receipt", cash: BANK, entry: [["1102", 12345, 0, null], ["3301", 0, 12345, null]] },
    { type: "استلام قرض", dir: "receipt", cash: BANK, entry: [["1102", 12345, 0, null], ["2201", 0, 12345, null]] },
    { type: "خصم مسموح به (عميل)", dir: "receipt", party: "أحمد", entry: [["5305", 12345, 0, null], ["1201", 0, 12345, "أحمد علي"]] },
    { type: "دين معدوم (عميل)", dir: "receipt", party: "أحمد", entry: [["5306", 12345, 0, null], ["1201", 0, 12345, "أحمد علي"]] },
    { type: "دفع لمورد", dir: "payment", party: "النيل", cash: BANK, entry: [["2101", 12345, 0, "شركة النيل"], ["1102", 0, 12345, null]] },
    { type: "مصروف", dir: "payment", counter: "5202", cash: BANK, entry: [["5202", 12345, 0, null], ["1102", 0, 12345, null]] },
    { type: "سحب شريك", dir: "payment", cash: BANK, entry: [["3301", 12345, 0, null], ["1102", 0, 12345, null]] },
    { type: "سداد قرض", dir: "payment", cash: BANK, entry: [["2201", 12345, 0, null], ["1102", 0, 12345, null]] },
    { type: "شراء أصل ثابت", dir: "payment", cash: BANK, entry: [["1501", 12345, 0, null], ["1102", 0, 12345, null]] },
    { type: "تحويل بين حسابات نقدية", dir: "payment", cash: BANK, counter: "1101", entry: [["1101", 12345, 0, null], ["1102", 0, 12345, null]] },
    { type: "خصم مكتسب (مورد)", dir: "payment", party: "النيل", entry: [["2101", 12345, 0, "شركة النيل"], ["4202", 0, 12345, null]] },
  ];

  it.each(CASES)("posts $type with its party, counter account and cash account", async (c) => {
    await p.press(c.dir === "receipt" ? Key.F4 : Key.F5);
    await waitFor("the list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the voucher form", () => p.exists(".voucher-form"));
    await choose(p, ".voucher-form", ".vtype", c.type);
    expect(await p.exists(".voucher-form .picker")).toBe(c.party !== undefined);
    expect(await p.exists(".voucher-form .counter-account")).toBe(c.counter !== undefined);
    expect(await p.exists(".voucher-form .cash-account")).toBe(c.cash !== undefined);
    if (c.cash) await choose(p, ".voucher-form", ".cash-account", c.cash);
    if (c.counter) await choose(p, ".voucher-form", ".counter-account", c.counter);
    if (c.party) await pick(p, ".voucher-form", c.party);
    await fill(p, ".voucher-form", ".amount", "123.45");
    await fill(p, ".voucher-form", ".note", "سند " + c.type);
    await p.chord(Key.CONTROL, "s");
    const { id, title } = await viewed();
    ids[c.type] = id;
    expect(title).toContain(" — " + c.type + " رقم ");
    const { entry } = await docGet(id);
    expect(entry.map((e) => [e.account_code, e.debit, e.credit, e.party_name])).toEqual(c.entry);
  });

  it("never offers the source as the transfer's destination, and refuses an amount it cannot read", async () => {
    await p.press(Key.F5);
    await waitFor("the list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await choose(p, ".voucher-form", ".vtype", "تحويل بين حسابات نقدية");
    await choose(p, ".voucher-form", ".cash-account", "1101");
    expect(await p.texts(".counter-account option")).toEqual(["— اختار —", "1102 — البنك"]);
    await fill(p, ".voucher-form", ".amount", "12.345");
    await p.chord(Key.CONTROL, "s");
    expect(await waitFor("the message", () => p.text(".voucher-form .save-error"))).toBe("اكتب المبلغ");
    // The refused form keeps what was typed, so leaving it asks first.
    await p.press(Key.F5);
    await p.clickText(".leave-dialog button", "أيوه، سيبها");
    await waitFor("the payments list", () => p.exists(".doc-list"));
  });
});

describe("the journal form and voiding", () => {
  it("shows the difference of an unbalanced journal, posts a balanced one, and voids it by a reversal", async () => {
    await p.menu("الحسابات", "قيود اليومية");
    await waitFor("the journals list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the journal form", () => p.exists(".journal-form"));
    await fill(p, ".journal-form", ".memo", "تسوية مصروفات الافتتاح");
    const lines = () => p.d.findElements({ css: ".journal-line" });
    await choose(p, (await lines())[0], ".line-account", "5301");
    await fill(p, (await lines())[0], ".line-debit", "100");
    await choose(p, (await lines())[1], ".line-account", "3101");
    await fill(p, (await lines())[1], ".line-credit", "99.99");
    expect(await p.text(".journal-diff")).toBe("— الفرق 0.01");
    expect(await p.texts(".journal-foot .cell-num")).toEqual(["100.00", "99.99"]);
    expect(await p.js("return document.querySelector('.journal-form .save').disabled")).toBe(true);
    await shot(p, "journal-form");
    await p.chord(Key.CONTROL, "s");
    expect(await waitFor("the message", () => p.text(".journal-form .save-error"))).toBe("القيد مش متزن");

    await fill(p, (await lines())[1], ".line-credit", "100");
    expect(await p.exists(".journal-diff")).toBe(false);
    await p.clickText(".journal-form .save", "حفظ");
    const journal = await viewed();
    expect(journal.title).toMatch(/^قيد يومية رقم \d+$/);
    expect(await p.texts(".doc-card .entry-table tfoot .cell-num")).toEqual(["100.00", "100.00"]);

    await p.clickText(".void-btn", "إلغاء المستند");
    await waitFor("the void box", () => p.exists(".void-box"));
    const confirm = () => p.js<boolean>("return [...document.querySelectorAll('.void-box button')].find((b) => b.textContent === 'تأكيد الإلغاء').disabled");
    expect(await confirm()).toBe(true);
    await p.d.findElement({ css: ".void-reason" }).sendKeys("   ");
    expect(await confirm()).toBe(true);
    await p.d.findElement({ css: ".void-reason" }).sendKeys("قيد مكرر", Key.ENTER);
    const reversal = await waitFor("the reversal", async () => {
      const t = await p.text(".doc-title");
      return t && t.startsWith("قيد يومية — قيد إلغاء رقم ") ? t : null;
    });
    expect(reversal).toBeTruthy();
    expect(await p.exists(".void-btn")).toBe(false);
    await p.clickText(".doc-meta button", "المستند الملغي");
    await waitFor("the voided journal", async () => (await p.text(".doc-title")) === journal.title);
    expect(await p.text(".doc-head .tag")).toBe("ملغي");
    expect(await p.exists(".void-btn")).toBe(false);
    await p.clickText(".doc-meta button", "قيد الإلغاء");
    await waitFor("the reversal again", async () => (await p.text(".doc-title")) === reversal);
    // Views never stack: back leads to the list the first one was opened from.
    await p.press(Key.ESCAPE);
    await waitFor("the journals list", async () => (await p.text(".doc-list .screen-title")) === "قيد يومية");
  });
});

describe("the stock count", () => {
  it("posts a shortage at average cost and a surplus at the unit cost asked only where the balance is zero", async () => {
    await p.menu("المخزون", "تسويات الجرد");
    await waitFor("the counts list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the count form", () => p.exists(".adjustment-form"));
    await fill(p, ".adjustment-form", ".reason", "جرد آخر السنة");
    const lines = () => p.d.findElements({ css: ".count-line" });
    await pick(p, (await lines())[0], "كشكول");
    await fill(p, (await lines())[0], ".count-qty", "\u22122");
    await p.clickText(".add-line", "صنف");
    await pick(p, (await lines())[1], "ممحاة");
    await fill(p, (await lines())[1], ".count-qty", "3");
    const state = await p.js<[string, string, boolean][]>(
      "return [...document.querySelectorAll('.count-line')].map((r) => [r.querySelector('.count-balance').textContent, r.querySelector('.count-average').textContent, r.querySelector('.count-cost').disabled])",
    );
    expect(state[0][1]).toBe("12.00");
    expect(state[0][2]).toBe(true);
    expect(state[1]).toEqual(["0", "", false]);
    await p.chord(Key.CONTROL, "s");
    expect(await waitFor("the refusal", () => p.text(".adjustment-form .save-error"))).toBe('"ممحاة" رصيده صفر، فلازم تكتب تكلفة الوحدة للزيادة');
    await fill(p, (await lines())[1], ".count-cost", "2.50");
    await p.chord(Key.CONTROL, "s");
    const { id, title } = await viewed();
    expect(title).toMatch(/^تسوية مخزون رقم \d+$/);
    expect(await p.js("return [...document.querySelectorAll('.doc-lines tbody tr')].map((r) => [...r.children].map((c) => c.textContent))")).toEqual([
      ["كشكول", "-2", "-24.00"],
      ["ممحاة", "3", "7.50"],
    ]);
    const { entry } = await docGet(id);
    expect(entry.map((e) => [e.account_code, e.debit, e.credit]).sort()).toEqual(
      [
        ["5102", 2400, 0],
        ["1301", 0, 2400],
        ["1301", 750, 0],
        ["4203", 0, 750],
      ].sort(),
    );
  });
});

describe("the long list", () => {
  it("scrolls 2,500 sales to the end and back holding at most twenty pages, one request per page in flight, and finds one by number", async () => {
    await p.d.manage().setTimeouts({ script: 120_000 });
    const made = await p.d.executeAsyncScript<number>(`
      const done = arguments[arguments.length - 1];
      (async () => {
        for (let i = 0; i < 2500; i++) {
          const doc = { kind: 'sale', date: '2026-04-01', party_id: null, payment: 'cash', cash_account_id: null, ref_doc_id: null,
            note: '', discount: 0, lines: [{ item_id: null, account_id: null, description: 'بيع', qty_milli: 1000, price: 100 + i, discount_bp: 0 }] };
          const r = await fetch('/ipc/trade_post', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ doc }) });
          if (!r.ok) return done(-i);
        }
        done(2500);
      })();`);
    expect(made).toBe(2500);
    const total = (await must<{ total: number }>(p, "docs_list", { kind: "sale", search: "", offset: 0, limit: 1 })).total;

    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list .grid-row[data-index='0'] .doc-number"));
    expect(await p.text(".doc-list .count-pill")).toBe(total.toLocaleString("en-US"));
    // Every docs_list the list sends from now on, the most asked for one page at
    // once, and the most pages the list held.
    await p.js(`
      const real = window.fetch;
      const seen = (window.__list = { calls: [], inFlight: {}, twice: 0, held: 0 });
      window.fetch = async (url, init) => {
        if (!String(url).endsWith('/docs_list')) return real(url, init);
        const a = JSON.parse(init.body);
        const key = a.search + '@' + a.offset;
        seen.calls.push(a.offset);
        if (seen.inFlight[key]) seen.twice++;
        seen.inFlight[key] = true;
        try { return await real(url, init); } finally { delete seen.inFlight[key]; }
      };
      const grid = document.querySelector('.doc-list .grid');
      new MutationObserver(() => { seen.held = Math.max(seen.held, Number(grid.dataset.pages)); })
        .observe(grid, { attributes: true, attributeFilter: ['data-pages'] });`);
    const loaded = () =>
      p.js<boolean>("return ![...document.querySelectorAll('.grid-body .grid-row')].some((r) => r.textContent === '…')");
    const scrollTo = async (top: number) => {
      await p.js("document.querySelector('.grid-body').scrollTop = arguments[0];", top);
      await waitFor("the rows in view", loaded);
    };
    const height = await p.js<number>("return document.querySelector('.grid-body').scrollHeight");
    for (let top = 0; top <= height; top += 1600) await scrollTo(top);
    await scrollTo(height);
    const last = await p.js<string>("const rows = [...document.querySelectorAll('.grid-body .grid-row')]; return rows[rows.length - 1].querySelector('.doc-number').textContent");
    expect(last).toBe("1");
    const pages = Math.ceil(total / 100);
    let seen = await p.js<{ calls: number[]; twice: number; held: number }>("return window.__list");
    expect([...seen.calls].sort((a, b) => a - b)).toEqual(Array.from({ length: pages - 1 }, (_, n) => (n + 1) * 100));
    expect(seen.held).toBe(20);

    await scrollTo(0);
    seen = await p.js("return window.__list");
    expect(seen.calls.slice(pages - 1)).toContain(0);
    expect(seen.twice).toBe(0);
    expect(seen.held).toBe(20);

    await p.type(".doc-list .search input", "1234");
    await waitFor("the one match", async () => (await p.text(".doc-list .count-pill")) === "1");
    expect(await p.texts(".grid-body .grid-row .doc-number")).toEqual(["1234"]);
    await p.press(Key.ENTER);
    await waitFor("its view", async () => (await p.text(".doc-title")) === "فاتورة بيع رقم 1234");
  });
});

describe("what each role sees", () => {
  async function openByNumber(listKey: string, number: number) {
    await p.press(listKey);
    await waitFor("the list", () => p.exists(".doc-list .search input"));
    await p.type(".doc-list .search input", String(number));
    await waitFor("the match", async () => (await p.texts(".grid-body .grid-row .doc-number")).join() === String(number));
    await p.press(Key.ENTER);
    await waitFor("the view", () => p.exists(".doc-view .doc-title"));
  }

  async function signIn(name: string) {
    await waitFor("the login screen", () => p.exists(".login-card"));
    await p.type('input[name="name"]', name);
    await p.type('input[name="password"]', "secret1");
    await p.d.findElement({ css: 'input[name="password"]' }).sendKeys(Key.ENTER);
    await waitFor("the frame", () => p.exists(".app"));
  }

  it("keeps the void button and the allocation panel from a cashier, and the forms from a viewer", async () => {
    const discount = await docGet(ids["خصم مسموح به (عميل)"]);
    expect(discount.unallocated).toBeGreaterThan(0);
    await openByNumber(Key.F4, discount.doc.number);
    await waitFor("the allocation panel", () => p.exists(".allocation-panel"));
    expect(await p.exists(".void-btn")).toBe(true);

    await must(p, "user_create", { name: "سارة", password: "secret1", role: "admin" });
    await must(p, "user_create", { name: "منير", password: "secret1", role: "cashier" });
    await must(p, "user_create", { name: "هالة", password: "secret1", role: "viewer" });
    await must(p, "logout");
    await p.js("location.reload();");
    await signIn("منير");
    await openByNumber(Key.F4, discount.doc.number);
    await waitFor("the document", async () => (await totals(p, ".doc-totals"))["مش موزع"] !== undefined);
    expect(await p.exists(".allocation-panel")).toBe(false);
    expect(await p.exists(".void-btn")).toBe(false);
    await openByNumber(Key.F2, 1234);
    expect(await p.exists(".void-btn")).toBe(false);
    await p.press(Key.ESCAPE);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    expect(await p.exists(".new-doc")).toBe(true);

    await p.d.findElement({ css: ".logout-btn" }).click();
    await signIn("هالة");
    for (const key of [Key.F2, Key.F4]) {
      await p.press(key);
      await waitFor("the list", () => p.exists(".doc-list .grid-row[data-index='0'] .doc-number"));
      expect(await p.exists(".new-doc")).toBe(false);
      await p.press(Key.INSERT);
      expect(await p.exists(".doc-list")).toBe(true);
    }
    await openByNumber(Key.F2, 1234);
    expect(await p.exists(".void-btn")).toBe(false);
  });
});
