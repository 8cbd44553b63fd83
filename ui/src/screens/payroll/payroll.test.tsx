// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Info } from "../../client/commands";
import type { PayInput, PayrollLine } from "../../client/payroll";
import type { ScreenProps } from "../../shell/screens";
import { stubCommands, type Sent } from "../../testing/commands";
import { byText, click, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { Payslip } from "./Payslip";
import { PayrollScreen, RECOMPUTE_DELAY_MS } from "./Payroll";
import { payInputs, payrollMonths, presetPayrollMonth, type SheetRow } from "./sheet";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const row = (over: Partial<SheetRow> = {}): SheetRow => ({ employee_id: 1, basic: "8000.00", extra: "", advance: "", other: "", tax: "", ...over });

describe("reading the sheet", () => {
  it("reads blank cells as 0, leaves a blank tax to the program, and a typed one as typed", () => {
    expect(payInputs([row(), row({ employee_id: 2, basic: "6000", extra: "١٢٫٥", tax: "0" })])).toEqual([
      { employee_id: 1, basic: 800000, extra: 0, advance: 0, other: 0, tax: null, employee_ins: null, employer_ins: null, martyrs: null },
      { employee_id: 2, basic: 600000, extra: 1250, advance: 0, other: 0, tax: 0, employee_ins: null, employer_ins: null, martyrs: null },
    ]);
  });

  it.each([["basic", "80o0"], ["extra", "-5"], ["advance", "1.234"], ["other", "x"], ["tax", "abc"]] as const)(
    "has no lines while %s holds %j",
    (key, text) => {
      expect(payInputs([row(), row({ employee_id: 2, [key]: text })])).toBeNull();
    },
  );

  it.each([
    ["2026-03-19", "2026-02"],
    ["2026-03-20", "2026-03"],
    ["2026-01-05", "2025-12"],
    ["2026-12-31", "2026-12"],
  ])("on %s starts on %s", (today, month) => {
    expect(presetPayrollMonth(today)).toBe(month);
  });

  it("offers 26 months, newest first, from the month after this one", () => {
    const months = payrollMonths("2026-12-05");
    expect(months).toHaveLength(26);
    expect([months[0], months[1], months[25]]).toEqual(["2027-01", "2026-12", "2024-12"]);
  });
});

function line(id: number, over: Partial<PayrollLine> = {}): PayrollLine {
  return {
    employee_id: id,
    code: `E00${id}`,
    name: `موظف ${id}`,
    job: "",
    month: "2026-03",
    basic: 800000,
    allowances: 0,
    extra: 0,
    gross: 800000,
    insured_wage: 0,
    employee_ins: 0,
    martyrs: 0,
    tax: 0,
    advance: 0,
    other: 0,
    net: 800000,
    employer_ins: 0,
    advance_balance: 0,
    doc_id: null,
    ...over,
  };
}

// Employee 2 owes an advance of 500.00.
const BALANCES: Record<number, number> = { 2: 50000 };

// What the program would answer: the net less what the sheet deducts.
function computed(inputs: PayInput[]): PayrollLine[] {
  return inputs.map((i) => {
    const gross = i.basic + i.extra;
    const tax = i.tax ?? 1000;
    const net = gross - tax - i.other - i.advance;
    return line(i.employee_id, { basic: i.basic, extra: i.extra, gross, tax, other: i.other, advance: i.advance, net, advance_balance: BALANCES[i.employee_id] ?? 0 });
  });
}

const props = (over: Partial<ScreenProps> = {}): ScreenProps => ({
  screen: { s: "payroll" },
  session: { users_exist: false, user: null },
  info: {} as Info,
  companyName: "شركة النور",
  can: () => true,
  go: () => {},
  openDoc: () => {},
  openNew: () => {},
  posted: () => {},
  back: () => {},
  reload: async () => {},
  ...over,
});

async function openSheet(handlers: Parameters<typeof stubCommands>[0] = {}): Promise<Sent[]> {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date(2026, 2, 25));
  const sent = stubCommands({
    payslips: () => [],
    payroll_draft: () => [line(1), line(2, { advance_balance: BALANCES[2] })],
    payroll_compute: (a) => computed(a.lines as PayInput[]),
    ...handlers,
  });
  m = mount(<PayrollScreen {...props()} />);
  await settle();
  await act(async () => {
    await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS);
  });
  await settle();
  return sent;
}

