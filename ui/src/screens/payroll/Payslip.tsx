// One posted payslip, on screen and on paper. The employees screen shows the
// same card from an employee's statement.
import { useRef } from "react";
import type { PayrollLine } from "../../client/payroll";
import { monthLabel } from "../../format/months";
import { formatMoney } from "../../format/numbers";
import { printPage } from "../../report/print";
import { PrintFooter, PrintHeader } from "../../report/PrintHeader";
import { Icon } from "../../widgets/Icon";

interface SlipLine {
  label: string;
  amount: number;
  always?: boolean;
}

function SlipColumn({ title, lines }: { title: string; lines: SlipLine[] }) {
  return (
    <div className="slip-col">
      <div className="slip-col-title">{title}</div>
      {lines
        .filter((l) => l.always || l.amount !== 0)
        .map((l) => (
          <div key={l.label} className={l.always ? "slip-line strong" : "slip-line"}>
            <span>{l.label}</span>
            <span className="cell-num">{formatMoney(l.amount)}</span>
          </div>
        ))}
    </div>
  );
}

export function Payslip({ line, companyName }: { line: PayrollLine; companyName: string }) {
  const card = useRef<HTMLDivElement>(null);
  const deductions = line.employee_ins + line.tax + line.martyrs + line.advance + line.other;
  return (
    <div className="card payslip" ref={card}>
      <div className="toolbar no-print">
        <button type="button" onClick={() => void printPage(card.current, "print-slip")}>
          <Icon name="print" size={16} /> طباعة القسيمة
        </button>
      </div>
      <PrintHeader />
      <h2 className="slip-title">قسيمة مرتب {monthLabel(line.month)}</h2>
      <div className="slip-who">
        <b>
          {line.code} — {line.name}
        </b>
        {line.job ? <span className="muted">{line.job}</span> : null}
        {companyName ? <span className="muted no-print">{companyName}</span> : null}
      </div>
      <div className="slip-cols">
        <SlipColumn
          title="المستحقات"
          lines={[
            { label: "الأساسي", amount: line.basic, always: true },
            { label: "البدلات", amount: line.allowances },
            { label: "إضافي ومكافآت", amount: line.extra },
            { label: "إجمالي المستحق", amount: line.gross, always: true },
          ]}
        />
        <SlipColumn
          title="الاستقطاعات"
          lines={[
            { label: "التأمينات الاجتماعية", amount: line.employee_ins },
            { label: "ضريبة كسب العمل", amount: line.tax },
            { label: "صندوق تكريم الشهداء", amount: line.martyrs },
            { label: "خصم سلفة", amount: line.advance },
            { label: "خصومات أخرى", amount: line.other },
            { label: "إجمالي الاستقطاعات", amount: deductions, always: true },
          ]}
        />
      </div>
      <div className="slip-net">
        <span>صافي المرتب</span>
        <span className="cell-num">{formatMoney(line.net)}</span>
      </div>
      {line.insured_wage > 0 ? <div className="muted">أجر الاشتراك التأميني {formatMoney(line.insured_wage)}</div> : null}
      <div className="slip-sign">
        <span>توقيع الموظف: ....................</span>
        <span>الحسابات: ....................</span>
      </div>
      <PrintFooter />
    </div>
  );
}
