// Every IPC command the interface sends, with its argument object exactly as
// sent. Screens call these operations and nothing else.
import type { Company } from "../company";
import type { Session, SessionUser, Role } from "../permissions";
import type { ReportSpec } from "../report/spec";
import { exportSpec } from "../report/spec";
import type { AssetRegister, ScheduleRow } from "./assets";
import type { BackupEntry } from "./backups";
import { invoke, periodArgs, postBytes, type SentBytes } from "./invoke";
import type { EmployeeStatementRow, PayrollLine, PayrollSettings } from "./payroll";

// Records whose fields the owning screens define.
export type Rec = Record<string, unknown>;
type Id = number | null | undefined;

const idOrNull = (id: Id) => (id === undefined ? null : id);

export interface Info {
  company: Company;
  vat_bp: number;
  lock_date: string | null;
  customers_account: number;
  suppliers_account: number;
  inventory_account: number;
  salaries_payable_account: number;
  advances_account: number;
  opening_id: number | null;
  dep_same_month: boolean;
}

export interface PostedDoc {
  id: number;
  number: number;
}

// The answers of the document commands and of the lookups the forms share.
export interface DocRow {
  id: number;
  number: number;
  date: string;
  party: string | null;
  total: number;
  voided: boolean;
}

export interface DocsPage {
  total: number;
  rows: DocRow[];
}

export interface DocLine {
  item_id: number | null;
  account_id: number | null;
  description: string;
  qty_milli: number;
  price: number;
  discount_bp: number;
  // After the line's share of the document discount.
  amount: number;
  vat: number;
  cost: number;
  doc_discount: number;
}

export interface DocHeader {
  id: number;
  kind: string;
  number: number;
  date: string;
  party_id: number | null;
  party: string | null;
  payment: "cash" | "credit" | null;
  voucher_type: string | null;
  ref_doc_id: number | null;
  note: string;
  voided_by: number | null;
  discount: number;
  // After the document discount, before VAT.
  subtotal: number;
  vat: number;
  total: number;
  lines: DocLine[];
}

export interface InvoiceStatus {
  status: "paid" | "partial" | "unpaid" | "voided";
  total: number;
  returned: number;
  allocated: number;
  outstanding: number;
  paid_date: string | null;
}

export interface EntryLine {
  account_code: string;
  account_name: string;
  party_name: string | null;
  memo: string;
  debit: number;
  credit: number;
}

export interface Allocation {
  payment_id: number;
  invoice_id: number;
  payment_number: number;
  invoice_number: number;
  amount: number;
}

export interface DocAnswer {
  doc: DocHeader;
  status: InvoiceStatus | null;
  entry: EntryLine[];
  allocations: Allocation[];
  unallocated: number | null;
}

export interface OpenInvoice {
  id: number;
  number: number;
  date: string;
  total: number;
  outstanding: number;
}

export interface ReturnableLine {
  item_id: number | null;
  account_id: number | null;
  description: string;
  qty_milli: number;
  price: number;
  discount_bp: number;
  is_service: boolean;
  // What the line takes when one return takes back all that is left of the
  // invoice; null on every line when the invoice cannot be returned whole so.
  rest: { amount: number; doc_discount: number; vat: number } | null;
}

export interface Party {
  id: number;
  kind: "customer" | "supplier";
  code: string;
  name: string;
  phone: string | null;
  address: string | null;
  credit_limit: number;
}

export interface PartyBalance {
  id: number;
  code: string;
  name: string;
  balance: number;
  credit_limit: number;
  over_limit: boolean;
}

export interface Item {
  id: number;
  code: string;
  name: string;
  unit: string;
  sale_price: number;
  reorder_milli: number;
  on_hand_milli: number;
  stock_value: number;
  is_service: boolean;
}

export interface Employee {
  id: number;
  code: string;
  name: string;
  job: string;
  hired: string;
  national_id: string;
  basic: number;
  allowances: number;
  insured_wage: number;
  active: boolean;
  salary_due: number;
  advances: number;
}

