// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Employee, EmployeeStatementRow } from "../../client/payroll";
import { stubCommands } from "../../testing/commands";
import { byText, click, mount, settle, typeInto, type Mounted } from "../../testing/render";
import type { Account } from "../../widgets/accounts";
import { EmployeeForm } from "./EmployeeForm";
import { EmployeeStatement } from "./EmployeeStatement";
import { EmployeeTxForm } from "./EmployeeTxForm";
import { entryDescription, shownEmployees, staffSummary, TX_KINDS } from "./employees";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const emp = (over: Partial<Employee>): Employee => ({
  id: 1,
  code: "E1",
  name: "أحمد",
  job: "",
  hired: "",
  national_id: "",
  basic: 500000,
  allowances: 0,
  insured_wage: 0,
  active: true,
  salary_due: 0,
  advances: 0,
  ...over,
});

const staff = [
  emp({ id: 1, code: "E1", name: "Ahmed", job: "محاسب", salary_due: 1000 }),
  emp({ id: 2, code: "E10", name: "منى", job: "كاشير" }),
  emp({ id: 3, code: "E12", name: "sara", active: false, salary_due: 500, advances: 700 }),
  emp({ id: 4, code: "E2", name: "كريم", job: "سواق" }),
];

describe("the staff list", () => {
  it.each([
    ["E1", false, ["E1", "E10"]],
    ["E1", true, ["E1", "E10", "E12"]],
    ["ahmed", false, ["E1"]],
    ["Ahmed", false, ["E1"]],
    ["e12", true, ["E12"]],
    ["مني", false, ["E10"]],
    ["كاش", false, ["E10"]],
    ["", false, ["E1", "E10", "E2"]],
  ])("%j (former staff %j) shows %j", (search, former, codes) => {
    expect(shownEmployees(staff, search, former).map((e) => e.code)).toEqual(codes);
  });

  it("counts the staff still working and totals what everyone is owed and owes", () => {
    expect(staffSummary(staff)).toEqual({ count: 3, salaryDue: 1500, advances: 700 });
  });
});

const cash: Account[] = [
  { id: 7, code: "1101", name: "الخزينة", type: "asset", category: "", is_cash: true, active: true },
  { id: 8, code: "1102", name: "البنك", type: "asset", category: "", is_cash: true, active: true },
];

const input = (name: string) => m!.container.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;

describe("the employee form", () => {
  it("lets a new employee's insured wage follow the basic until it is typed, and presets the hiring date to today", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 4, 7));
    const sent = stubCommands({ employee_save: () => 5 });
    const saved: number[] = [];
    m = mount(<EmployeeForm employee={null} onSaved={(id) => saved.push(id)} />);
    expect(input("hired").value).toBe("07/05/2026");
    expect(input("active")).toBeNull();
    typeInto(input("name"), "منى");
    typeInto(input("basic"), "6000");
    expect(input("insured_wage").value).toBe("6000");
    typeInto(input("insured_wage"), "5000");
    typeInto(input("basic"), "6500");
    expect(input("insured_wage").value).toBe("5000");
    click(byText(m.container, "button", "حفظ"));
    await settle();
    expect(sent[0].args).toEqual({
      id: null,
      employee: { name: "منى", job: "", hired: "2026-05-07", national_id: "", basic: 650000, allowances: 0, insured_wage: 500000, active: true },
    });
    expect(saved).toEqual([5]);
  });

  it("keeps an existing employee's unknown hiring date unknown and the insured wage apart from the basic", async () => {
    const sent = stubCommands({ employee_save: () => 3 });
    m = mount(<EmployeeForm employee={emp({ id: 3, basic: 400000, insured_wage: 350000 })} onSaved={() => {}} />);
    expect(input("hired").value).toBe("");
    typeInto(input("basic"), "4500");
    expect(input("insured_wage").value).toBe("3500.00");
    click(input("active"));
    click(byText(m.container, "button", "حفظ"));
    await settle();
    expect(sent[0].args).toMatchObject({ id: 3, employee: { hired: "", basic: 450000, insured_wage: 350000, active: false } });
  });

  it("refuses an amount that does not read before sending anything", async () => {
    const sent = stubCommands({});
    m = mount(<EmployeeForm employee={null} onSaved={() => {}} />);
    typeInto(input("allowances"), "1٫2٫3");
    click(byText(m.container, "button", "حفظ"));
    await settle();
    expect(m.container.querySelector(".error")!.textContent).toBe("فيه رقم مكتوب غلط");
    expect(sent).toHaveLength(0);
  });
});

