// A month's payroll: the payslips already posted, and for a user who may post
// the sheet of the active employees still without one. The program computes
// every figure of a line; the screen only adds them up.
import { useEffect, useMemo, useRef, useState } from "react";
import { api } from "../../client/commands";
import { errorText } from "../../client/invoke";
import type { PayrollLine } from "../../client/payroll";
import { today } from "../../format/dates";
import { monthLabel } from "../../format/months";
import { formatMoney } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { AmountInput } from "../../widgets/AmountInput";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { usePostAction } from "../../widgets/saveAction";
import { Payslip } from "./Payslip";
import { cellAmount, payInputs, payrollMonths, presetPayrollMonth, sheetRowOf, sumLines, type SheetRow } from "./sheet";

export const RECOMPUTE_DELAY_MS = 250;

// Empty for zero, as the posted table shows amounts.
const amountOrEmpty = (v: number) => (v === 0 ? "" : formatMoney(v));

export function PayrollScreen({ companyName, can, openDoc }: ScreenProps) {
  const mayPost = can("journals");
  const months = useMemo(() => payrollMonths(today()), []);
  const [month, setMonth] = useState(() => presetPayrollMonth(today()));
  const [posted, setPosted] = useState<PayrollLine[]>([]);
  const [rows, setRows] = useState<SheetRow[]>([]);
  const [lines, setLines] = useState<PayrollLine[]>([]);
  const [slip, setSlip] = useState<PayrollLine | null>(null);
  const [error, setError] = useState("");
  const [reloads, setReloads] = useState(0);
  // How many of the month's answers are still to come.
  const [pending, setPending] = useState(0);
  const post = usePostAction();
  // Answers to anything but the newest request are dropped: a month's load
  // and each recompute take their own number.
  const loadSeq = useRef(0);
  const computeSeq = useRef(0);

  useEffect(() => {
    const mine = ++loadSeq.current;
    computeSeq.current++;
    setError("");
    setSlip(null);
    setPosted([]);
    setRows([]);
    setLines([]);
    setPending(mayPost ? 2 : 1);
    const done = () => {
      if (mine === loadSeq.current) setPending((n) => n - 1);
    };
    api
      .payslips({ month })
      .then(
        (p) => {
          if (mine === loadSeq.current) setPosted(p);
        },
        (e) => {
          if (mine === loadSeq.current) setError(errorText(e));
        },
      )
      .finally(done);
    if (mayPost) {
      api
        .payrollDraft(month)
        .then(
          (draft) => {
            if (mine !== loadSeq.current) return;
            setLines(draft);
            setRows(draft.map(sheetRowOf));
          },
          (e) => {
            if (mine === loadSeq.current) setError(errorText(e));
          },
        )
        .finally(done);
    }
  }, [month, mayPost, reloads]);

  // Every change of the sheet is sent whole, once the typing pauses. The
  // month changes only with a new load, which rebuilds the rows.
  useEffect(() => {
    const inputs = payInputs(rows);
    if (!inputs || inputs.length === 0) return;
    const timer = setTimeout(() => {
      const mine = ++computeSeq.current;
      api.payrollCompute(month, inputs).then(
        (computed) => {
          if (mine !== computeSeq.current) return;
          setLines(computed);
          setError("");
        },
        (e) => {
          if (mine === computeSeq.current) setError(errorText(e));
        },
      );
    }, RECOMPUTE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [rows]);

  useEffect(() => {
    if (!slip) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") setSlip(null);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [slip]);

  if (slip) {
    return (
      <div className="screen payroll">
        <div className="toolbar no-print">
          <button type="button" onClick={() => setSlip(null)}>
            رجوع (Esc)
          </button>
        </div>
        <Payslip line={slip} companyName={companyName} />
      </div>
    );
  }

  const label = monthLabel(month);
  const setCell = (employeeId: number, key: keyof Omit<SheetRow, "employee_id">, text: string) =>
    setRows((rs) => rs.map((r) => (r.employee_id === employeeId ? { ...r, [key]: text } : r)));
  const removeRow = (employeeId: number) => setRows((rs) => rs.filter((r) => r.employee_id !== employeeId));

  const lineOf = new Map(lines.map((l) => [l.employee_id, l]));
  const sheetLines = rows.map((r) => lineOf.get(r.employee_id)).filter((l): l is PayrollLine => l !== undefined);
  const inputs = payInputs(rows);
  const anyNegative = sheetLines.some((l) => l.net < 0);
  const sheetSums = sumLines(sheetLines);
  const postedSums = sumLines(posted);

  const doPost = () =>
    post.run(async () => {
      if (!inputs) throw new Error("فيه رقم مكتوب غلط");
      const doc = await api.payrollPost(month, inputs);
      setReloads((n) => n + 1);
      openDoc(doc.id);
    });

  return (
    <div className="screen payroll">
      <div className="toolbar">
        <span className="muted">الشهر</span>
        <select className="month-select" value={month} onChange={(e) => setMonth(e.target.value)}>
          {months.map((m) => (
            <option key={m} value={m}>
              {monthLabel(m)}
            </option>
          ))}
        </select>
        <Message tone="error" text={error} />
      </div>

      {posted.length > 0 ? (
        <div className="card form-grid payroll-posted-card">
          <h2 className="card-title">
            مرتبات {label} المسجلة — {posted.length} موظف
          </h2>
          <div className="scroll">
            <table className="lines payroll-posted">
              <thead>
                <tr>
                  <th>الموظف</th>
                  <th className="num-h">الإجمالي</th>
                  <th className="num-h">تأمينات الموظف</th>
                  <th className="num-h">ضريبة كسب العمل</th>
                  <th className="num-h">صندوق الشهداء</th>
                  <th className="num-h">خصم سلفة</th>
                  <th className="num-h">خصومات</th>
                  <th className="num-h">الصافي</th>
                  <th className="num-h">تأمينات صاحب العمل</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {posted.map((l) => (
                  <tr key={l.employee_id}>
                    <td>
                      {l.code} {l.name}
                    </td>
                    <td className="cell-num">{amountOrEmpty(l.gross)}</td>
                    <td className="cell-num">{amountOrEmpty(l.employee_ins)}</td>
                    <td className="cell-num">{amountOrEmpty(l.tax)}</td>
                    <td className="cell-num">{amountOrEmpty(l.martyrs)}</td>
                    <td className="cell-num">{amountOrEmpty(l.advance)}</td>
                    <td className="cell-num">{amountOrEmpty(l.other)}</td>
                    <td className="cell-num">{amountOrEmpty(l.net)}</td>
                    <td className="cell-num">{amountOrEmpty(l.employer_ins)}</td>
                    <td className="links">
                      <button type="button" className="link" onClick={() => setSlip(l)}>
                        القسيمة
                      </button>
                      {l.doc_id !== null ? (
                        <button type="button" className="link" onClick={() => openDoc(l.doc_id as number)}>
                          القيد
                        </button>
                      ) : null}
                    </td>
                  </tr>
                ))}
                <tr className="r-total">
                  <td>الإجمالي</td>
                  <td className="cell-num">{formatMoney(postedSums.gross)}</td>
                  <td className="cell-num">{formatMoney(postedSums.employee_ins)}</td>
                  <td className="cell-num">{formatMoney(postedSums.tax)}</td>
                  <td className="cell-num">{formatMoney(postedSums.martyrs)}</td>
                  <td className="cell-num">{formatMoney(postedSums.advance)}</td>
                  <td className="cell-num">{formatMoney(postedSums.other)}</td>
                  <td className="cell-num">{formatMoney(postedSums.net)}</td>
                  <td className="cell-num">{formatMoney(postedSums.employer_ins)}</td>
                  <td />
                </tr>
              </tbody>
            </table>
          </div>
        </div>
      ) : null}

      {mayPost && rows.length > 0 ? (
        <div className="card form-grid payroll-sheet">
          <h2 className="card-title">{posted.length > 0 ? "موظفين لسه ما اتعملهمش مرتب الشهر ده" : `كشف ${label}`}</h2>
          <div className="muted">
            الأساسي والبدلات من بيانات الموظف. التأمينات والضريبة وصندوق الشهداء بيتحسبوا لوحدهم (الضريبة ممكن تكتبها بإيدك). شيل الموظف اللي
            مش هيتعمله مرتب.
          </div>
          <div className="scroll">
            <table className="lines payroll-grid">
              <thead>
                <tr>
                  <th>الموظف</th>
                  <th>الأساسي</th>
                  <th>إضافي</th>
                  <th className="num-h">الإجمالي</th>
                  <th className="num-h">التأمينات</th>
                  <th>الضريبة</th>
                  <th>خصم سلفة</th>
                  <th>خصومات</th>
                  <th className="num-h">الصافي</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {rows.map((r) => {
                  const l = lineOf.get(r.employee_id);
                  if (!l) return null;
                  const balance = l.advance_balance;
                  const advance = cellAmount(r.advance);
                  const advanceOver = advance !== null && advance > balance;
                  return (
                    <tr key={r.employee_id} data-employee={l.code}>
                      <td>
                        {l.code} {l.name}
                      </td>
                      <td>
                        <AmountInput className="cell-in" name="basic" value={r.basic} onChange={(t) => setCell(r.employee_id, "basic", t)} />
                      </td>
                      <td>
                        <AmountInput className="cell-in" name="extra" value={r.extra} onChange={(t) => setCell(r.employee_id, "extra", t)} />
                      </td>
                      <td className="cell-num" title={`أساسي ${formatMoney(l.basic)} + بدلات ${formatMoney(l.allowances)} + إضافي ${formatMoney(l.extra)}`}>
                        {formatMoney(l.gross)}
                      </td>
                      <td className="cell-num">{formatMoney(l.employee_ins)}</td>
                      <td>
                        <AmountInput
                          className="cell-in"
                          name="tax"
                          value={r.tax}
                          placeholder={formatMoney(l.tax)}
                          onChange={(t) => setCell(r.employee_id, "tax", t)}
                        />
                      </td>
                      <td>
                        <AmountInput
                          className={advanceOver ? "cell-in bad" : "cell-in"}
                          name="advance"
                          value={r.advance}
                          placeholder={balance !== 0 ? formatMoney(balance) : undefined}
                          title={balance !== 0 ? `رصيد السلف ${formatMoney(balance)}` : "مفيش سلف"}
                          disabled={balance === 0 && r.advance === ""}
                          onChange={(t) => setCell(r.employee_id, "advance", t)}
                        />
                      </td>
                      <td>
                        <AmountInput className="cell-in" name="other" value={r.other} onChange={(t) => setCell(r.employee_id, "other", t)} />
                      </td>
                      <td className={l.net < 0 ? "cell-num net error" : "cell-num net"} title={`بعد صندوق تكريم الشهداء ${formatMoney(l.martyrs)}`}>
                        <b>{formatMoney(l.net)}</b>
                      </td>
                      <td>
                        <button type="button" className="link remove-row" title="شيل من الكشف" onClick={() => removeRow(r.employee_id)}>
                          <Icon name="trash" size={15} />
                        </button>
                      </td>
                    </tr>
                  );
                })}
                <tr className="r-total">
                  <td colSpan={3}>الإجمالي</td>
                  <td className="cell-num">{formatMoney(sheetSums.gross)}</td>
                  <td className="cell-num">{formatMoney(sheetSums.employee_ins)}</td>
                  <td className="cell-num">{formatMoney(sheetSums.tax)}</td>
                  <td className="cell-num">{formatMoney(sheetSums.advance)}</td>
                  <td className="cell-num">{formatMoney(sheetSums.other)}</td>
                  <td className="cell-num">{formatMoney(sheetSums.net)}</td>
                  <td />
                </tr>
              </tbody>
            </table>
          </div>
          <div className="sheet-foot">
            صندوق تكريم الشهداء {formatMoney(sheetSums.martyrs)} — حصة صاحب العمل في التأمينات {formatMoney(sheetSums.employer_ins)} — تكلفة
            الشهر على الشركة <b>{formatMoney(sheetSums.gross + sheetSums.employer_ins)}</b>
          </div>
          <div className="toolbar">
            <button type="button" className="primary" disabled={post.busy || inputs === null || anyNegative} onClick={() => void doPost()}>
              تسجيل كشف {label}
            </button>
            <Message tone="error" text={post.error} />
          </div>
        </div>
      ) : null}

      {pending === 0 && posted.length === 0 && rows.length === 0 ? (
        <div className="card muted">{mayPost ? "مفيش موظفين نشطين. ضيفهم من شاشة الموظفين." : "مفيش مرتبات مسجلة للشهر ده."}</div>
      ) : null}
    </div>
  );
}
