// The report screens that show one statement each and change nothing.
import { useEffect, useState } from "react";
import { api, reportsApi } from "../../client/commands";
import { isDateValue, today, yearStart } from "../../format/dates";
import { plainAmount } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { AccountSelect } from "../../widgets/AccountSelect";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { useReport } from "./loader";
import { DateBar, PeriodBar } from "./PeriodBar";
import { periodText } from "./period";
import { ReportBody } from "./ReportBody";
import { accountTypeName, balanceSpec, incomeSpec, statementSpec, stockSpec, trialSpec, vatSummarySpec } from "./specs";

type Period = { from: string; to: string };

function usePeriod(from: string, to: string) {
  const [p, setP] = useState<Period>({ from, to });
  return {
    period: p,
    valid: isDateValue(p.from) && isDateValue(p.to),
    setFrom: (v: string) => setP((x) => ({ ...x, from: v })),
    setTo: (v: string) => setP((x) => ({ ...x, to: v })),
  };
}

export function IncomeScreen() {
  const { period, valid, setFrom, setTo } = usePeriod(yearStart(today()), "");
  const { state } = useReport(period, (p) => reportsApi.income(p.from, p.to), valid);
  return (
    <div className="screen">
      <PeriodBar from={period.from} to={period.to} onFrom={setFrom} onTo={setTo} />
      <ReportBody state={state} build={(a, p) => incomeSpec(a, p.from, p.to)} />
    </div>
  );
}

export function BalanceScreen() {
  const [asOf, setAsOf] = useState(today);
  const { state } = useReport({ asOf }, (x) => reportsApi.balance(x.asOf || today()), isDateValue(asOf));
  return (
    <div className="screen">
      <DateBar label="في تاريخ" value={asOf} onChange={setAsOf} />
      <ReportBody
        state={state}
        build={(a) => balanceSpec(a)}
        above={(a) =>
          a.difference !== 0 ? <Message tone="error" block text={`الميزانية مش متزنة بفرق ${plainAmount(a.difference)}. شغّل فحوصات السلامة.`} /> : null
        }
      />
    </div>
  );
}

export function TrialScreen() {
  const { period, valid, setFrom, setTo } = usePeriod("", "");
  const { state } = useReport(period, (p) => api.trialBalance(p.from, p.to), valid);
  return (
    <div className="screen">
      <PeriodBar from={period.from} to={period.to} onFrom={setFrom} onTo={setTo} />
      <ReportBody state={state} build={(rows, p) => trialSpec(rows, p.from, p.to)} />
    </div>
  );
}

export function VatScreen() {
  const { period, valid, setFrom, setTo } = usePeriod("", "");
  const { state } = useReport(period, (p) => api.vatSummary(p.from, p.to), valid);
  return (
    <div className="screen">
      <PeriodBar from={period.from} to={period.to} onFrom={setFrom} onTo={setTo} />
      <ReportBody state={state} build={(a, p) => vatSummarySpec(a, p.from, p.to)} />
    </div>
  );
}

export function StockScreen() {
  const { period, valid, setFrom, setTo } = usePeriod(yearStart(today()), "");
  const [reorderOnly, setReorderOnly] = useState(false);
  const { state } = useReport(period, (p) => reportsApi.stock(p.from, p.to), valid);
  return (
    <div className="screen">
      <PeriodBar from={period.from} to={period.to} onFrom={setFrom} onTo={setTo}>
        <label className="check-row">
          <input type="checkbox" checked={reorderOnly} onChange={(e) => setReorderOnly(e.target.checked)} /> اللي وصل لحد الطلب بس
        </label>
      </PeriodBar>
      <ReportBody state={state} build={(rows, p) => stockSpec(rows, reorderOnly, p.from, p.to)} />
    </div>
  );
}

export function LedgerScreen({ openDoc }: ScreenProps) {
  const { period, valid, setFrom, setTo } = usePeriod(yearStart(today()), "");
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [id, setId] = useState<number | null>(null);
  useEffect(() => {
    activeAccounts().then(setAccounts, () => {});
  }, []);
  const input = { id, ...period };
  const { state } = useReport(
    input,
    (x) => (x.id === null ? Promise.resolve(null) : reportsApi.ledger(x.id, x.from, x.to)),
    valid,
  );
  // The answer shown belongs to the account it was asked for, which stays
  // on screen until the next account's answer comes.
  const shown = state.phase === "ready" ? accounts.find((a) => a.id === state.input.id) : undefined;
  return (
    <div className="screen">
      <PeriodBar from={period.from} to={period.to} onFrom={setFrom} onTo={setTo}>
        <Field label="الحساب" width={300}>
          <AccountSelect accounts={accounts} value={id} onChange={setId} empty="اختار حساب" />
        </Field>
      </PeriodBar>
      {id === null ? (
        <div className="muted">اختار حساب علشان يظهر دفتر الأستاذ بتاعه. دبل كليك على أي سطر يفتح المستند.</div>
      ) : state.phase === "ready" && (state.answer === null || !shown) ? null : (
        <ReportBody
          state={state}
          build={(a, x) => statementSpec(a!, `دفتر أستاذ: ${shown!.code} ${shown!.name}`, `${accountTypeName(shown!.type)} — ${periodText(x.from, x.to)}`)}
          onOpenDoc={openDoc}
        />
      )}
    </div>
  );
}