describe("the cash transactions", () => {
  const [salary, advance, repayment] = TX_KINDS;

  it("starts a payment to an employee owed nothing empty, and a repayment at the advances owed", () => {
    stubCommands({});
    m = mount(<EmployeeTxForm employee={emp({})} tx={salary} cashAccounts={cash} onDone={() => {}} />);
    expect(input("amount").value).toBe("");
    m.unmount();
    m = mount(<EmployeeTxForm employee={emp({ advances: 150000 })} tx={repayment} cashAccounts={cash} onDone={() => {}} />);
    expect(input("amount").value).toBe("1500.00");
    expect(m.container.textContent).toContain("استلمته في");
  });

  it("sends the transaction from the first cash account once the list arrives", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2026, 4, 7));
    const sent = stubCommands({ employee_tx: () => ({ id: 9, number: 1 }) });
    const done = vi.fn();
    m = mount(<EmployeeTxForm employee={emp({ id: 4 })} tx={advance} cashAccounts={[]} onDone={done} />);
    m.root.render(<EmployeeTxForm employee={emp({ id: 4 })} tx={advance} cashAccounts={cash} onDone={done} />);
    await settle();
    typeInto(input("amount"), "250");
    click(byText(m.container, "button", "تسجيل (Ctrl+S)"));
    await settle();
    expect(sent[0].args).toEqual({ t: { kind: "advance", employee_id: 4, date: "2026-05-07", amount: 25000, cash_account_id: 7, note: "" } });
    expect(done).toHaveBeenCalled();
  });

  it("says the amount is mistyped, and shows the program's refusal as sent", async () => {
    stubCommands({ employee_tx: () => Promise.reject("المبلغ لازم أكبر من صفر") });
    m = mount(<EmployeeTxForm employee={emp({})} tx={advance} cashAccounts={cash} onDone={() => {}} />);
    typeInto(input("amount"), "12.345");
    click(byText(m.container, "button", "تسجيل (Ctrl+S)"));
    await settle();
    expect(m.container.querySelector(".error")!.textContent).toBe("المبلغ مكتوب غلط");
    typeInto(input("amount"), "");
    click(byText(m.container, "button", "تسجيل (Ctrl+S)"));
    await settle();
    expect(m.container.querySelector(".error")!.textContent).toBe("المبلغ لازم أكبر من صفر");
  });
});

const entry = (over: Partial<EmployeeStatementRow>): EmployeeStatementRow => ({
  doc_id: 1,
  date: "2026-03-05",
  kind: "payment",
  voucher_type: null,
  number: 1,
  memo: "",
  salary: 0,
  advance: 0,
  ...over,
});

describe("the employee's statement", () => {
  it.each([
    [entry({ voucher_type: "employee_advance" }), "سلفة موظف"],
    [entry({ voucher_type: "payroll", kind: "journal" }), "كشف مرتبات"],
    [entry({ kind: "opening", memo: "x" }), "رصيد افتتاحي"],
    [entry({ kind: "journal", memo: "تسوية" }), "تسوية"],
  ])("describes %j as %j", (row, text) => {
    expect(entryDescription(row)).toBe(text);
  });

  it("gives each movement the running balance of its column, and opens its document on a double click", async () => {
    stubCommands({
      employee_statement: () => [
        entry({ doc_id: 11, voucher_type: "employee_advance", advance: 150000 }),
        entry({ doc_id: 12, kind: "journal", voucher_type: "payroll", date: "2026-03-31", salary: 700000, advance: -50000 }),
        entry({ doc_id: 13, voucher_type: "salary_payment", date: "2026-04-02", salary: -700000 }),
      ],
      payslips: () => Promise.reject("مش مسموح"),
    });
    const opened: number[] = [];
    m = mount(
      <EmployeeStatement employee={emp({ name: "أحمد", job: "محاسب", hired: "2026-01-10", advances: 100000 })} companyName="" openDoc={(id) => opened.push(id)} />,
    );
    await settle();
    expect(m.container.querySelector(".muted")!.textContent).toBe("محاسب — من 10/01/2026");
    const rows = [...m.container.querySelectorAll("table.statement tbody tr")];
    expect(rows.map((r) => [...r.children].map((c) => c.textContent))).toEqual([
      ["05/03/2026", "سلفة موظف", "", "1,500.00"],
      ["31/03/2026", "كشف مرتبات", "7,000.00", "-500.00"],
      ["02/04/2026", "صرف مرتب", "-7,000.00", ""],
      ["الرصيد", "0.00", "1,000.00"],
    ]);
    expect(rows.slice(0, 3).map((r) => [r.children[2].getAttribute("title"), r.children[3].getAttribute("title")])).toEqual([
      ["الرصيد 0.00", "الرصيد 1,500.00"],
      ["الرصيد 7,000.00", "الرصيد 1,000.00"],
      ["الرصيد 0.00", "الرصيد 1,000.00"],
    ]);
    click(rows[1], "dblclick");
    expect(opened).toEqual([12]);
    expect(m.container.querySelector(".error")).toBeNull();
  });
});
