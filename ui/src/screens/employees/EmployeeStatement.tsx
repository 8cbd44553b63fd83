// An employee's movements on the salaries owed and the advances, and the
// payslips posted for the employee.
import { useEffect, useRef, useState } from "react";
import { api } from "../../client/commands";
import { errorText } from "../../client/invoke";
import type { Employee, EmployeeStatementRow, PayrollLine } from "../../client/payroll";
import { showDate } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import { Message } from "../../widgets/Message";
import { Payslip } from "../payroll/Payslip";
import { entryDescription, withRunningSums } from "./employees";

const amountOrEmpty = (v: number) => (v === 0 ? "" : formatMoney(v));

interface Props {
  employee: Employee;
  companyName: string;
  openDoc: (id: number) => void;
}

export function EmployeeStatement({ employee, companyName, openDoc }: Props) {
  const [rows, setRows] = useState<EmployeeStatementRow[]>([]);
  const [slips, setSlips] = useState<PayrollLine[]>([]);
  const [error, setError] = useState("");
  const [slip, setSlip] = useState<PayrollLine | null>(null);
  const seq = useRef(0);

  // Asked again whenever the balances change: a transaction or a payroll
  // added a movement.
  useEffect(() => {
    const mine = ++seq.current;
    setError("");
    api.employeeStatement(employee.id).then(
      (r) => {
        if (mine === seq.current) setRows(r);
      },
      (e) => {
        if (mine === seq.current) setError(errorText(e));
      },
    );
    api.payslips({ employeeId: employee.id }).then(
      (p) => {
        if (mine === seq.current) setSlips(p);
      },
      () => {},
    );
  }, [employee.id, employee.salary_due, employee.advances]);

  if (slip) {
    return (
      <div className="form-grid">
        <div className="toolbar no-print">
          <button type="button" onClick={() => setSlip(null)}>
            رجوع لكشف الحساب
          </button>
        </div>
        <Payslip line={slip} companyName={companyName} />
      </div>
    );
  }

  return (
    <div className="form-grid employee-statement">
      <div>
        <h3 className="form-head">{employee.name}</h3>
        <div className="muted">
          {employee.job}
          {employee.hired ? ` — من ${showDate(employee.hired)}` : ""}
        </div>
      </div>
      {slips.length > 0 ? (
        <div className="slip-links">
          <b>القسايم</b>
          {slips.map((s) => (
            <button key={`${s.month}-${s.doc_id}`} type="button" className="link" onClick={() => setSlip(s)}>
              <span className="num">{showDate(s.month)}</span> <span className="num">{formatMoney(s.net)}</span>
            </button>
          ))}
        </div>
      ) : null}
      <Message tone="error" block text={error} />
      <div>
        <b>الحركات</b>
        <table className="lines statement">
          <thead>
            <tr>
              <th>التاريخ</th>
              <th>البيان</th>
              <th className="num-h">المستحق</th>
              <th className="num-h">السلف</th>
            </tr>
          </thead>
          <tbody>
            {rows.length === 0 ? (
              <tr>
                <td colSpan={4} className="muted">
                  مفيش حركات
                </td>
              </tr>
            ) : (
              withRunningSums(rows).map(({ row, salary, advance }) => (
                <tr key={row.doc_id} className="clickable" title="دبل كليك يفتح المستند" onDoubleClick={() => openDoc(row.doc_id)}>
                  <td className="cell-num">{showDate(row.date)}</td>
                  <td>{entryDescription(row)}</td>
                  <td className="cell-num" title={`الرصيد ${formatMoney(salary)}`}>
                    {amountOrEmpty(row.salary)}
                  </td>
                  <td className="cell-num" title={`الرصيد ${formatMoney(advance)}`}>
                    {amountOrEmpty(row.advance)}
                  </td>
                </tr>
              ))
            )}
            <tr className="r-total">
              <td colSpan={2}>الرصيد</td>
              <td className="cell-num">{formatMoney(employee.salary_due)}</td>
              <td className="cell-num">{formatMoney(employee.advances)}</td>
            </tr>
          </tbody>
        </table>
      </div>
    </div>
  );
}
