// The employee and payroll records as the program sends and takes them.
// Amounts are integer hundredths, rates basis points.

// The staff list's row is shared with the screens that pick an employee.
export type { Employee } from "./commands";

export type NewEmployee = {
  name: string;
  job: string;
  hired: string;
  national_id: string;
  basic: number;
  allowances: number;
  insured_wage: number;
  active: boolean;
};

export type EmployeeTxKind = "salary_payment" | "advance" | "advance_repayment";

export type EmployeeTx = {
  kind: EmployeeTxKind;
  employee_id: number;
  date: string;
  amount: number;
  cash_account_id: number | null;
  note: string;
};

export interface EmployeeStatementRow {
  doc_id: number;
  date: string;
  kind: string;
  voucher_type: string | null;
  number: number;
  memo: string;
  salary: number;
  advance: number;
}

// One sheet row as sent: null leaves the amount to the program.
export type PayInput = {
  employee_id: number;
  basic: number;
  extra: number;
  advance: number;
  other: number;
  tax: number | null;
  employee_ins: null;
  employer_ins: null;
  martyrs: null;
};

export interface PayrollLine {
  employee_id: number;
  code: string;
  name: string;
  job: string;
  month: string;
  basic: number;
  allowances: number;
  extra: number;
  gross: number;
  insured_wage: number;
  employee_ins: number;
  martyrs: number;
  tax: number;
  advance: number;
  other: number;
  net: number;
  employer_ins: number;
  advance_balance: number;
  doc_id: number | null;
}

export type InsuranceLimits = { year: number; min: number; max: number };
export type Bracket = { upto: number | null; bp: number };
export type PhaseOut = { above: number; from_bracket: number };

export type PayrollSettings = {
  employee_ins_bp: number;
  employer_ins_bp: number;
  limits: InsuranceLimits[];
  martyrs_bp: number;
  exemption: number;
  brackets: Bracket[];
  phase_out: PhaseOut[];
};
