// The employees screen in the real window: an employee added, paid an
// advance and repaying part of it, the statement with its running sums, and
// an employee without a hiring date edited.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Program, waitFor } from "./harness";

let p: Program;

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await p.menu("الموظفين", "الموظفين");
  await waitFor("the staff list", () => p.exists("table.staff"));
});

afterAll(async () => {
  await p?.stop();
});

const value = (name: string) => p.js<string>(`return document.querySelector('.employee-panel [name="${name}"]').value;`);
const staffRow = (code: string) =>
  p.js<string[]>(
    `const r = [...document.querySelectorAll('table.staff tbody tr')].find((r) => r.children[0].textContent === arguments[0]);
     return r ? [...r.children].map((c) => c.textContent.trim()) : [];`,
    code,
  );

async function typeIn(name: string, text: string) {
  await p.type(`.employee-panel [name="${name}"]`, text);
}

describe("the employees screen in the window", () => {
  it("adds an employee whose insured wage follows the basic while the employee is new", async () => {
    expect(await p.text("table.staff tbody td")).toBe("مفيش موظفين. ضيف الموظف بأجره، وبعدين سجّل كشف المرتبات كل شهر.");
    await p.clickText("button", "+ موظف");
    await waitFor("the new employee's form", async () => (await p.text(".employee-panel .form-head")) === "موظف جديد");
    const today = await p.js<string>("const d = new Date(); return [d.getDate(), d.getMonth() + 1].map((n) => String(n).padStart(2, '0')).join('/') + '/' + d.getFullYear();");
    expect(await value("hired")).toBe(today);
    await typeIn("name", "سامح فؤاد");
    await typeIn("job", "أمين مخزن");
    await typeIn("basic", "7000");
    expect(await value("insured_wage")).toBe("7000");
    await typeIn("basic", "7500");
    expect(await value("insured_wage")).toBe("7500");
    await p.clickText(".employee-panel button.primary", "حفظ");
    await waitFor("the new employee's statement", async () => (await p.text(".employee-statement .form-head")) === "سامح فؤاد");
    expect(await staffRow("E001")).toEqual(["E001", "سامح فؤاد", "أمين مخزن", "7,500.00", "", "", ""]);
    expect(await p.text(".staff-summary")).toBe("1 موظف — مرتبات مستحقة 0.00 — سلف 0.00");
    const stored = (await p.call("employees_list")).ok as { insured_wage: number }[];
    expect(stored[0].insured_wage).toBe(750000);
  });

  it("gives an advance and takes part of it back, with the running sums in the statement", async () => {
    await p.clickText(".mode-buttons button", "سلفة");
    await waitFor("the advance form", async () => (await p.text(".employee-panel .form-head")) === "سلفة: سامح فؤاد");
    expect(await value("cash_account")).not.toBe("");
    await typeIn("amount", "1500");
    await typeIn("note", "مقدم");
    await p.clickText(".employee-panel button.primary", "تسجيل (Ctrl+S)");
    await waitFor("the advance in the list", async () => (await staffRow("E001"))[6] === "1,500.00");

    await p.clickText(".mode-buttons button", "سداد سلفة نقدًا");
    await waitFor("the repayment form", async () => (await value("amount")) === "1500.00");
    await typeIn("amount", "400");
    await p.clickText(".employee-panel button.primary", "تسجيل (Ctrl+S)");
    await waitFor("the repayment in the list", async () => (await staffRow("E001"))[6] === "1,100.00");

    await waitFor("both movements", async () => (await p.texts("table.statement tbody tr")).length === 3);
    const rows = await p.js<string[][]>(
      "return [...document.querySelectorAll('table.statement tbody tr')].map((r) => [...r.children].map((c) => c.textContent.trim() + '|' + (c.title || '')));",
    );
    expect(rows[0].slice(1)).toEqual(["سلفة موظف|", "|الرصيد 0.00", "1,500.00|الرصيد 1,500.00"]);
    expect(rows[1].slice(1)).toEqual(["سداد سلفة|", "|الرصيد 0.00", "-400.00|الرصيد 1,100.00"]);
    expect(rows[2]).toEqual(["الرصيد|", "0.00|", "1,100.00|"]);
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "employees.png"));
  });

  it("keeps an unknown hiring date unknown when an employee is edited", async () => {
    const r = await p.call("employee_save", { id: null, employee: { name: "هالة", basic: 500000 } });
    await p.menu("المبيعات", "فواتير البيع");
    await p.menu("الموظفين", "الموظفين");
    await waitFor("the second employee", async () => (await staffRow("E002")).length > 0);
    await p.clickText("table.staff tbody td", "هالة");
    await p.clickText(".mode-buttons button", "البيانات");
    await waitFor("the form", async () => (await p.text(".employee-panel .form-head")) === "E002 هالة");
    expect(await value("hired")).toBe("");
    await typeIn("job", "سكرتيرة");
    await p.clickText(".employee-panel button.primary", "حفظ");
    await waitFor("the saved job", async () => (await staffRow("E002"))[2] === "سكرتيرة");
    const stored = ((await p.call("employees_list")).ok as { id: number; hired: string }[]).find((e) => e.id === r.ok);
    expect(stored!.hired).toBe("");
  });
});
