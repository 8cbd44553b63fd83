// The sides of a manual journal as typed: only lines with an account and an
// amount count; a journal posts only when they balance.
import { readMoney } from "../../format/numbers";

export interface JournalLineState {
  key: number;
  account_id: number | null;
  party_id: number | null;
  partyName: string;
  debit: string;
  credit: string;
  memo: string;
}

const side = (text: string) => (text.trim() === "" ? 0 : readMoney(text));

export function journalSums(lines: readonly JournalLineState[]) {
  let debit = 0;
  let credit = 0;
  let unreadable = false;
  const taken: { line: JournalLineState; debit: number; credit: number }[] = [];
  for (const l of lines) {
    const dr = side(l.debit);
    const cr = side(l.credit);
    if (dr === null || cr === null) unreadable = true;
    if (l.account_id !== null && ((dr ?? 0) > 0 || (cr ?? 0) > 0)) {
      taken.push({ line: l, debit: dr ?? 0, credit: cr ?? 0 });
      debit += dr ?? 0;
      credit += cr ?? 0;
    }
  }
  const problem = unreadable ? "فيه مبلغ مكتوب غلط" : debit !== credit || debit === 0 ? "القيد مش متزن" : null;
  return { debit, credit, taken, problem };
}