export const api = {
  info: () => invoke<Info>("info"),
  setCompany: (company: Company) => invoke("set_company", { company }),
  lockPeriod: (until: string) => invoke("lock_period", { until }),
  accounts: () => invoke<Rec[]>("accounts"),
  accountCreate: (account: Rec) => invoke<number>("account_create", { account }),
  parties: (kind: string, q: string) => invoke<Party[]>("parties_search", { kind, q }),
  party: (id: number) => invoke<Party>("party_get", { id }),
  partySave: (kind: string, id: Id, party: Rec) => invoke<number>("party_save", { kind, id: idOrNull(id), party }),
  partyBalances: (kind: string) => invoke<PartyBalance[]>("party_balances", { kind }),
  statement: (id: number, from: string, to: string) => invoke<LedgerStatement>("party_statement", { id, ...periodArgs(from, to) }),
  items: () => invoke<Item[]>("items"),
  searchItems: (q: string) => invoke<Item[]>("items_search", { q }),
  itemSave: (id: Id, item: Rec) => invoke<number>("item_save", { id: idOrNull(id), item }),
  docs: (kind: string, search: string, offset: number, limit: number) =>
    invoke<DocsPage>("docs_list", { kind, search, offset, limit }),
  doc: (id: number) => invoke<DocAnswer>("doc_get", { id }),
  postTrade: (doc: Rec) => invoke<PostedDoc>("trade_post", { doc }),
  postVoucher: (voucher: Rec) => invoke<PostedDoc>("voucher_post", { voucher }),
  postAdjustment: (date: string, note: string, lines: Rec[]) => invoke<PostedDoc>("adjustment_post", { date, note, lines }),
  postJournal: (date: string, memo: string, lines: Rec[]) => invoke<PostedDoc>("journal_post", { date, memo, lines }),
  voidDoc: (id: number, date: string, reason: string) => invoke<PostedDoc>("doc_void", { id, date, reason }),
  openInvoices: (partyId: number) => invoke<OpenInvoice[]>("open_invoices", { partyId }),
  employees: () => invoke<Employee[]>("employees_list"),
  employeeSave: (id: Id, employee: Rec) => invoke<number>("employee_save", { id: idOrNull(id), employee }),
  employeeStatement: (id: number) => invoke<EmployeeStatementRow[]>("employee_statement", { id }),
  payrollDraft: (month: string) => invoke<PayrollLine[]>("payroll_draft", { month }),
  payrollCompute: (month: string, lines: Rec[]) => invoke<PayrollLine[]>("payroll_compute", { month, lines }),
  payrollPost: (month: string, lines: Rec[]) => invoke<PostedDoc>("payroll_post", { month, lines }),
  payslips: (filter: { month?: string | null; employeeId?: number | null; docId?: number | null }) =>
    invoke<PayrollLine[]>("payslips", {
      month: filter.month ?? null,
      employeeId: filter.employeeId ?? null,
      docId: filter.docId ?? null,
    }),
  employeeTx: (t: Rec) => invoke<PostedDoc>("employee_tx", { t }),
  payrollSettings: () => invoke<PayrollSettings>("payroll_settings"),
  setPayrollSettings: (settings: Rec) => invoke("set_payroll_settings", { settings }),
  assets: (asOf: string) => invoke<AssetRegister>("assets_register", { asOf }),
  assetSchedule: (year: number) => invoke<ScheduleRow[]>("assets_schedule", { year }),
  assetSave: (id: Id, asset: Rec) => invoke<number>("asset_save", { id: idOrNull(id), asset }),
  postDepreciation: (through: string) => invoke<PostedDoc[]>("depreciation_post", { through }),
  disposeAsset: (disposal: Rec) => invoke<PostedDoc>("asset_dispose", { disposal }),
  setDepSameMonth: (same: boolean) => invoke("set_dep_same_month", { same }),
  dashboard: (from: string, to: string) => invoke<Dashboard>("dashboard", { from: from ? from : null, to }),
  openPayments: (partyId: number) => invoke<OpenPayment[]>("open_payments", { partyId }),
  returnableLines: (id: number) => invoke<ReturnableLine[]>("returnable_lines", { id }),
  allocate: (paymentId: number, invoiceId: number, amount: number) => invoke("allocate", { paymentId, invoiceId, amount }),
  trialBalance: (from: string, to: string) => invoke<TrialRow[]>("trial_balance", periodArgs(from, to)),
  vatSummary: (from: string, to: string) => invoke<VatSummary>("vat_summary", periodArgs(from, to)),
  checks: () => invoke<CheckRow[]>("integrity_checks"),
};

export const postOpening = (opening: Rec) => invoke<PostedDoc>("opening_post", { opening });

export const backupsApi = {
  list: () => invoke<BackupEntry[]>("backups_list"),
  now: () => invoke<string>("backup_now"),
  restore: (name: string) => invoke<string>("backup_restore", { name }),
  folder: () => invoke<string>("backups_folder"),
};

export const usersApi = {
  session: () => invoke<Session>("session"),
  login: (name: string, password: string) => invoke<SessionUser>("login", { name, password }),
  logout: () => invoke("logout"),
  list: () => invoke<SessionUser[]>("users_list"),
  create: (name: string, password: string, role: Role) => invoke<number>("user_create", { name, password, role }),
  update: (id: number, role: Role, active: boolean) => invoke("user_update", { id, role, active }),
  password: (id: number, password: string) => invoke("user_password", { id, password }),
};