const cellInput = (code: string, name: string) => m!.container.querySelector<HTMLInputElement>(`tr[data-employee="${code}"] input[name="${name}"]`)!;
const computes = (sent: Sent[]) => sent.filter((s) => s.cmd === "payroll_compute");
const postButton = () => byText(m!.container, "button", "تسجيل كشف مارس 2026") as HTMLButtonElement;

describe("the payroll sheet", () => {
  it("sends one recompute for a burst of typing, once the typing pauses", async () => {
    const sent = await openSheet();
    expect(computes(sent)).toHaveLength(1);
    for (const t of ["1", "12", "125"]) {
      typeInto(cellInput("E001", "extra"), t);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS - 50);
      });
    }
    expect(computes(sent)).toHaveLength(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(50);
    });
    await settle();
    expect(computes(sent)).toHaveLength(2);
    expect((computes(sent)[1].args.lines as PayInput[]).map((l) => l.extra)).toEqual([12500, 0]);
    expect(m!.container.querySelector('tr[data-employee="E001"]')!.children[3].textContent).toBe("8,125.00");
  });

  it("keeps a typed tax for that employee only, and hands it back to the program when cleared", async () => {
    const sent = await openSheet();
    typeInto(cellInput("E002", "tax"), "0");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS);
    });
    expect((computes(sent).at(-1)!.args.lines as PayInput[]).map((l) => l.tax)).toEqual([null, 0]);
    typeInto(cellInput("E002", "tax"), "");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS);
    });
    expect((computes(sent).at(-1)!.args.lines as PayInput[]).map((l) => l.tax)).toEqual([null, null]);
  });

  it("stops recomputing and posting while a cell does not read, and marks the cell", async () => {
    const sent = await openSheet();
    typeInto(cellInput("E001", "other"), "5x");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS * 2);
    });
    expect(computes(sent)).toHaveLength(1);
    expect(cellInput("E001", "other").classList.contains("bad")).toBe(true);
    expect(postButton().disabled).toBe(true);
  });

  it("marks an advance above the balance without stopping the sheet, and keeps the cell shut without a balance", async () => {
    await openSheet();
    expect(cellInput("E001", "advance").disabled).toBe(true);
    expect(cellInput("E001", "advance").title).toBe("مفيش سلف");
    expect(cellInput("E002", "advance").title).toBe("رصيد السلف 500.00");
    typeInto(cellInput("E002", "advance"), "600");
    expect(cellInput("E002", "advance").classList.contains("bad")).toBe(true);
    expect(postButton().disabled).toBe(false);
  });

  it("keeps posting shut while a net is below zero", async () => {
    await openSheet();
    typeInto(cellInput("E002", "other"), "9000");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS);
    });
    await settle();
    expect(m!.container.querySelector('tr[data-employee="E002"] td.net')!.classList.contains("error")).toBe(true);
    expect(postButton().disabled).toBe(true);
  });

  it("drops an answer that a newer recompute overtook", async () => {
    const answers: ((v: PayrollLine[]) => void)[] = [];
    const sent = await openSheet({
      payroll_compute: (a) => new Promise<PayrollLine[]>((r) => answers.push(() => r(computed(a.lines as PayInput[])))),
    });
    answers.shift()!([]);
    await settle();
    for (const t of ["100", "200"]) {
      typeInto(cellInput("E001", "extra"), t);
      await act(async () => {
        await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS);
      });
    }
    expect(computes(sent)).toHaveLength(3);
    await act(async () => answers[1]([]));
    await act(async () => answers[0]([]));
    await settle();
    expect(m!.container.querySelector('tr[data-employee="E001"]')!.children[3].textContent).toBe("8,200.00");
  });

  it("leaves the sheet away and sends nothing once every row is taken out", async () => {
    const sent = await openSheet();
    for (const b of [...m!.container.querySelectorAll("button.remove-row")]) click(b);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(RECOMPUTE_DELAY_MS * 2);
    });
    expect(m!.container.querySelector(".payroll-sheet")).toBeNull();
    expect(computes(sent)).toHaveLength(1);
    expect(m!.container.textContent).toContain("مفيش موظفين نشطين. ضيفهم من شاشة الموظفين.");
  });

  it("posts the sheet as shown and opens the payroll journal", async () => {
    const opened: number[] = [];
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    vi.setSystemTime(new Date(2026, 2, 25));
    const sent = stubCommands({
      payslips: () => [],
      payroll_draft: () => [line(1)],
      payroll_compute: (a) => computed(a.lines as PayInput[]),
      payroll_post: () => ({ id: 41, number: 3 }),
    });
    m = mount(<PayrollScreen {...props({ openDoc: (id) => opened.push(id) })} />);
    await settle();
    click(postButton());
    await settle();
    expect(sent.find((s) => s.cmd === "payroll_post")!.args).toEqual({
      month: "2026-03",
      lines: [{ employee_id: 1, basic: 800000, extra: 0, advance: 0, other: 0, tax: null, employee_ins: null, employer_ins: null, martyrs: null }],
    });
    expect(opened).toEqual([41]);
  });

  it("shows a refusal of the month beside the month and only posted payslips to a user who may not post", async () => {
    const sent = stubCommands({ payslips: () => [line(1, { doc_id: 9 })], payroll_draft: () => [] });
    m = mount(<PayrollScreen {...props({ can: (p) => p !== "journals" })} />);
    await settle();
    expect(sent.map((s) => s.cmd)).toEqual(["payslips"]);
    expect(m.container.querySelector(".payroll-posted-card .card-title")!.textContent).toMatch(/المسجلة — 1 موظف$/);
    m.unmount();
    stubCommands({ payslips: () => Promise.reject("التاريخ غلط"), payroll_draft: () => [] });
    m = mount(<PayrollScreen {...props()} />);
    await settle();
    expect(m.container.querySelector(".toolbar .error")!.textContent).toBe("التاريخ غلط");
  });
});

