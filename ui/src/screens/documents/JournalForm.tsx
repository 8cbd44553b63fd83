// A manual journal entry: accounts, a party on the customers' and suppliers'
// control accounts, and two sides that must balance.
import { useEffect, useRef, useState } from "react";
import { api } from "../../client/commands";
import { today } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { AccountSelect } from "../../widgets/AccountSelect";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { PartyPicker } from "../../widgets/Picker";
import { saveShortcut, usePostAction } from "../../widgets/saveAction";
import { useUnsaved } from "../../widgets/unsaved";
import { useWindowKeys } from "../../widgets/windowKeys";
import { journalSums, type JournalLineState } from "./journalMath";

const blank = (key: number): JournalLineState => ({ key, account_id: null, party_id: null, partyName: "", debit: "", credit: "", memo: "" });

export function JournalForm({ info, posted }: ScreenProps) {
  const [date, setDate] = useState(today);
  const [memo, setMemo] = useState("");
  const [lines, setLines] = useState<JournalLineState[]>(() => [blank(1), blank(2)]);
  const [accounts, setAccounts] = useState<Account[]>([]);
  const nextKey = useRef(3);
  const action = usePostAction();
  useUnsaved(
    memo.trim() !== "" ||
      lines.some((l) => l.account_id !== null || l.party_id !== null || l.debit.trim() !== "" || l.credit.trim() !== "" || l.memo.trim() !== ""),
    action,
  );

  useEffect(() => {
    activeAccounts().then(setAccounts, () => {});
  }, []);

  const setLine = (key: number, change: Partial<JournalLineState>) => setLines((cur) => cur.map((l) => (l.key === key ? { ...l, ...change } : l)));
  const sums = journalSums(lines);
  const diff = Math.abs(sums.debit - sums.credit);

  const save = () =>
    action.run(async () => {
      if (sums.problem) throw new Error(sums.problem);
      const r = await api.postJournal(
        date,
        memo,
        sums.taken.map((t) => ({ account_id: t.line.account_id, party_id: t.line.party_id, debit: t.debit, credit: t.credit, memo: t.line.memo })),
      );
      posted("journal", r.id);
    });

  const partyKindOf = (account: number | null) =>
    account === null ? null : account === info.customers_account ? "customer" : account === info.suppliers_account ? "supplier" : null;

  useWindowKeys((e) => void saveShortcut(() => void save())(e));

  return (
    <div className="screen journal-form">
      <div className="card form-grid">
        <h2>قيد يومية</h2>
        <div className="form-row">
          <Field label="التاريخ">
            <DateInput value={date} onChange={setDate} />
          </Field>
          <Field label="البيان" width={420}>
            <input type="text" className="memo" value={memo} onChange={(e) => setMemo(e.target.value)} />
          </Field>
        </div>
      </div>
      <div className="card">
        <table className="lines entry-lines">
          <thead>
            <tr>
              <th style={{ width: "34%" }}>الحساب</th>
              <th style={{ width: 240 }}>العميل / المورد</th>
              <th style={{ width: 130 }}>مدين</th>
              <th style={{ width: 130 }}>دائن</th>
              <th>بيان السطر</th>
              <th style={{ width: 40 }} />
            </tr>
          </thead>
          <tbody>
            {lines.map((l) => {
              const kind = partyKindOf(l.account_id);
              return (
                <tr key={l.key} className="journal-line">
                  <td>
                    <AccountSelect
                      className="line-account"
                      accounts={accounts}
                      value={l.account_id}
                      onChange={(id) => setLine(l.key, { account_id: id, party_id: null, partyName: "" })}
                    />
                  </td>
                  <td>
                    {kind ? (
                      <PartyPicker
                        key={kind + l.account_id}
                        kind={kind}
                        value={l.partyName}
                        onPick={(p) => setLine(l.key, { party_id: p.id, partyName: p.name })}
                      />
                    ) : (
                      <span className="muted">—</span>
                    )}
                  </td>
                  <td>
                    <AmountInput className="line-debit" value={l.debit} onChange={(t) => setLine(l.key, { debit: t, credit: "" })} />
                  </td>
                  <td>
                    <AmountInput className="line-credit" value={l.credit} onChange={(t) => setLine(l.key, { credit: t, debit: "" })} />
                  </td>
                  <td>
                    <input type="text" className="line-memo" value={l.memo} onChange={(e) => setLine(l.key, { memo: e.target.value })} />
                  </td>
                  <td>
                    <button
                      type="button"
                      className="icon-btn remove-line"
                      title="حذف السطر"
                      tabIndex={-1}
                      disabled={lines.length <= 2}
                      onClick={() => setLines((cur) => (cur.length > 2 ? cur.filter((x) => x.key !== l.key) : cur))}
                    >
                      ×
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
          <tfoot>
            <tr className="r-total journal-foot">
              <td colSpan={2}>
                الإجمالي {sums.debit !== sums.credit ? <Message tone="error" className="journal-diff" text={`— الفرق ${formatMoney(diff)}`} /> : null}
              </td>
              <td className="cell-num journal-debit">{formatMoney(sums.debit)}</td>
              <td className="cell-num journal-credit">{formatMoney(sums.credit)}</td>
              <td colSpan={2} />
            </tr>
          </tfoot>
        </table>
        <button type="button" className="add-line" onClick={() => setLines((cur) => [...cur, blank(nextKey.current++)])}>
          + سطر
        </button>
      </div>
      <div className="card toolbar form-foot">
        <button
          type="button"
          className="primary save"
          disabled={action.busy || sums.debit !== sums.credit || sums.debit === 0}
          onClick={() => void save()}
        >
          حفظ (Ctrl+S)
        </button>
        <Message tone="error" className="save-error" text={action.error} />
      </div>
    </div>
  );
}
