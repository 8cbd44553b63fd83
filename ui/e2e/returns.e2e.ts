// Returning the rest of an invoice in the real window: the return form takes
// over what is left after an earlier return, shows what the books will hold,
// posts it, and the invoice is then returned whole.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { item, must, party, postTrade, tradeLine } from "./book";
import { fillFromInvoice, pick, totals } from "./forms";
import { Key, Program, waitFor } from "./harness";
import { openReturnForm, shot } from "./screens";

let p: Program;

interface DocsPage {
  rows: { id: number; number: number }[];
}
interface DocGet {
  doc: { total: number; vat: number; discount: number };
  status: { status: string; returned: number; outstanding: number } | null;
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
    const customer = await party(p, "customer", "هالة سمير");
    const supplier = await party(p, "supplier", "مخازن الشرق");
    const pen = await item(p, "قلم جاف", 1000);
    const notebook = await item(p, "كراسة", 2000);
    await postTrade(p, { kind: "purchase", party_id: supplier, date: "2026-01-02", lines: [tradeLine(pen, 10000, 400), tradeLine(notebook, 10000, 900)] });
    // 40.00 less 1.00, with VAT of 5.46: 44.46. A first return of one pen
    // carries 0.25 of the discount and 1.37 of VAT: 11.12, so 33.34 is left.
    // Priced afresh, the rest would carry 0.75 and 4.10 and come to 33.35.
    const invoice = await postTrade(p, {
      kind: "sale",
      party_id: customer,
      date: "2026-02-10",
      discount: 100,
      lines: [tradeLine(pen, 2000, 1000), tradeLine(notebook, 1000, 2000)],
    });
    const first = await postTrade(p, {
      kind: "sale_return",
      party_id: customer,
      ref_doc_id: invoice.id,
      date: "2026-02-11",
      discount: 25,
      lines: [tradeLine(pen, 1000, 1000)],
    });
    expect((await must<DocGet>(p, "doc_get", { id: first.id })).doc.total).toBe(1112);

    await openReturnForm(p);
    const values = await fillFromInvoice(p, invoice.number, "هالة سمير");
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
    await shot(p, "return-rest");
    await p.chord(Key.CONTROL, "s");
    await waitFor("the posted return", async () => (await p.text(".doc-view .doc-title"))?.startsWith("مرتجع بيع رقم "));

    const page = await must<DocsPage>(p, "docs_list", { kind: "sale_return", search: "", offset: 0, limit: 1 });
    const rest = await must<DocGet>(p, "doc_get", { id: page.rows[0].id });
    expect(rest.doc).toMatchObject({ total: 3334, vat: 409, discount: 75 });
    const status = (await must<DocGet>(p, "doc_get", { id: invoice.id })).status!;
    expect(status).toMatchObject({ status: "paid", returned: 4446, outstanding: 0 });

    // Nothing is left to return.
    await openReturnForm(p);
    await pick(p, ".source-picker", String(invoice.number), "هالة سمير");
    await waitFor("the return message", async () => (await p.text(".return-message")) === "الفاتورة دي اترجعت كلها");
  });
});
