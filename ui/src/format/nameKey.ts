// The form in which names are searched, the books' own (search_key in
// ledger/core/name_key.h): the screens that filter a list they hold find a
// name however it is spelt, as the searches of the back end do.
import { westernDigits } from "./numbers";

// Unicode's White_Space, which the books trim; the script's own trim takes
// a different set (it keeps U+0085 and drops U+FEFF).
const SPACE = "\\t-\\r \\u0085\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000";
const ENDS = new RegExp(`^[${SPACE}]+|[${SPACE}]+$`, "g");

// Trimmed, the full lower case, أ إ آ as ا, ة as ه, ى as ي, Arabic-Indic and
// Persian digits as 0-9, each "_" and "-" as a space.
export function nameKey(text: string): string {
  return westernDigits(text)
    .replace(ENDS, "")
    .toLowerCase()
    .replace(/[\u0622\u0623\u0625]/g, "\u0627")
    .replace(/\u0629/g, "\u0647")
    .replace(/\u0649/g, "\u064a")
    .replace(/[_-]/g, " ");
}

// Whether one of the texts holds the typed text, both read as name keys;
// a blank text is held by every row.
export function keyMatches(typed: string, ...texts: string[]): boolean {
  const key = nameKey(typed);
  return key === "" || texts.some((t) => nameKey(t).includes(key));
}
