import { showDate } from "../format/dates";
import { formatMoney, formatQty } from "../format/numbers";
import type { Cell, Column, ColumnKind } from "./spec";

// The text of one report cell as the card shows it. Zero amounts and
// quantities are left empty on screen and paper; the export still sends 0.
export function cellText(kind: ColumnKind, value: Cell | undefined): string {
  if (value === null || value === undefined || value === "") return "";
  if (typeof value === "number") {
    if (kind === "money") return value === 0 ? "" : formatMoney(value);
    if (kind === "qty") return value === 0 ? "" : formatQty(value);
    return String(value);
  }
  if (kind === "date") return showDate(value);
  return value;
}

export const TEXT_COLUMN_CHARS = 30;
export const TEXT_COLUMN_MAX_PX = 320;

// The least width of a text column on screen.
export function textColumnMinWidth(col: Column): number {
  return Math.min((col.width ?? TEXT_COLUMN_CHARS) * 6, TEXT_COLUMN_MAX_PX);
}
