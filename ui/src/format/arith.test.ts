import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { bpShare, divRound, lineAmount, mulDivRound, splitByWeights } from "./arith";

// The same table the ledger's tests read: the interface must agree with
// posting to the hundredth.
const cases = JSON.parse(
  readFileSync(new URL("../../../tests/arithmetic_cases.json", import.meta.url), "utf8"),
) as {
  div_round: [number, number, number][];
  line_amount: [number, number, number, number][];
  bp_share: [number, number, number][];
  mul_div_round: [number, number, number, number][];
  split: { total: number; weights: number[]; shares: number[] }[];
};

describe("the arithmetic shared with the ledger", () => {
  it.each(cases.div_round)("divRound(%d, %d) = %d", (a, b, q) => {
    expect(divRound(a, b)).toBe(q);
  });

  it.each(cases.line_amount)("lineAmount(%d, %d, %d) = %d", (qty, price, bp, amount) => {
    expect(lineAmount(qty, price, bp)).toBe(amount);
  });

  it.each(cases.bp_share)("bpShare(%d, %d) = %d", (amount, bp, share) => {
    expect(bpShare(amount, bp)).toBe(share);
  });

  it.each(cases.mul_div_round)("mulDivRound(%d, %d, %d) = %d", (a, b, c, q) => {
    expect(mulDivRound(a, b, c)).toBe(q);
  });

  it.each(cases.split)("splitByWeights %j", ({ total, weights, shares }) => {
    const got = splitByWeights(total, weights);
    expect(got).toEqual(shares);
  });
});

describe("splitting", () => {
  it("hands out exactly the total whenever some weight is positive", () => {
    const weights = [7, 0, 13, 13, 1, 29];
    for (const total of [1, 2, 3, 62, 63, 1000, 999999]) {
      expect(splitByWeights(total, weights).reduce((s, x) => s + x, 0)).toBe(total);
    }
  });
});
