// Readers and writers of typed and shown numbers. Amounts are integer
// hundredths and quantities integer thousandths everywhere else in the page;
// only these functions turn them into text and back.

const ARABIC_INDIC_ZERO = 0x0660;
const PERSIAN_ZERO = 0x06f0;

function westernDigit(ch: string, persianToo: boolean): string {
  const c = ch.codePointAt(0)!;
  if (c >= ARABIC_INDIC_ZERO && c <= ARABIC_INDIC_ZERO + 9) return String(c - ARABIC_INDIC_ZERO);
  if (persianToo && c >= PERSIAN_ZERO && c <= PERSIAN_ZERO + 9) return String(c - PERSIAN_ZERO);
  return ch;
}

export function arabicIndicToWestern(text: string): string {
  return text.replace(/[\u0660-\u0669]/g, (ch) => westernDigit(ch, false));
}

// Arabic-Indic and Persian digits as 0-9, everything else as it is.
export function westernDigits(text: string): string {
  return text.replace(/[\u0660-\u0669\u06f0-\u06f9]/g, (ch) => westernDigit(ch, true));
}

// Applied to every typed number before it is read.
export function normalizeDigits(text: string): string {
  return westernDigits(text)
    .replace(/\u066b/g, ".")
    .replace(/[\u066c,\s]/g, "")
    .trim();
}

const MAX_EXACT = BigInt(Number.MAX_SAFE_INTEGER);

// The integer count of 10^-decimals units that the text stands for, or null.
export function readDecimal(text: string, decimals: number, allowNegative = false): number | null {
  let t = normalizeDigits(text);
  let negative = false;
  if (allowNegative && (t.startsWith("-") || t.startsWith("\u2212"))) {
    negative = true;
    t = t.slice(1);
  }
  const m = /^([0-9]+)(?:\.([0-9]*))?$/.exec(t);
  if (!m) return null;
  const whole = m[1];
  const fraction = m[2] ?? "";
  const kept = fraction.slice(0, decimals).padEnd(decimals, "0");
  if (/[^0]/.test(fraction.slice(decimals))) return null;
  const value = BigInt(whole) * 10n ** BigInt(decimals) + BigInt(kept === "" ? "0" : kept);
  if (value > MAX_EXACT) return null;
  const n = Number(value);
  return negative && n !== 0 ? -n : n;
}

export function readMoney(text: string, allowNegative = false): number | null {
  return readDecimal(text, 2, allowNegative);
}

export function readQty(text: string, allowNegative = false): number | null {
  return readDecimal(text, 3, allowNegative);
}

function grouped(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
}

// A figure that is missing or not a number has no text; one with a fraction
// (a product computed in floating point, such as 0.29 × 100) is rounded to the
// nearest unit, halves away from zero, rather than cut.
function splitUnits(value: number | null | undefined, decimals: number): { sign: string; whole: string; fraction: string } | null {
  if (typeof value !== "number" || !Number.isFinite(value)) return null;
  const v = BigInt(Math.sign(value) * Math.round(Math.abs(value)));
  const neg = v < 0n;
  const abs = neg ? -v : v;
  const scale = 10n ** BigInt(decimals);
  return {
    sign: neg ? "-" : "",
    whole: (abs / scale).toString(),
    fraction: (abs % scale).toString().padStart(decimals, "0"),
  };
}

// -123456 → "-1,234.56"; 0 → "0.00"; a missing figure → "".
export function formatMoney(amount: number | null | undefined): string {
  const u = splitUnits(amount, 2);
  if (!u) return "";
  return u.sign + grouped(u.whole) + "." + u.fraction;
}

// 1500 → "1.5"; 1234567 → "1,234.567"; a missing figure → "".
export function formatQty(milli: number | null | undefined): string {
  const u = splitUnits(milli, 3);
  if (!u) return "";
  const f = u.fraction.replace(/0+$/, "");
  return u.sign + grouped(u.whole) + (f ? "." + f : "");
}

// The text that fills an amount input with a stored value: "1234.50".
export function moneyInputText(amount: number | null | undefined): string {
  const u = splitUnits(amount, 2);
  if (!u) return "";
  return u.sign + u.whole + "." + u.fraction;
}

// A rate in basis points as a plain percentage figure: 1400 → "14", 1250 →
// "12.5", 5 → "0.05"; a missing figure → "".
export function formatBp(bp: number | null | undefined): string {
  const u = splitUnits(bp, 2);
  if (!u) return "";
  const f = u.fraction.replace(/0+$/, "");
  return u.sign + u.whole + (f ? "." + f : "");
}

// An amount in currency units as a plain number: no grouping, no trailing
// zeros (12345 → "123.45", 100 → "1", -150 → "-1.5"). Amounts and rates are
// both hundredths, so it is the rate's writing.
export const plainAmount = formatBp;
