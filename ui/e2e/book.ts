// A small company's books posted through the program's own commands, for the
// screens that show statements: opening balances, credit and cash purchases
// and sales with discounts and VAT, a return, a receipt allocated to its
// invoice, an expense, a supplier payment, a stock count, a manual journal,
// a sale in the second month and a cash sale voided in the month after.
import type { Program } from "./harness";

export interface Book {
  customer: number;
  customer2: number;
  supplier: number;
  supplier2: number;
  item: number;
  item2: number;
  service: number;
  creditSale: { id: number; number: number };
  laterSale: { id: number; number: number };
}

export async function must<T>(p: Program, cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const r = await p.call(cmd, args);
  if (r.err !== undefined) throw new Error(`${cmd}: ${r.err}`);
  return r.ok as T;
}

export async function accountIds(p: Program): Promise<Record<string, number>> {
  const list = await must<{ id: number; code: string }[]>(p, "accounts");
  return Object.fromEntries(list.map((a) => [a.code, a.id]));
}

// A customer or supplier with neither phone nor address.
export function party(p: Program, kind: "customer" | "supplier", name: string, credit_limit = 0): Promise<number> {
  return must<number>(p, "party_save", { kind, id: null, party: { name, phone: null, address: null, credit_limit } });
}

// An item sold by the piece, kept in stock and never reordered unless told otherwise.
export function item(
  p: Program,
  name: string,
  sale_price = 0,
  { unit = "قطعة", reorder_milli = 0, is_service = false }: { unit?: string; reorder_milli?: number; is_service?: boolean } = {},
): Promise<number> {
  return must<number>(p, "item_save", { id: null, item: { name, unit, sale_price, reorder_milli, is_service } });
}

// A line of a trade document at its full price, of an item or, with no
// item, of a description.
export const tradeLine = (item_id: number | null, qty_milli: number, price: number, description = "") => ({
  item_id,
  account_id: null,
  description,
  qty_milli,
  price,
  discount_bp: 0,
});

// A trade document on credit, with no party, note or discount unless given.
export function postTrade(p: Program, doc: Record<string, unknown>): Promise<{ id: number; number: number }> {
  return must<{ id: number; number: number }>(p, "trade_post", {
    doc: { party_id: null, payment: "credit", cash_account_id: null, ref_doc_id: null, note: "", discount: 0, date: "2026-01-10", ...doc },
  });
}

const line = (item_id: number, qty_milli: number, price: number, discount_bp = 0) => ({ item_id, qty_milli, price, discount_bp });

// Last year's books by default, so that every year choice offers them.
export const BOOK_YEAR = new Date().getFullYear() - 1;

export async function postBook(p: Program, year: number = BOOK_YEAR): Promise<Book> {
  const d = (monthDay: string) => `${year}-${monthDay}`;
  const acct = await accountIds(p);
  const trade = (kind: string, payment: string, party_id: number | null, lines: unknown[], date: string, discount = 0, ref_doc_id: number | null = null) =>
    must<{ id: number; number: number }>(p, "trade_post", { doc: { kind, payment, party_id, lines, date, discount, ref_doc_id } });
  const voucher = (vtype: string, date: string, amount: number, party_id: number | null, account_id: number | null) =>
    must<{ id: number; number: number }>(p, "voucher_post", { voucher: { vtype, date, amount, party_id, account_id } });

  const customer = await party(p, "customer", "شركة النور");
  const customer2 = await party(p, "customer", "محل الأمل");
  const supplier = await party(p, "supplier", "مورد الدلتا");
  const supplier2 = await party(p, "supplier", "مورد الصعيد");
  const soap = await item(p, "صابون", 8000, { reorder_milli: 5000 });
  const oil = await item(p, "زيت", 4000);
  const service = await item(p, "تركيب", 3000, { is_service: true });

  await must(p, "opening_post", {
    opening: {
      date: `${year - 1}-12-31`,
      accounts: [
        { account_id: acct["1101"], debit: 100000 },
        { account_id: acct["1201"], debit: 15000 },
        { account_id: acct["1301"], debit: 20000 },
        { account_id: acct["2102"], credit: 3000 },
        { account_id: acct["2101"], credit: 12000 },
        { account_id: acct["3101"], credit: 120000 },
      ],
      parties: [
        { party_id: customer2, balance: 15000 },
        { party_id: supplier2, balance: 12000 },
      ],
      items: [{ item_id: oil, qty_milli: 4000, unit_cost: 5000 }],
    },
  });
  await trade("purchase", "credit", supplier, [line(soap, 10000, 5000), line(oil, 5000, 2000)], d("01-02"));
  await trade("purchase", "cash", supplier2, [line(oil, 2000, 2500)], d("01-03"));
  await trade("sale", "cash", null, [line(soap, 2000, 8000, 1000)], d("01-05"), 500);
  const creditSale = await trade("sale", "credit", customer, [line(soap, 4000, 8000), line(service, 1000, 3000)], d("01-06"), 1000);
  await trade("sale_return", "credit", customer, [line(soap, 1000, 8000)], d("01-08"), 0, creditSale.id);
  const receipt = await voucher("customer_receipt", d("01-10"), 20000, customer, null);
  await must(p, "allocate", { paymentId: receipt.id, invoiceId: creditSale.id, amount: 20000 });
  await voucher("expense", d("01-12"), 15000, null, acct["5202"]);
  await voucher("supplier_payment", d("01-15"), 30000, supplier, null);
  await must(p, "adjustment_post", {
    date: d("01-20"),
    note: "جرد",
    lines: [
      { item_id: soap, qty_milli: -1000 },
      { item_id: oil, qty_milli: 1000 },
    ],
  });
  await must(p, "journal_post", {
    date: d("01-25"),
    memo: "زيادة رأس المال",
    lines: [
      { account_id: acct["1102"], debit: 50000 },
      { account_id: acct["3101"], credit: 50000 },
    ],
  });
  const laterSale = await trade("sale", "credit", customer2, [line(oil, 1000, 4000)], d("02-03"));
  const voided = await trade("sale", "cash", null, [line(oil, 1000, 6000)], d("02-10"));
  await must(p, "doc_void", { id: voided.id, date: d("03-02"), reason: "فاتورة مكررة" });
  return { customer, customer2, supplier, supplier2, item: soap, item2: oil, service, creditSale, laterSale };
}
