// Spreading what is left of a receipt or payment over the party's open
// invoices: prefilled oldest first, checked before anything is sent.
import type { OpenInvoice } from "../../client/commands";
import { moneyInputText, readMoney } from "../../format/numbers";

export function prefill(unallocated: number, invoices: readonly OpenInvoice[]): string[] {
  let left = unallocated;
  return invoices.map((inv) => {
    const take = Math.max(0, Math.min(left, inv.outstanding));
    left -= take;
    return take > 0 ? moneyInputText(take) : "";
  });
}

export interface AllocationCheck {
  // Each amount read (blank is 0), or null when it does not read.
  amounts: (number | null)[];
  // Whether the amount reads and is above the invoice's outstanding.
  over: boolean[];
  sum: number;
  tooMuch: boolean;
  canSave: boolean;
}

export function checkAllocation(texts: readonly string[], invoices: readonly OpenInvoice[], unallocated: number): AllocationCheck {
  const amounts = texts.map((t) => (t.trim() === "" ? 0 : readMoney(t)));
  const over = amounts.map((a, i) => a !== null && a > invoices[i].outstanding);
  const sum = amounts.reduce<number>((s, a) => s + (a ?? 0), 0);
  const allRead = amounts.every((a) => a !== null);
  const tooMuch = sum > unallocated;
  return { amounts, over, sum, tooMuch, canSave: allRead && !over.some(Boolean) && sum > 0 && !tooMuch };
}
