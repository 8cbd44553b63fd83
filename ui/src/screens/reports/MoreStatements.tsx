// Cash flow, changes in equity, the notes and the monthly summary. Their
// periods never have an open end: an emptied start means 1 January of this
// year and an emptied end today.
import { useState } from "react";
import { reportsApi } from "../../client/commands";
import { isDateValue, today, yearStart } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import { Message } from "../../widgets/Message";
import { useReport } from "./loader";
import { DateBar, PeriodBar, YearBar } from "./PeriodBar";
import { ReportBody } from "./ReportBody";
import { cashFlowSpec, equitySpec, monthlySpec, notesSpec } from "./specs";

function useClosedPeriod() {
  const [from, setFrom] = useState(() => yearStart(today()));
  const [to, setTo] = useState(today);
  const input = { from: from || yearStart(today()), to: to || today() };
  return { from, to, setFrom, setTo, input, valid: isDateValue(from) && isDateValue(to) };
}

export function CashFlowScreen() {
  const p = useClosedPeriod();
  const { state } = useReport(p.input, (x) => reportsApi.cashFlow(x.from, x.to), p.valid);
  return (
    <div className="screen">
      <PeriodBar from={p.from} to={p.to} onFrom={p.setFrom} onTo={p.setTo} />
      <ReportBody
        state={state}
        build={(a) => cashFlowSpec(a)}
        above={(a) =>
          a.difference !== 0 ? (
            <Message tone="error" block text={`النقدية المحسوبة مختلفة عن الدفاتر بـ ${formatMoney(a.difference)}. شغّل فحوصات السلامة.`} />
          ) : null
        }
      />
    </div>
  );
}

export function EquityScreen() {
  const p = useClosedPeriod();
  const { state } = useReport(p.input, (x) => reportsApi.equity(x.from, x.to), p.valid);
  return (
    <div className="screen">
      <PeriodBar from={p.from} to={p.to} onFrom={p.setFrom} onTo={p.setTo} />
      <ReportBody
        state={state}
        build={(a) => equitySpec(a)}
        above={(a) => (a.difference !== 0 ? <Message tone="error" block text={`الإجمالي مختلف عن المركز المالي بـ ${formatMoney(a.difference)}.`} /> : null)}
      />
      <div className="hint no-print">
        مفيش قيود إقفال، فأرباح السنين اللي فاتت بتظهر مع الأرباح المحتجزة، وربح الفترة في عمود لوحده. الزيادة والنقص من القيود والسندات على حسابات حقوق الملكية.
      </div>
    </div>
  );
}

export function NotesScreen() {
  const [asOf, setAsOf] = useState(today);
  const { state } = useReport({ asOf: asOf || today() }, (x) => reportsApi.notes(x.asOf), isDateValue(asOf));
  return (
    <div className="screen">
      <DateBar label="في تاريخ" value={asOf} onChange={setAsOf} />
      <ReportBody state={state} build={(a) => notesSpec(a)} />
      <div className="hint no-print">الإفصاحات الوصفية (الأطراف ذات العلاقة، والأحداث اللاحقة، والارتباطات) بتتكتب بإيد مع القوائم الرسمية.</div>
    </div>
  );
}

export function MonthlyScreen() {
  const thisYear = Number(today().slice(0, 4));
  const [year, setYear] = useState(thisYear);
  const { state } = useReport({ year }, (x) => reportsApi.monthly(x.year));
  return (
    <div className="screen">
      <YearBar year={year} thisYear={thisYear} onYear={setYear} />
      <ReportBody state={state} build={(rows, x) => monthlySpec(rows, x.year)} wide />
    </div>
  );
}
