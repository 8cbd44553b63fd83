// What a trade form shows and posts, worked out from the typed texts with the
// arithmetic the books use, so the figures on screen are the figures posted.
import { bpShare, lineAmount, mulDivRound, splitByWeights } from "../../format/arith";
import { readMoney, readQty } from "../../format/numbers";

export interface TradeLineState {
  key: number;
  item_id: number | null;
  service: boolean;
  account_id: number | null;
  description: string;
  qty: string;
  price: string;
  discount: string;
}

export interface Carried {
  discount: number;
  before: number;
}

export interface DiscountState {
  text: string;
  percent: boolean;
  carried: Carried | null;
}

export interface LineFigures {
  q: number | null;
  p: number | null;
  d: number | null;
  filled: boolean;
  amount: number;
  needsAccount: boolean;
  share: number;
}

// A line of what is still returnable of a return's invoice, with what it
// takes when the return takes back all of it.
export interface RestLine {
  item_id: number | null;
  qty_milli: number;
  price: number;
  discount_bp: number;
  amount: number;
  doc_discount: number;
  vat: number;
}

export interface TradeFigures {
  lines: LineFigures[];
  linesTotal: number;
  // The document discount worked out, or null when it does not read or is
  // above the lines total.
  discount: number | null;
  net: number;
  vat: number;
  total: number;
}

export const isPurchaseSide = (kind: string) => kind === "purchase" || kind === "purchase_return";

export function newLine(key: number): TradeLineState {
  return { key, item_id: null, service: false, account_id: null, description: "", qty: "1", price: "", discount: "" };
}

function lineBase(kind: string, l: TradeLineState) {
  const q = readQty(l.qty);
  const p = readMoney(l.price);
  const d = l.discount.trim() === "" ? 0 : readMoney(l.discount);
  const filled = l.item_id !== null || l.description.trim() !== "";
  const amount = filled && q !== null && p !== null && d !== null ? lineAmount(q, p, d) : 0;
  const needsAccount = isPurchaseSide(kind) && (l.item_id === null || l.service);
  return { q, p, d, filled, amount, needsAccount };
}
type LineBase = ReturnType<typeof lineBase>;

function discountAmount(linesTotal: number, s: DiscountState): number | null {
  let amount: number;
  if (s.carried) {
    amount = mulDivRound(s.carried.discount, linesTotal, s.carried.before);
  } else if (s.text.trim() === "") {
    amount = 0;
  } else {
    const v = readMoney(s.text);
    if (v === null) return null;
    if (s.percent) {
      if (v > 10000) return null;
      amount = bpShare(linesTotal, v);
    } else {
      amount = v;
    }
  }
  return amount <= linesTotal ? amount : null;
}

// The return takes back everything left of its invoice when its filled lines
// are the invoice's returnable lines, in order, as the invoice has them.
function takesTheRest(base: readonly LineBase[], lines: readonly TradeLineState[], rest: readonly RestLine[]) {
  const filled = lines.filter((_, i) => base[i].filled);
  const figures = base.filter((b) => b.filled);
  return (
    rest.length > 0 &&
    filled.length === rest.length &&
    rest.every((r, i) => filled[i].item_id === r.item_id && figures[i].q === r.qty_milli && figures[i].p === r.price && figures[i].d === r.discount_bp)
  );
}

export function tradeFigures(
  kind: string,
  vatBp: number,
  lines: readonly TradeLineState[],
  disc: DiscountState,
  rest: readonly RestLine[] | null = null,
): TradeFigures {
  const base = lines.map((l) => lineBase(kind, l));
  const filled = base.filter((b) => b.filled);
  const linesTotal = filled.reduce((s, b) => s + b.amount, 0);
  const discount = discountAmount(linesTotal, disc);
  // The rest of an invoice is what its lines hold less what the earlier
  // returns took, so that the returns add up to the invoice; the books post
  // it so only with the invoice's discount less what those returns carried.
  if (rest && takesTheRest(base, lines, rest)) {
    const restDiscount = rest.reduce((s, r) => s + r.doc_discount, 0);
    if (disc.carried || discount === restDiscount) return restFigures(base, rest, restDiscount);
  }
  const shares = splitByWeights(discount ?? 0, filled.map((b) => b.amount));
  let next = 0;
  let vat = 0;
  const figures = base.map((b) => {
    if (!b.filled) return { ...b, share: 0 };
    const share = shares[next++];
    vat += bpShare(b.amount - share, vatBp);
    return { ...b, share };
  });
  const net = linesTotal - (discount ?? 0);
  return { lines: figures, linesTotal, discount, net, vat, total: net + vat };
}

function restFigures(base: readonly LineBase[], rest: readonly RestLine[], discount: number): TradeFigures {
  let next = 0;
  const figures = base.map((b) => {
    if (!b.filled) return { ...b, share: 0 };
    const r = rest[next++];
    return { ...b, amount: r.amount + r.doc_discount, share: r.doc_discount };
  });
  const linesTotal = rest.reduce((s, r) => s + r.amount + r.doc_discount, 0);
  const vat = rest.reduce((s, r) => s + r.vat, 0);
  const net = linesTotal - discount;
  return { lines: figures, linesTotal, discount, net, vat, total: net + vat };
}

export const lineComplete = (f: LineFigures, l: TradeLineState) =>
  f.q !== null && f.q > 0 && f.p !== null && f.d !== null && f.d <= 10000 && (!f.needsAccount || l.account_id !== null);

// Why the form cannot be posted yet, or null when it can.
export function tradeProblem(kind: string, payment: string, hasParty: boolean, lines: readonly TradeLineState[], f: TradeFigures): string | null {
  const needsParty = payment === "credit" || isPurchaseSide(kind);
  if (needsParty && !hasParty) return "اختار " + (isPurchaseSide(kind) ? "المورد" : "العميل");
  if (f.discount === null) return "خصم الفاتورة مكتوب غلط أو أكبر من الإجمالي";
  const filled = lines.map((l, i) => ({ l, f: f.lines[i] })).filter((x) => x.f.filled);
  if (filled.length === 0 || !filled.every((x) => lineComplete(x.f, x.l))) return "كمّل بيانات السطور";
  return null;
}

export interface TradeDocHead {
  kind: string;
  date: string;
  party_id: number | null;
  payment: "credit" | "cash";
  cash_account_id: number | null;
  ref_doc_id: number | null;
  note: string;
}

// The `doc` that trade_post receives, keys in the order the command lists them.
export function tradeDoc(head: TradeDocHead, lines: readonly TradeLineState[], f: TradeFigures) {
  return {
    kind: head.kind,
    date: head.date,
    party_id: head.party_id,
    payment: head.payment,
    cash_account_id: head.payment === "cash" ? head.cash_account_id : null,
    ref_doc_id: head.ref_doc_id,
    note: head.note,
    discount: f.discount ?? 0,
    lines: lines
      .map((l, i) => ({ l, fig: f.lines[i] }))
      .filter((x) => x.fig.filled)
      .map(({ l, fig }) => ({
        item_id: l.item_id,
        account_id: fig.needsAccount ? l.account_id : null,
        description: l.description,
        qty_milli: fig.q,
        price: fig.p,
        discount_bp: fig.d,
      })),
  };
}