// Only the extension travels, never the file's own name: "Data.XLSX" → "file.xlsx".
export function uploadName(fileName: string): string {
  const lower = fileName.toLowerCase();
  const dot = lower.lastIndexOf(".");
  const ext = dot >= 0 ? lower.slice(dot + 1) : lower;
  return "file." + ext.replace(/[^a-z0-9]/g, "");
}

export function isAccessFile(fileName: string): boolean {
  return /\.(accdb|mdb)$/i.test(fileName);
}

// The answers of the imports. Counts are plain integers, amounts integer
// hundredths, dates "YYYY-MM-DD".
export type ListKind = "customers" | "suppliers" | "items";

export interface OpenedFile {
  kind: "erp" | "book" | "csv";
  // Empty for a CSV file.
  sheets: string[];
}

export interface AccessSummary {
  shop: string;
  customers: number;
  suppliers: number;
  items: number;
  sales: number;
  purchases: number;
  payments: number;
  allocations: number;
}

export interface ListPreviewRow {
  row: number;
  values: string[];
  error: string | null;
}

export interface ListPreview {
  columns: string[];
  rows: ListPreviewRow[];
  ok: number;
  bad: number;
}

export interface ErpReport {
  company: string;
  start: string;
  accounts: number;
  customers: number;
  suppliers: number;
  items: number;
  opening_error: string | null;
  posted: number;
  assets: number;
  depreciation_docs: number;
  failed: string[];
  skipped: string[];
}

export interface AccessReport {
  shop: string;
  start: string;
  customers: number;
  suppliers: number;
  items: number;
  services: number;
  sales: number;
  purchases: number;
  returns: number;
  receipts: number;
  payments: number;
  allocations: number;
  opening_items: number;
  opening_value: number;
  opening_error: string | null;
  posted: number;
  sales_total: number;
  purchases_total: number;
  receipts_total: number;
  payments_total: number;
  failed: string[];
  skipped: string[];
  warnings: string[];
}

// The program refuses an upload above this size with this text; the page
// says so before it reads the file at all, since reading it whole into the
// page would cost its size in memory for nothing.
export const kMaxUploadBytes = 100 * 1024 * 1024;
export const kUploadTooLargeText = "الملف كبير أوي: أكبر من 100 ميجا";

async function upload<T>(cmd: string, file: Blob & { name: string }, onSent?: SentBytes): Promise<T> {
  if (file.size > kMaxUploadBytes) throw kUploadTooLargeText;
  const bytes = new Uint8Array(await file.arrayBuffer());
  return postBytes(`/ipc/${cmd}`, bytes, { "x-file-name": uploadName(file.name) }, onSent) as Promise<T>;
}

export const importApi = {
  open: (file: Blob & { name: string }, onSent?: SentBytes) => upload<OpenedFile>("import_open", file, onSent),
  // sheet is null for a CSV file, which has none.
  listPreview: (kind: ListKind, sheet: string | null) => invoke<ListPreview>("import_list_preview", { kind, sheet }),
  listApply: (kind: ListKind, sheet: string | null) => invoke<number>("import_list_apply", { kind, sheet }),
  erpPreview: () => invoke<ErpReport>("import_erp_preview"),
  erpApply: () => invoke<null>("import_erp_apply"),
  close: () => invoke("import_close"),
};

export const accessImportApi = {
  open: (file: Blob & { name: string }, onSent?: SentBytes) => upload<AccessSummary>("import_access_open", file, onSent),
  preview: () => invoke<AccessReport>("import_access_preview"),
  apply: () => invoke<null>("import_access_apply"),
  close: () => invoke("import_access_close"),
};

// Answers of the master-data, dashboard and report commands. Amounts are
// integer hundredths, quantities integer thousandths, dates "YYYY-MM-DD".

export type NewParty = {
  name: string;
  phone: string | null;
  address: string | null;
  credit_limit: number;
};

export type NewItem = {
  name: string;
  unit: string;
  sale_price: number;
  reorder_milli: number;
  is_service: boolean;
};

export type NewAccount = {
  code: string;
  name: string;
  type: string;
  category: string;
  is_cash: boolean;
};

export interface LedgerRow {
  date: string;
  doc_id: number;
  kind: string;
  number: number;
  memo: string;
  debit: number;
  credit: number;
  balance: number;
}

// The account ledger and the party statement.
export interface LedgerStatement {
  opening: number;
  rows: LedgerRow[];
  closing: number;
}

export interface OpenPayment {
  id: number;
  kind: string;
  voucher_type: string | null;
  number: number;
  date: string;
  unallocated: number;
}

export interface DashboardPeriod {
  from: string;
  to: string;
  net_sales: number;
  gross_profit: number;
  net_profit: number;
}

