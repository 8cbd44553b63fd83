// The label–value pairs under a posted document, and the value its lines
// show: what the books hold, in the order an accountant reads them.
import type { DocAnswer, DocLine } from "../../client/commands";
import { isTradeKind } from "./kinds";

export interface TotalPair {
  label: string;
  value: number;
  grand?: boolean;
}

export function docTotals({ doc, status, unallocated }: DocAnswer): TotalPair[] {
  const out: TotalPair[] = [];
  const trade = isTradeKind(doc.kind);
  const voided = doc.voided_by !== null;
  if (trade && doc.discount > 0) {
    out.push({ label: "إجمالي السطور", value: doc.subtotal + doc.discount });
    out.push({ label: "خصم الفاتورة", value: doc.discount });
  }
  if (trade) {
    out.push({ label: doc.discount > 0 ? "الصافي قبل الضريبة" : "الإجمالي قبل الضريبة", value: doc.subtotal });
    out.push({ label: "ضريبة القيمة المضافة", value: doc.vat });
  }
  out.push({ label: "الإجمالي", value: doc.total, grand: true });
  if (status && status.returned > 0) out.push({ label: "مرتجعات", value: status.returned });
  // "مش موزع" shows even at 0.00: after a whole allocation the voucher
  // still says that nothing of it is left.
  if (unallocated !== null && !voided) {
    out.push({ label: "موزع على فواتير", value: doc.total - unallocated });
    out.push({ label: "مش موزع", value: unallocated });
  }
  if (status && doc.payment === "credit" && !voided) {
    out.push({ label: "مسدد", value: status.allocated });
    out.push({ label: "المتبقي", value: status.outstanding });
  }
  return out;
}

// A trade line after its own discount, before its share of the document's.
export const tradeLineValue = (l: DocLine) => l.amount + l.doc_discount;

// A stock-count line's value: the books keep it unsigned in `cost`; it carries
// the sign of the quantity (a shortage takes value out).
export const countLineValue = (l: DocLine) => (l.qty_milli < 0 ? -Math.abs(l.cost) : Math.abs(l.cost));

export function canVoid({ doc }: DocAnswer): boolean {
  return doc.voided_by === null && doc.kind !== "opening" && doc.voucher_type !== "reversal";
}

// The void box starts at today, or at the document's date when that is later.
export function voidStartDate(docDate: string, today: string): string {
  return today < docDate ? docDate : today;
}
