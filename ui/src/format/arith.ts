// The ledger's rounding and splitting, repeated here so that a form shows the
// amounts that posting will produce. Products can pass 2^53, so every step is
// done in BigInt and only the result comes back as a number.

type Int = number | bigint;

const big = (v: Int): bigint => (typeof v === "bigint" ? v : BigInt(Math.trunc(v)));
const sign = (v: bigint): bigint => (v > 0n ? 1n : v < 0n ? -1n : 0n);
const abs = (v: bigint): bigint => (v < 0n ? -v : v);

function divRoundBig(n: bigint, d: bigint): bigint {
  if (d === 0n) return 0n;
  let q = n / d;
  const r = n - q * d;
  if (2n * abs(r) >= abs(d)) q += sign(n) * sign(d);
  return q;
}

// Halves away from zero: 5/10 → 1, −5/10 → −1, 15/10 → 2.
export function divRound(a: Int, b: Int): number {
  return Number(divRoundBig(big(a), big(b)));
}

// Quantity in thousandths × price, less the discount in basis points.
export function lineAmount(qtyMilli: Int, price: Int, discountBp: Int): number {
  const gross = divRoundBig(big(qtyMilli) * big(price), 1000n);
  return Number(gross - divRoundBig(gross * big(discountBp), 10000n));
}

export function bpShare(amount: Int, bp: Int): number {
  return Number(divRoundBig(big(amount) * big(bp), 10000n));
}

// a × b / c rounded half up, for values of zero or more; c = 0 gives 0.
export function mulDivRound(a: Int, b: Int, c: Int): number {
  const cc = big(c);
  if (cc === 0n) return 0;
  return Number((2n * big(a) * big(b) + cc) / (2n * cc));
}

// Spreads a total over weights: truncated shares, then the units left over
// one each by larger remainder, larger weight, earlier position; a weight of
// zero or less never receives one.
export function splitByWeights(total: Int, weights: readonly Int[]): number[] {
  const t = big(total);
  const w = weights.map(big);
  const sum = w.reduce((s, x) => s + x, 0n);
  if (sum <= 0n || t === 0n) return w.map(() => 0);
  const shares = w.map((x) => (t * x) / sum);
  const rem = w.map((x) => (t * x) % sum);
  let left = t - shares.reduce((s, x) => s + x, 0n);
  const order = w.map((_, i) => i);
  order.sort((a, b) => {
    if (rem[a] !== rem[b]) return rem[a] > rem[b] ? -1 : 1;
    if (w[a] !== w[b]) return w[a] > w[b] ? -1 : 1;
    return a - b;
  });
  for (const i of order) {
    if (left <= 0n) break;
    if (w[i] > 0n) {
      shares[i] += 1n;
      left -= 1n;
    }
  }
  return shares.map(Number);
}
