import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Company } from "../company";
import type { ReportSpec } from "../report/spec";
import {
  accessImportApi,
  api,
  backupsApi,
  exportReport,
  importApi,
  isAccessFile,
  postOpening,
  reportsApi,
  uploadName,
  usersApi,
} from "./commands";
import { answerJson, stubUploads } from "../testing/uploads";

interface Sent {
  url: string;
  body: unknown;
  headers: Record<string, string>;
}

let sent: Sent[] = [];

beforeEach(() => {
  sent = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const raw = init.body;
    sent.push({
      url,
      body: typeof raw === "string" ? JSON.parse(raw) : raw,
      headers: init.headers as Record<string, string>,
    });
    return new Response("null", { status: 200 });
  });
});

afterEach(() => vi.unstubAllGlobals());

const company: Company = {
  name: "Acme",
  activity: "",
  phone: "",
  address: "",
  tax_id: "",
  commercial_reg: "",
  footer: "",
};
const rec = { a: 1 };
const lines = [{ b: 2 }];

// Each operation, the command it sends and its argument object exactly.
const table: [string, () => Promise<unknown>, string, Record<string, unknown>][] = [
  ["info", () => api.info(), "info", {}],
  ["setCompany", () => api.setCompany(company), "set_company", { company }],
  ["lockPeriod", () => api.lockPeriod("2026-01-31"), "lock_period", { until: "2026-01-31" }],
  ["accounts", () => api.accounts(), "accounts", {}],
  ["accountCreate", () => api.accountCreate(rec), "account_create", { account: rec }],
  ["parties", () => api.parties("customer", "ah"), "parties_search", { kind: "customer", q: "ah" }],
  ["party", () => api.party(4), "party_get", { id: 4 }],
  ["partySave new", () => api.partySave("supplier", null, rec), "party_save", { kind: "supplier", id: null, party: rec }],
  ["partySave absent id", () => api.partySave("supplier", undefined, rec), "party_save", { kind: "supplier", id: null, party: rec }],
  ["partySave existing", () => api.partySave("customer", 9, rec), "party_save", { kind: "customer", id: 9, party: rec }],
  ["partyBalances", () => api.partyBalances("customer"), "party_balances", { kind: "customer" }],
  ["statement", () => api.statement(3, "", "2026-02-01"), "party_statement", { id: 3, from: null, to: "2026-02-01" }],
  ["items", () => api.items(), "items", {}],
  ["searchItems", () => api.searchItems("x"), "items_search", { q: "x" }],
  ["itemSave", () => api.itemSave(null, rec), "item_save", { id: null, item: rec }],
  ["docs", () => api.docs("sale", "q", 50, 25), "docs_list", { kind: "sale", search: "q", offset: 50, limit: 25 }],
  ["doc", () => api.doc(7), "doc_get", { id: 7 }],
  ["postTrade", () => api.postTrade(rec), "trade_post", { doc: rec }],
  ["postVoucher", () => api.postVoucher(rec), "voucher_post", { voucher: rec }],
  ["postAdjustment", () => api.postAdjustment("2026-01-01", "n", lines), "adjustment_post", { date: "2026-01-01", note: "n", lines }],
  ["postJournal", () => api.postJournal("2026-01-01", "m", lines), "journal_post", { date: "2026-01-01", memo: "m", lines }],
  ["voidDoc", () => api.voidDoc(5, "2026-01-02", "r"), "doc_void", { id: 5, date: "2026-01-02", reason: "r" }],
  ["openInvoices", () => api.openInvoices(2), "open_invoices", { partyId: 2 }],
  ["employees", () => api.employees(), "employees_list", {}],
  ["employeeSave", () => api.employeeSave(3, rec), "employee_save", { id: 3, employee: rec }],
  ["employeeStatement", () => api.employeeStatement(3), "employee_statement", { id: 3 }],
  ["payrollDraft", () => api.payrollDraft("2026-01"), "payroll_draft", { month: "2026-01" }],
  ["payrollCompute", () => api.payrollCompute("2026-01", lines), "payroll_compute", { month: "2026-01", lines }],
  ["payrollPost", () => api.payrollPost("2026-01", lines), "payroll_post", { month: "2026-01", lines }],
  ["payslips by month", () => api.payslips({ month: "2026-01" }), "payslips", { month: "2026-01", employeeId: null, docId: null }],
  ["payslips by employee and doc", () => api.payslips({ employeeId: 4, docId: 8 }), "payslips", { month: null, employeeId: 4, docId: 8 }],
  ["employeeTx", () => api.employeeTx(rec), "employee_tx", { t: rec }],
  ["payrollSettings", () => api.payrollSettings(), "payroll_settings", {}],
  ["setPayrollSettings", () => api.setPayrollSettings(rec), "set_payroll_settings", { settings: rec }],
  ["assets", () => api.assets("2026-03-31"), "assets_register", { asOf: "2026-03-31" }],
  ["assetSchedule", () => api.assetSchedule(2026), "assets_schedule", { year: 2026 }],
  ["assetSave", () => api.assetSave(null, rec), "asset_save", { id: null, asset: rec }],
  ["postDepreciation", () => api.postDepreciation("2026-03"), "depreciation_post", { through: "2026-03" }],
  ["disposeAsset", () => api.disposeAsset(rec), "asset_dispose", { disposal: rec }],
  ["setDepSameMonth", () => api.setDepSameMonth(false), "set_dep_same_month", { same: false }],
  ["dashboard", () => api.dashboard("", ""), "dashboard", { from: null, to: "" }],
  ["dashboard with from", () => api.dashboard("2026-01-01", "2026-01-31"), "dashboard", { from: "2026-01-01", to: "2026-01-31" }],
  ["openPayments", () => api.openPayments(6), "open_payments", { partyId: 6 }],
  ["returnableLines", () => api.returnableLines(6), "returnable_lines", { id: 6 }],
  ["allocate", () => api.allocate(1, 2, 300), "allocate", { paymentId: 1, invoiceId: 2, amount: 300 }],
  ["trialBalance", () => api.trialBalance("", ""), "trial_balance", { from: null, to: null }],
  ["vatSummary", () => api.vatSummary("2026-01-01", ""), "vat_summary", { from: "2026-01-01", to: null }],
  ["checks", () => api.checks(), "integrity_checks", {}],
  ["postOpening", () => postOpening(rec), "opening_post", { opening: rec }],
  ["backups list", () => backupsApi.list(), "backups_list", {}],
  ["backups now", () => backupsApi.now(), "backup_now", {}],
  ["backups restore", () => backupsApi.restore("b.db"), "backup_restore", { name: "b.db" }],
  ["backups folder", () => backupsApi.folder(), "backups_folder", {}],
  ["session", () => usersApi.session(), "session", {}],
  ["login", () => usersApi.login("sara", "secret1"), "login", { name: "sara", password: "secret1" }],
  ["logout", () => usersApi.logout(), "logout", {}],
  ["users list", () => usersApi.list(), "users_list", {}],
  ["user create", () => usersApi.create("a", "pw1234", "cashier"), "user_create", { name: "a", password: "pw1234", role: "cashier" }],
  ["user update", () => usersApi.update(2, "viewer", false), "user_update", { id: 2, role: "viewer", active: false }],
  ["user password", () => usersApi.password(2, "pw9999"), "user_password", { id: 2, password: "pw9999" }],
  ["listPreview", () => importApi.listPreview("items", "S1"), "import_list_preview", { kind: "items", sheet: "S1" }],
  ["listApply", () => importApi.listApply("items", "S1"), "import_list_apply", { kind: "items", sheet: "S1" }],
  ["listPreview of a CSV", () => importApi.listPreview("customers", null), "import_list_preview", { kind: "customers", sheet: null }],
  ["erpPreview", () => importApi.erpPreview(), "import_erp_preview", {}],
  ["erpApply", () => importApi.erpApply(), "import_erp_apply", {}],
  ["import close", () => importApi.close(), "import_close", {}],
  ["access preview", () => accessImportApi.preview(), "import_access_preview", {}],
  ["access apply", () => accessImportApi.apply(), "import_access_apply", {}],
  ["access close", () => accessImportApi.close(), "import_access_close", {}],
  ["cashFlow keeps empty texts", () => reportsApi.cashFlow("", "2026-12-31"), "cash_flow", { from: "", to: "2026-12-31" }],
  ["equity keeps empty texts", () => reportsApi.equity("2026-01-01", ""), "equity_changes", { from: "2026-01-01", to: "" }],
  ["notes", () => reportsApi.notes("2026-12-31"), "fin_notes", { asOf: "2026-12-31" }],
  ["vatReturn", () => reportsApi.vatReturn(2026), "vat_return", { year: 2026 }],
  ["monthly", () => reportsApi.monthly(2026), "monthly_summary", { year: 2026 }],
  ["income", () => reportsApi.income("", "2026-12-31"), "income_statement", { from: null, to: "2026-12-31" }],
  ["balance", () => reportsApi.balance("2026-12-31"), "balance_sheet", { asOf: "2026-12-31" }],
  ["ledger", () => reportsApi.ledger(11, "2026-01-01", ""), "account_ledger", { id: 11, from: "2026-01-01", to: null }],
  ["stock", () => reportsApi.stock("", ""), "stock_report", { from: null, to: null }],
];

