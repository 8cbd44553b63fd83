// The staff list's filtering and totals, the cash transactions it offers,
// and the running sums of an employee's statement.
import type { Employee, EmployeeStatementRow, EmployeeTxKind } from "../../client/payroll";
import { keyMatches } from "../../format/nameKey";
import { voucherTypeName } from "../../names";

export interface TxKind {
  kind: EmployeeTxKind;
  label: string;
  accountLabel: string;
  hint: string;
}

// In the order the panel offers them.
export const TX_KINDS: readonly TxKind[] = [
  { kind: "salary_payment", label: "صرف مرتب", accountLabel: "اتصرف من", hint: "بيتخصم من المرتب المستحق له. سجّل كشف الشهر الأول." },
  { kind: "advance", label: "سلفة", accountLabel: "اتصرف من", hint: "بتتخصم بعد كده من كشف المرتبات، أو بتتسدد نقدًا." },
  { kind: "advance_repayment", label: "سداد سلفة نقدًا", accountLabel: "استلمته في", hint: "الموظف رجّع جزء من السلفة للخزينة." },
];

// Active employees, and former ones when asked, whose name, code or job
// holds the typed text, however either is spelt.
export function shownEmployees(all: readonly Employee[], search: string, withFormer: boolean): Employee[] {
  return all.filter((e) => (e.active || withFormer) && keyMatches(search, e.name, e.code, e.job));
}

// The count is of the staff still working; the totals take in former staff
// too, who may still be owed a salary or owe an advance.
export function staffSummary(all: readonly Employee[]): { count: number; salaryDue: number; advances: number } {
  let count = 0;
  let salaryDue = 0;
  let advances = 0;
  for (const e of all) {
    if (e.active) count++;
    salaryDue += e.salary_due;
    advances += e.advances;
  }
  return { count, salaryDue, advances };
}

export function entryDescription(row: EmployeeStatementRow): string {
  const typeName = voucherTypeName(row.voucher_type);
  if (typeName) return typeName;
  if (row.kind === "opening") return "رصيد افتتاحي";
  return row.memo;
}

// Each row with the balance of both columns down to it, in the order given.
export function withRunningSums(rows: readonly EmployeeStatementRow[]): { row: EmployeeStatementRow; salary: number; advance: number }[] {
  let salary = 0;
  let advance = 0;
  return rows.map((row) => {
    salary += row.salary;
    advance += row.advance;
    return { row, salary, advance };
  });
}
