// Which document kinds have an entry form, and who may use it. The back end
// checks again; this only keeps a user from a form whose save would always be
// refused.
import type { Permission } from "../../permissions";

const FORM_PERMISSION: Record<string, Permission> = {
  sale: "sales",
  sale_return: "sales",
  purchase: "purchases",
  purchase_return: "purchases",
  receipt: "receipts",
  payment: "treasury",
  adjustment: "inventory",
  journal: "journals",
};

export function formPermission(kind: string): Permission | null {
  return Object.hasOwn(FORM_PERMISSION, kind) ? FORM_PERMISSION[kind] : null;
}

export const isTradeKind = (kind: string) => kind === "sale" || kind === "sale_return" || kind === "purchase" || kind === "purchase_return";

// The permission `allocate` asks for a voucher of this type.
export function allocatePermission(voucherType: string | null): Permission {
  return voucherType === "customer_receipt" ? "receipts" : "treasury";
}
