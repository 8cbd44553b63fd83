import { describe, expect, it } from "vitest";
import { comparison, periodStart, scaleTop, share, shortAxis, wholeAmount } from "./figures";

describe("the dashboard's figures", () => {
  it.each([
    ["month", "2026-02-15", "2026-02-01"],
    ["quarter", "2026-02-15", "2025-12-01"],
    ["quarter", "2026-01-31", "2025-11-01"],
    ["quarter", "2026-03-01", "2026-01-01"],
    ["quarter", "2026-12-31", "2026-10-01"],
    ["year", "2026-02-15", "2026-01-01"],
    ["all", "2026-02-15", ""],
  ] as const)("%s ending %s starts %j", (range, end, start) => {
    expect(periodStart(range, end)).toBe(start);
  });

  it.each([
    [1_250_000, "1.3 م"],
    [1_000_000, "1 م"],
    [2_500_000, "2.5 م"],
    [15_000, "15 ألف"],
    [12_500, "12.5 ألف"],
    [10_000, "10 ألف"],
    [9_999, "9,999"],
    [0.25, "0"],
    [0, "0"],
  ])("the axis writes %d pounds as %j", (v, text) => {
    expect(shortAxis(v)).toBe(text);
  });

  it.each([
    [0, 4],
    [-5, 4],
    [0.4, 4],
    [1, 4],
    [4, 4],
    [4.5, 5],
    [1000, 1000],
    [1001, 2000],
    [2400, 2500],
    [4_000_000, 5_000_000],
    [15_000, 20_000],
    [60_000, 100_000],
  ])("a largest month of %d pounds tops the scale at %d", (m, t) => {
    expect(scaleTop(m)).toBe(t);
  });

  it.each([
    [123450, "1,235"],
    [123449, "1,234"],
    [-150, "-1"],
    [-151, "-2"],
    [0, "0"],
  ])("%d hundredths are the whole amount %j", (v, text) => {
    expect(wholeAmount(v)).toBe(text);
  });

  it.each([
    [125, 1000, "12.5%"],
    [1, 3, "33.3%"],
    [-50, 1000, "-5.0%"],
    [5, 0, "—"],
  ])("%d of %d is the share %j", (a, b, text) => {
    expect(share(a, b)).toBe(text);
  });

  it.each([
    [120000, 100000, "▲ 20.0% عن الفترة اللي قبلها", "up"],
    [80000, 100000, "▼ 20.0% عن الفترة اللي قبلها", "down"],
    [50000, 0, "▲ 500 عن الفترة اللي قبلها", "up"],
    [-20000, 10000, "▼ 300 عن الفترة اللي قبلها", "down"],
    [100, 100, "= زي الفترة اللي قبلها", "same"],
  ])("%d against %d reads %j", (v, p, text, dir) => {
    expect(comparison(v, p)).toEqual({ text, dir });
  });
});