export interface Dashboard {
  to: string;
  net_sales: number;
  gross_profit: number;
  net_profit: number;
  prev: DashboardPeriod | null;
  cash: number;
  receivables: number;
  payables: number;
  inventory: number;
  months: { month: string; net_sales: number; gross_profit: number }[];
  costs: { name: string; amount: number }[];
  top_customers: { id: number; name: string; net_sales: number }[];
  top_items: { id: number; name: string; unit: string; qty_milli: number; net_sales: number }[];
  reorder: { id: number; name: string; on_hand_milli: number; reorder_milli: number }[];
  over_limit: { id: number; name: string; balance: number; credit_limit: number }[];
  unallocated_count: number;
  unallocated_total: number;
  recent: { id: number; number: number; date: string; party: string | null; total: number; status: string }[];
  payroll: { late_total: number; late_count: number; missing_month: string | null };
}

export interface TrialRow {
  code: string;
  name: string;
  type: string;
  opening_debit: number;
  opening_credit: number;
  debit: number;
  credit: number;
  balance: number;
}

export interface VatSummary {
  sales_vat: number;
  sales_returns_vat: number;
  purchases_vat: number;
  purchase_returns_vat: number;
  output: number;
  input: number;
  net: number;
}

export interface CheckRow {
  name: string;
  ok: boolean;
  detail: string;
}

export interface Section {
  title: string;
  lines: { account_id: number; code: string; name: string; amount: number }[];
  total: number;
}

export interface LabeledAmount {
  label: string;
  amount: number;
}

export interface IncomeStatement {
  sales: Section;
  cost_of_sales: Section;
  gross_profit: number;
  expenses: Section[];
  total_expenses: number;
  operating_profit: number;
  other_revenue: Section[];
  net_profit: number;
}

export interface BalanceSheet {
  as_of: string;
  assets: Section[];
  total_assets: number;
  liabilities: Section[];
  total_liabilities: number;
  equity: Section;
  profit: number;
  total_equity: number;
  difference: number;
}

export interface CashFlow {
  from: string;
  to: string;
  net_profit: number;
  adjustments: LabeledAmount[];
  working_capital: LabeledAmount[];
  operating: number;
  investing_lines: LabeledAmount[];
  investing: number;
  financing_lines: LabeledAmount[];
  financing: number;
  net_change: number;
  cash_start: number;
  cash_end: number;
  cash_books: number;
  difference: number;
}

export interface EquityChanges {
  from: string;
  to: string;
  columns: string[];
  // One value per column, then the row's total.
  rows: { label: string; values: number[] }[];
  balance_sheet_total: number;
  difference: number;
}

export interface FinNotes {
  as_of: string;
  policies: string[];
  notes: { title: string; lines: LabeledAmount[]; total_label: string; total: number }[];
}

export interface VatMonth {
  month: string;
  sales: number;
  output: number;
  purchases: number;
  input: number;
  net: number;
  start: number;
  paid: number;
  end: number;
}

export interface VatReturn {
  year: number;
  months: VatMonth[];
  vat_out_account: number;
}

export interface MonthlyRow {
  month: string;
  sales: number;
  cost_of_sales: number;
  gross_profit: number;
  expenses: number;
  other_revenue: number;
  net_profit: number;
  purchases: number;
  collections: number;
  payments: number;
}

export interface StockRow {
  item_id: number;
  code: string;
  name: string;
  unit: string;
  opening_qty: number;
  opening_value: number;
  in_qty: number;
  in_value: number;
  out_qty: number;
  out_value: number;
  closing_qty: number;
  closing_value: number;
  reorder_milli: number;
  needs_reorder: boolean;
}

export const reportsApi = {
  cashFlow: (from: string, to: string) => invoke<CashFlow>("cash_flow", { from, to }),
  equity: (from: string, to: string) => invoke<EquityChanges>("equity_changes", { from, to }),
  notes: (asOf: string) => invoke<FinNotes>("fin_notes", { asOf }),
  vatReturn: (year: number) => invoke<VatReturn>("vat_return", { year }),
  monthly: (year: number) => invoke<MonthlyRow[]>("monthly_summary", { year }),
  income: (from: string, to: string) => invoke<IncomeStatement>("income_statement", periodArgs(from, to)),
  balance: (asOf: string) => invoke<BalanceSheet>("balance_sheet", { asOf }),
  ledger: (id: number, from: string, to: string) => invoke<LedgerStatement>("account_ledger", { id, ...periodArgs(from, to) }),
  stock: (from: string, to: string) => invoke<StockRow[]>("stock_report", periodArgs(from, to)),
};

// The full path of the written workbook.
export const exportReport = (spec: ReportSpec) => invoke<string>("export_xlsx", { spec: exportSpec(spec) });