describe("the payslip", () => {
  it("leaves out the lines that are zero but the basic, the totals and the net", () => {
    m = mount(<Payslip line={line(1, { net: 800000 })} companyName="شركة النور" />);
    expect([...m.container.querySelectorAll(".slip-line")].map((l) => l.firstChild!.textContent)).toEqual([
      "الأساسي",
      "إجمالي المستحق",
      "إجمالي الاستقطاعات",
    ]);
    expect(m.container.querySelector(".slip-net")!.textContent).toBe("صافي المرتب8,000.00");
    expect(m.container.textContent).not.toContain("أجر الاشتراك التأميني");
  });

  it("adds every deduction into their total", () => {
    m = mount(<Payslip line={line(1, { employee_ins: 100, tax: 200, martyrs: 3, advance: 5000, other: 700, insured_wage: 700000 })} companyName="" />);
    const lines = [...m.container.querySelectorAll(".slip-line")].map((l) => [...l.children].map((c) => c.textContent));
    expect(lines.at(-1)).toEqual(["إجمالي الاستقطاعات", "60.03"]);
    expect(m.container.textContent).toContain("أجر الاشتراك التأميني 7,000.00");
  });

  it("prints with the page marked for the payslip alone until the print is over", () => {
    const print = vi.fn();
    vi.stubGlobal("print", print);
    m = mount(<Payslip line={line(1)} companyName="" />);
    click(byText(m.container, "button", "طباعة القسيمة"));
    expect(print).toHaveBeenCalledTimes(1);
    expect(document.body.classList.contains("print-slip")).toBe(true);
    act(() => {
      window.dispatchEvent(new Event("afterprint"));
    });
    expect(document.body.classList.contains("print-slip")).toBe(false);
  });
});
