// The payroll screen in the real window: the month it starts on, a sheet
// edited and recomputed, posted, and a payslip printed to PDF.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Key, printedText, Program, waitFor } from "./harness";

let p: Program;
let pdf: string;

// The employees of the book, added through the program's own commands.
async function addEmployee(name: string, basic: number, allowances: number, insured: number): Promise<number> {
  const r = await p.call("employee_save", { id: null, employee: { name, job: "محاسب", basic, allowances, insured_wage: insured } });
  expect(r.err).toBeUndefined();
  return r.ok as number;
}

beforeAll(async () => {
  p = new Program();
  pdf = join(p.dir, "slip.pdf");
  p.env.VARLO_PRINT_TO = pdf;
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  const ahmed = await addEmployee("أحمد علي", 800000, 100000, 700000);
  await addEmployee("منى سامي", 600000, 0, 600000);
  expect((await p.call("employee_tx", { t: { kind: "advance", employee_id: ahmed, date: "2026-03-05", amount: 100000 } })).err).toBeUndefined();
});

afterAll(async () => {
  await p?.stop();
});

const monthValue = () => p.js<string>("return document.querySelector('.month-select').value;");
const cell = (code: string, n: number) =>
  p.js<string>(`return document.querySelector('tr[data-employee="${code}"]').children[arguments[0]].textContent.trim();`, n);

async function openPayrollOn(date: string) {
  await p.menu("المبيعات", "فواتير البيع");
  await p.setToday(date);
  await p.menu("الموظفين", "كشف المرتبات");
  await waitFor("the month choice", () => p.exists(".month-select"));
}

describe("the payroll screen in the window", () => {
  it("starts on the month just ended before the 20th and on the current month from the 20th", async () => {
    await openPayrollOn("2026-03-19");
    expect(await monthValue()).toBe("2026-02");
    const options = await p.texts(".month-select option");
    expect(options).toHaveLength(26);
    expect([options[0], options[25]]).toEqual(["أبريل 2026", "مارس 2024"]);
    await openPayrollOn("2026-03-20");
    expect(await monthValue()).toBe("2026-03");
    await waitFor("the sheet", () => p.exists('tr[data-employee="E002"]'));
    expect(await p.text(".payroll-sheet .card-title")).toBe("كشف مارس 2026");
  });

  it("sends the whole sheet once, 250 ms after the typing stops, and shows the program's figures", async () => {
    // The draft's own recompute has gone by the time the sheet has settled.
    await new Promise((r) => setTimeout(r, 600));
    await p.js(`
      window.__computes = [];
      const f = window.fetch;
      window.fetch = (u, i) => {
        if (String(u).endsWith('/payroll_compute')) window.__computes.push({ at: performance.now(), body: JSON.parse(i.body) });
        return f(u, i);
      };
      document.addEventListener('input', () => { window.__lastInput = performance.now(); }, true);
    `);
    const extra = await p.d.findElement({ css: 'tr[data-employee="E001"] input[name="extra"]' });
    await extra.sendKeys("1250");
    await waitFor("the recomputed gross", async () => (await cell("E001", 3)) === "10,250.00");
    await new Promise((r) => setTimeout(r, 600));
    const seen = await p.js<{ computes: { at: number; body: { lines: { employee_id: number; extra: number }[] } }[]; last: number }>(
      "return { computes: window.__computes, last: window.__lastInput };",
    );
    expect(seen.computes).toHaveLength(1);
    expect(seen.computes[0].at - seen.last).toBeGreaterThanOrEqual(249);
    expect(seen.computes[0].body.lines.map((l) => l.extra)).toEqual([125000, 0]);
    expect(await p.js("return document.querySelector('tr[data-employee=\"E001\"]').children[3].title")).toBe(
      "أساسي 8,000.00 + بدلات 1,000.00 + إضافي 1,250.00",
    );
    expect(await p.js("return document.querySelector('tr[data-employee=\"E002\"] input[name=\"advance\"]').disabled")).toBe(true);
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "payroll.png"));
  });

  it("posts the sheet, opens its journal, and lists the month's payslips", async () => {
    await p.clickText(".payroll-sheet button.primary", "تسجيل كشف مارس 2026");
    await waitFor("the payroll journal", async () => (await p.text(".crumb-title")) === "عرض مستند");
    await p.menu("الموظفين", "كشف المرتبات");
    await waitFor("the posted payslips", async () => (await p.text(".payroll-posted-card .card-title")) === "مرتبات مارس 2026 المسجلة — 2 موظف");
    expect(await p.exists(".payroll-sheet")).toBe(false);
    const totals = await p.texts(".payroll-posted tr.r-total td");
    expect(totals[0]).toBe("الإجمالي");
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "payroll-posted.png"));
  });

  it("prints a payslip alone, with the employee's net", async () => {
    const net = await p.js<string>(
      "return [...document.querySelectorAll('.payroll-posted tbody tr')].find((r) => r.textContent.includes('E001')).children[7].textContent.trim();",
    );
    expect(net).toMatch(/^[0-9,]+\.[0-9]{2}$/);
    await p.js("[...document.querySelectorAll('.payroll-posted tbody tr')].find((r) => r.textContent.includes('E001')).querySelector('button.link').click();");
    await waitFor("the payslip", () => p.exists(".payslip"));
    expect(await p.text(".slip-title")).toBe("قسيمة مرتب مارس 2026");
    expect(await p.text(".slip-net .cell-num")).toBe(net);
    if (process.env.VARLO_SHOTS) await p.screenshot(join(process.env.VARLO_SHOTS, "payslip.png"));

    await p.clickText(".payslip button", "طباعة القسيمة");
    const text = await printedText(pdf);
    expect(text).toContain("قسيمة مرتب مارس 2026");
    expect(text).toContain("أحمد علي");
    expect(text).toContain(net);
    for (const label of ["لوحة المؤشرات", "فواتير البيع", "سندات القبض", "كشف المرتبات", "Varlo 0.1.1"]) {
      expect(text).not.toContain(label);
    }
    await waitFor("the page out of payslip printing", async () => !(await p.js<boolean>("return document.body.classList.contains('print-slip')")));

    await p.press(Key.ESCAPE);
    await waitFor("the month again", () => p.exists(".payroll-posted"));
  });
});
