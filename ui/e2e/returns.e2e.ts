// Returning the rest of an invoice in the real window: the return form takes
// over what is left after an earlier return, shows what the books will hold,
// posts it, and the invoice is then returned whole.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { join } from "node:path";
import { pick, totals } from "./forms";
import { Key, Program, waitFor } from "./harness";

let p: Program;

async function ok<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const r = await p.call(cmd, args);
  if (r.err !== undefined) throw new Error(`${cmd}: ${r.err}`);
  return r.ok as T;
}

const item = (name: string, sale_price: number) =>
  ok<number>("item_save", { id: null, item: { name, unit: "قطعة", sale_price, reorder_milli: 0, is_service: false } });
const line = (item_id: number, qty_milli: number, price: number) => ({ item_id, account_id: null, description: "", qty_milli, price, discount_bp: 0 });
const postTrade = (doc: Record<string, unknown>) =>
  ok<{ id: number; number: number }>("trade_post", {
    doc: { payment: "credit", cash_account_id: null, ref_doc_id: null, note: "", discount: 0, ...doc },
  });

interface DocsPage {
  rows: { id: number; number: number }[];
}
interface DocGet {
  doc: { total: number; vat: number; discount: number };
  status: { status: string; returned: number; outstanding: number } | null;
}

async function openReturnForm() {
  await p.menu("المبيعات", "مرتجعات البيع");
  await waitFor("the returns list", async () => (await p.text(".doc-list .screen-title")) === "مرتجع بيع");
  await p.press(Key.INSERT);
  await waitFor("the return form", () => p.exists(".trade-form"));
}

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
});

afterAll(async () => {
  await p?.stop();
});

describe("the rest of an invoice", () => {
  it("is returned at what is left of it, posts, and leaves the invoice returned whole", async () => {
    const customer = await ok<number>("party_save", {
      kind: "customer",
      id: null,
      party: { name: "هالة سمير", phone: null, address: null, credit_limit: 0 },
    });
    const supplier = await ok<number>("party_save", {
      kind: "supplier",
      id: null,
      party: { name: "مخازن الشرق", phone: null, address: null, credit_limit: 0 },
    });
    const pen = await item("قلم جاف", 1000);
    const notebook = await item("كراسة", 2000);
    await postTrade({ kind: "purchase", party_id: supplier, date: "2026-01-02", lines: [line(pen, 10000, 400), line(notebook, 10000, 900)] });
    // 40.00 less 1.00, with VAT of 5.46: 44.46. A first return of one pen
    // carries 0.25 of the discount and 1.37 of VAT: 11.12, so 33.34 is left.
    // Priced afresh, the rest would carry 0.75 and 4.10 and come to 33.35.
    const invoice = await postTrade({
      kind: "sale",
      party_id: customer,
      date: "2026-02-10",
      discount: 100,
      lines: [line(pen, 2000, 1000), line(notebook, 1000, 2000)],
    });
    const first = await postTrade({
      kind: "sale_return",
      party_id: customer,
      ref_doc_id: invoice.id,
      date: "2026-02-11",
      discount: 25,
      lines: [line(pen, 1000, 1000)],
    });
    expect((await ok<DocGet>("doc_get", { id: first.id })).doc.total).toBe(1112);

    await openReturnForm();
    await pick(p, ".source-picker", String(invoice.number), "هالة سمير");
    await waitFor("the invoice's lines", async () => (await p.texts(".line-amount")).length === 2);
    const values = await p.js<string[][]>(
      "return [...document.querySelectorAll('.trade-line')].map((r) => [...r.querySelectorAll('input')].map((i) => i.value))",
    );
    expect(values).toEqual([
      ["قلم جاف", "1", "10.00", ""],
      ["كراسة", "1", "20.00", ""],
    ]);
    expect(await totals(p, ".trade-totals")).toEqual({
      "إجمالي السطور": "30.00",
      "خصم الفاتورة": "0.75",
      "الصافي قبل الضريبة": "29.25",
      "ضريبة القيمة المضافة 14%": "4.09",
      الإجمالي: "33.34",
    });
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "return-rest.png"));
    await p.chord(Key.CONTROL, "s");
    await waitFor("the posted return", async () => (await p.text(".doc-view .doc-title"))?.startsWith("مرتجع بيع رقم "));

    const page = await ok<DocsPage>("docs_list", { kind: "sale_return", search: "", offset: 0, limit: 1 });
    const rest = await ok<DocGet>("doc_get", { id: page.rows[0].id });
    expect(rest.doc).toMatchObject({ total: 3334, vat: 409, discount: 75 });
    const status = (await ok<DocGet>("doc_get", { id: invoice.id })).status!;
    expect(status).toMatchObject({ status: "paid", returned: 4446, outstanding: 0 });

    // Nothing is left to return.
    await openReturnForm();
    await pick(p, ".source-picker", String(invoice.number), "هالة سمير");
    await waitFor("the return message", async () => (await p.text(".return-message")) === "الفاتورة دي اترجعت كلها");
  });
});
