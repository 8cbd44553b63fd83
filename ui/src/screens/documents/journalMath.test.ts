import { describe, expect, it } from "vitest";
import { journalSums, type JournalLineState } from "./journalMath";

const l = (account_id: number | null, debit: string, credit: string): JournalLineState => ({
  key: Math.random(),
  account_id,
  party_id: null,
  partyName: "",
  debit,
  credit,
  memo: "",
});

describe("the journal's sides", () => {
  it.each([
    ["balanced", [l(1, "100", ""), l(2, "", "100.00")], 10000, 10000, null],
    ["a hundredth apart", [l(1, "100", ""), l(2, "", "99.99")], 10000, 9999, "القيد مش متزن"],
    ["empty", [l(null, "", ""), l(null, "", "")], 0, 0, "القيد مش متزن"],
    ["an amount that does not read, even on a line without account", [l(1, "100", ""), l(2, "", "100"), l(null, "1.001", "")], 10000, 10000, "فيه مبلغ مكتوب غلط"],
    ["an amount without an account left out", [l(1, "100", ""), l(2, "", "100"), l(null, "5", "")], 10000, 10000, null],
  ] as [string, JournalLineState[], number, number, string | null][])("%s", (_, lines, d, c, problem) => {
    const s = journalSums(lines);
    expect([s.debit, s.credit, s.problem]).toEqual([d, c, problem]);
  });

  it("posts only the lines with an account and an amount", () => {
    const s = journalSums([l(1, "100", ""), l(3, "", ""), l(2, "", "100")]);
    expect(s.taken.map((t) => [t.line.account_id, t.debit, t.credit])).toEqual([
      [1, 10000, 0],
      [2, 0, 10000],
    ]);
  });
});
