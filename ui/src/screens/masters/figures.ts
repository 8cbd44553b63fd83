// What the master-data screens work out from the records they show.
import type { Item } from "../../client/commands";
import { bpShare } from "../../format/arith";
import { showDate } from "../../format/dates";
import { keyMatches } from "../../format/nameKey";
import { formatBp } from "../../format/numbers";
import type { Column, ReportSpec, Row } from "../../report/spec";

// Hundredths a unit: the stock value over the balance, halves upward; null
// when there is no balance to share it over.
export function averageCost(item: Pick<Item, "stock_value" | "on_hand_milli">): number | null {
  const h = BigInt(item.on_hand_milli);
  if (h === 0n) return null;
  const num = 2n * BigInt(item.stock_value) * 1000n;
  const den = 2n * h;
  const [n, d] = den < 0n ? [-(num + h), -den] : [num + h, den];
  // Floor division, so that halves go upward for either sign.
  const q = n / d;
  return Number(n % d !== 0n && n < 0n ? q - 1n : q);
}

// Due for reordering: a stock item at or under a reorder level it has.
export const needsReorder = (i: Item) => !i.is_service && i.reorder_milli > 0 && i.on_hand_milli <= i.reorder_milli;

// A name or code holding the typed text, however either is spelt.
export const matches = (text: string, r: { name: string; code: string }) => keyMatches(text, r.name, r.code);

export interface PriceOptions {
  search: string;
  byCode: boolean;
  services: boolean;
  pricedOnly: boolean;
  balance: boolean;
  // The cost and margin columns, for users who may see costs and asked for them.
  costs: boolean;
  vatBp: number;
  today: string;
}

// (price − cost) × 100 ÷ price with one decimal, halves upward.
function margin(price: number, cost: number): string {
  const num = 2n * BigInt(price - cost) * 1000n + BigInt(price);
  const den = 2n * BigInt(price);
  let tenths = num / den;
  if (num % den !== 0n && num < 0n) tenths -= 1n;
  const neg = tenths < 0n;
  const abs = neg ? -tenths : tenths;
  return `${neg ? "-" : ""}${abs / 10n}.${abs % 10n}%`;
}

const arabic = new Intl.Collator("ar");
const plain = new Intl.Collator();

export function pricesSpec(items: Item[], o: PriceOptions): ReportSpec {
  const search = o.search.trim();
  const kept = items
    .filter((i) => (o.services || !i.is_service) && (!o.pricedOnly || i.sale_price > 0) && matches(search, i))
    .sort((a, b) => (o.byCode ? plain.compare(a.code, b.code) : arabic.compare(a.name, b.name)));
  const mixed = kept.some((i) => i.is_service) && kept.some((i) => !i.is_service);
  const columns: Column[] = [
    { title: "الكود", kind: "text", width: 10 },
    { title: "الصنف", kind: "text" },
    ...(mixed ? [{ title: "النوع", kind: "text", width: 9 } as Column] : []),
    { title: "الوحدة", kind: "text", width: 9 },
    { title: "السعر", kind: "money" },
    { title: `شامل الضريبة ${formatBp(o.vatBp)}%`, kind: "money" },
    ...(o.balance ? [{ title: "الرصيد", kind: "qty" } as Column] : []),
    ...(o.costs
      ? [{ title: "متوسط التكلفة", kind: "money" } as Column, { title: "هامش الربح", kind: "text", width: 10 } as Column]
      : []),
  ];
  const rows: Row[] = kept.map((i) => {
    const cost = i.on_hand_milli > 0 ? (averageCost(i) ?? 0) : 0;
    return {
      style: "line",
      cells: [
        i.code,
        i.name,
        ...(mixed ? [i.is_service ? "خدمة" : "صنف"] : []),
        i.unit,
        i.sale_price,
        i.sale_price + bpShare(i.sale_price, o.vatBp),
        ...(o.balance ? [i.is_service ? null : i.on_hand_milli] : []),
        ...(o.costs ? [i.is_service ? null : cost, i.is_service || cost === 0 || i.sale_price === 0 ? "" : margin(i.sale_price, cost)] : []),
      ],
    };
  });
  return {
    title: "قائمة الأسعار",
    subtitle: `الأسعار في ${showDate(o.today)} — ${kept.length} ${o.services ? "صنف وخدمة" : "صنف"}`,
    columns,
    rows,
  };
}

// "كل الفترات", or the ends that are set: "من 01/01/2026 إلى 31/03/2026".
export function statementPeriod(from: string, to: string): string {
  if (!from && !to) return "كل الفترات";
  return [from ? `من ${showDate(from)}` : "", to ? `إلى ${showDate(to)}` : ""].filter(Boolean).join(" ");
}