describe("the command table", () => {
  it.each(table)("%s sends exactly its command and arguments", async (_, call, cmd, args) => {
    await call();
    expect(sent).toHaveLength(1);
    expect(sent[0].url).toBe(`/ipc/${cmd}`);
    expect(sent[0].body).toStrictEqual(args);
    expect(sent[0].headers["content-type"]).toBe("application/json");
  });

  it("covers 76 commands and never the messaging link", async () => {
    const names = new Set(table.map(([, , cmd]) => cmd));
    names.add("import_open").add("import_access_open").add("export_xlsx");
    expect(names.size).toBe(76);
    expect(names.has("open_whatsapp")).toBe(false);
  });

  it("sends a report without the rows' document references", async () => {
    const spec: ReportSpec = {
      title: "كشف حساب",
      columns: [
        { title: "التاريخ", kind: "date" },
        { title: "البيان", kind: "text", width: 40 },
        { title: "مدين", kind: "money" },
      ],
      rows: [
        { style: "head", cells: [null, "رصيد أول", 0] },
        { style: "line", cells: ["2026-01-05", "فاتورة", 1250], docId: 12 },
        { style: "total", cells: [null, "الإجمالي", 1250] },
      ],
    };
    await exportReport(spec);
    expect(sent[0].url).toBe("/ipc/export_xlsx");
    expect(sent[0].body).toStrictEqual({
      spec: {
        title: "كشف حساب",
        columns: [
          { title: "التاريخ", kind: "date" },
          { title: "البيان", kind: "text", width: 40 },
          { title: "مدين", kind: "money" },
        ],
        rows: [
          { style: "head", cells: [null, "رصيد أول", 0] },
          { style: "line", cells: ["2026-01-05", "فاتورة", 1250] },
          { style: "total", cells: [null, "الإجمالي", 1250] },
        ],
      },
    });
    await exportReport({ ...spec, subtitle: "Acme — 2026" });
    expect((sent[1].body as { spec: { subtitle: string } }).spec.subtitle).toBe("Acme — 2026");
  });
});

describe("uploads", () => {
  it.each([
    ["Data.XLSX", "file.xlsx"],
    ["backup", "file.backup"],
    ["shop.2024.accdb", "file.accdb"],
    ["قائمة العملاء.csv", "file.csv"],
    ["x.Ta b-le!", "file.table"],
    ["noext.", "file."],
  ])("%j travels as %j", (name, sent) => {
    expect(uploadName(name)).toBe(sent);
  });

  it("sends the file's bytes as the body with only the extension as its name", async () => {
    const uploads = stubUploads(() => answerJson({ kind: "book", sheets: [] }));
    const file = new File([new Uint8Array([0, 1, 2, 255])], "Secret Customers.XLSX");
    await importApi.open(file);
    await accessImportApi.open(new File([new Uint8Array([9])], "shop.MDB"));
    expect(uploads[0].url).toBe("/ipc/import_open");
    expect(Array.from(uploads[0].body)).toEqual([0, 1, 2, 255]);
    expect(uploads[0].headers["x-file-name"]).toBe("file.xlsx");
    expect(uploads[0].headers["content-type"]).toBe("application/octet-stream");
    expect(uploads[1].url).toBe("/ipc/import_access_open");
    expect(uploads[1].headers["x-file-name"]).toBe("file.mdb");
    expect(sent).toHaveLength(0);
  });

  it("refuses a file above the program's limit without reading or sending it", async () => {
    const uploads = stubUploads(() => answerJson({ kind: "csv", sheets: [] }));
    const huge = (size: number) => {
      const read = vi.fn(async () => new ArrayBuffer(0));
      return { file: { name: "big.csv", size, arrayBuffer: read } as unknown as File, read };
    };
    const over = huge(100 * 1024 * 1024 + 1);
    await expect(importApi.open(over.file)).rejects.toBe("الملف كبير أوي: أكبر من 100 ميجا");
    await expect(accessImportApi.open({ ...over.file, name: "shop.accdb" } as File)).rejects.toBe("الملف كبير أوي: أكبر من 100 ميجا");
    expect(over.read).not.toHaveBeenCalled();
    expect(uploads).toHaveLength(0);
    // The limit itself is allowed: the program takes a file of exactly that size.
    const at = huge(100 * 1024 * 1024);
    await expect(importApi.open(at.file)).resolves.toEqual({ kind: "csv", sheets: [] });
    expect(at.read).toHaveBeenCalledOnce();
    expect(uploads).toHaveLength(1);
  });

  it("reports the bytes sent, and answers and refuses as every command does", async () => {
    const steps: [number, number][] = [];
    stubUploads((_, progress) => {
      progress(2, 4);
      progress(4, 4);
      return answerJson({ kind: "csv", sheets: [] });
    });
    const file = new File([new Uint8Array([1, 2, 3, 4])], "a.csv");
    await expect(importApi.open(file, (s, t) => steps.push([s, t]))).resolves.toEqual({ kind: "csv", sheets: [] });
    expect(steps).toEqual([
      [2, 4],
      [4, 4],
    ]);
    stubUploads(() => answerJson("الملف ده مش Excel أو تالف", 400));
    await expect(importApi.open(file)).rejects.toBe("الملف ده مش Excel أو تالف");
    // The engine gave up on the request: no answer at all.
    stubUploads(() => ({ status: 0, body: "" }));
    await expect(accessImportApi.open(file)).rejects.toThrow("Load failed");
  });

  it.each([
    ["shop.accdb", true],
    ["SHOP.MDB", true],
    ["shop.mdb.xlsx", false],
    ["accdb", false],
    ["shop.mdbx", false],
  ])("%j is an Access file: %j", (name, yes) => {
    expect(isAccessFile(name)).toBe(yes);
  });
});
