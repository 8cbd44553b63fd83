// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Info } from "../../client/commands";
import type { PayrollSettings } from "../../client/payroll";
import type { Session } from "../../permissions";
import type { ScreenProps } from "../../shell/screens";
import { stubCommands, type Handler } from "../../testing/commands";
import { byText, click, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { backupKind, backupSize, backupTime } from "./backups";
import { percentText, readPercent } from "./payrollSettings";
import { SettingsScreen } from "./Settings";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

describe("the backups list", () => {
  it.each([
    ["varlo-20260101-080000-auto.db", "تلقائية"],
    ["varlo-20260101-080000-before-restore.db", "قبل استرجاع"],
    ["varlo-20260101-080000-manual.db", "يدوية"],
  ])("lists %s as %s", (name, kind) => {
    expect(backupKind(name)).toBe(kind);
  });

  it.each([
    [0, "1 كيلو"],
    [512, "1 كيلو"],
    [1535, "1 كيلو"],
    [1536, "2 كيلو"],
    [1048576, "1024 كيلو"],
    [1048577, "1.0 ميجا"],
    [5347738, "5.1 ميجا"],
  ])("writes %d bytes as %j", (bytes, text) => {
    expect(backupSize(bytes)).toBe(text);
  });

  it("writes the time in the local day and the 24-hour clock", () => {
    expect(backupTime(new Date(2026, 0, 5, 7, 3).getTime() / 1000)).toBe("05/01/2026 07:03");
    expect(backupTime(new Date(2026, 11, 31, 23, 59).getTime() / 1000)).toBe("31/12/2026 23:59");
  });
});

describe("rates as percentages", () => {
  it.each([
    [1100, "11"],
    [1875, "18.75"],
    [5, "0.05"],
    [10, "0.1"],
    [0, "0"],
  ])("%d bp show as %j", (bp, text) => {
    expect(percentText(bp)).toBe(text);
    expect(readPercent(text)).toBe(bp);
  });

  it.each([
    ["", 0],
    ["1.005", 101],
    ["1.0049", 100],
    ["7.", 700],
    ["١٢", Number.NaN],
    ["12%", Number.NaN],
    [".5", Number.NaN],
    ["1e2", Number.NaN],
  ])("%j is stored as %d", (text, bp) => {
    expect(readPercent(text)).toBe(bp);
  });
});

const DEFAULTS: PayrollSettings = {
  employee_ins_bp: 1100,
  employer_ins_bp: 1875,
  limits: [
    { year: 2026, min: 270000, max: 1670000 },
    { year: 2027, min: 320000, max: 1930000 },
  ],
  martyrs_bp: 5,
  exemption: 2000000,
  brackets: [
    { upto: 4000000, bp: 0 },
    { upto: 5500000, bp: 1000 },
    { upto: null, bp: 2750 },
  ],
  phase_out: [
    { above: 60000000, from_bracket: 1 },
    { above: 70000000, from_bracket: 2 },
  ],
};

const INFO: Info = {
  company: { name: "شركة النور", activity: "", phone: "", address: "", tax_id: "", commercial_reg: "", footer: "" },
  vat_bp: 1400,
  lock_date: "2025-12-31",
  dep_same_month: true,
} as Info;

function open(session: Session, handlers: Record<string, Handler> = {}, info: Info = INFO) {
  const sent = stubCommands({
    payroll_settings: () => DEFAULTS,
    users_list: () => [{ id: 1, name: "sara", role: "admin", active: true }],
    backups_list: () => [],
    backups_folder: () => "/data/Varlo/backups",
    ...handlers,
  });
  const reload = vi.fn(async () => {});
  const props = { screen: { s: "settings" }, session, info, reload, companyName: "", can: () => true } as unknown as ScreenProps;
  m = mount(<SettingsScreen {...props} />);
  return { sent, reload };
}

const NOBODY: Session = { users_exist: false, user: null };
const SARA: Session = { users_exist: true, user: { id: 1, name: "sara", role: "admin", active: true } };
const within = (sel: string) => m!.container.querySelector<HTMLElement>(sel)!;
const inputIn = (sel: string, name: string) => within(sel).querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
const saved = (sent: ReturnType<typeof open>["sent"]) => sent.filter((s) => s.cmd === "set_payroll_settings");

describe("the payroll settings", () => {
  it("stores typed percentages in basis points and keeps the open bracket open", async () => {
    const { sent } = open(SARA, { set_payroll_settings: () => null });
    await settle();
    const card = ".payroll-settings";
    expect(inputIn(card, "employer_ins").value).toBe("18.75");
    expect(within(card).querySelectorAll("input[name=upto]")).toHaveLength(2);
    expect(within(card).textContent).toContain("وأكتر");
    expect(within(card).textContent).toContain("الدخل الكبير بيخسر الشرائح الأقل: فوق 600,000.00 الحساب من الشريحة 2، فوق 700,000.00 الحساب من الشريحة 3. (قانون 7 لسنة 2024)");
    typeInto(inputIn(card, "employee_ins"), "18.75");
    typeInto(inputIn(card, "employer_ins"), "0.05");
    typeInto(inputIn(card, "martyrs"), "");
    click(byText(within(card), "button", "حفظ إعدادات المرتبات"));
    await settle();
    expect(saved(sent)[0].args).toEqual({ settings: { ...DEFAULTS, employee_ins_bp: 1875, employer_ins_bp: 5, martyrs_bp: 0 } });
    expect(within(card).querySelector(".ok")!.textContent).toBe("اتحفظت إعدادات المرتبات");
    typeInto(inputIn(card, "exemption"), "20000");
    expect(within(card).querySelector(".ok")).toBeNull();
  });

  it.each([
    ["exemption", 0, "20000x", "فيه رقم مكتوب غلط"],
    ["max", 1, "19300.001", "فيه رقم مكتوب غلط"],
    ["upto", 0, "4OOOO", "فيه رقم مكتوب غلط"],
    ["rate", 1, "١٠", "فيه نسبة مكتوبة غلط"],
    ["martyrs", 0, "0,05", "فيه نسبة مكتوبة غلط"],
  ])("refuses %s #%d holding %j with %j and stores nothing", async (name, index, text, error) => {
    const { sent } = open(SARA, { set_payroll_settings: () => null });
    await settle();
    const field = within(".payroll-settings").querySelectorAll<HTMLInputElement>(`input[name="${name}"]`)[index];
    typeInto(field, text);
    expect(field.classList.contains("bad")).toBe(true);
    click(byText(within(".payroll-settings"), "button", "حفظ إعدادات المرتبات"));
    await settle();
    expect(within(".payroll-settings .error").textContent).toBe(error);
    expect(saved(sent)).toHaveLength(0);
  });

  it("adds a year with the last year's bounds", async () => {
    const { sent } = open(SARA, { set_payroll_settings: () => null });
    await settle();
    click(byText(within(".payroll-settings"), "button", "+ سنة"));
    expect([...within(".payroll-settings").querySelectorAll<HTMLInputElement>("input[name=year]")].map((i) => i.value)).toEqual([
      "2026",
      "2027",
      "2028",
    ]);
    click(byText(within(".payroll-settings"), "button", "حفظ إعدادات المرتبات"));
    await settle();
    expect((saved(sent)[0].args.settings as PayrollSettings).limits[2]).toEqual({ year: 2028, min: 320000, max: 1930000 });
  });

  it("shows the program's refusal as sent", async () => {
    open(SARA, { set_payroll_settings: () => Promise.reject("حدود الشرائح لازم تكون متزايدة، والنسب بين صفر و100%") });
    await settle();
    click(byText(within(".payroll-settings"), "button", "حفظ إعدادات المرتبات"));
    await settle();
    expect(within(".payroll-settings .error").textContent).toBe("حدود الشرائح لازم تكون متزايدة، والنسب بين صفر و100%");
  });
});

describe("the period lock", () => {
  it("names the new lock date in full, refuses one after today, and locks only once confirmed", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2062, 11, 31, 10));
    const { sent, reload } = open(SARA, { lock_period: () => null });
    await settle();
    const card = ".lock-card";
    const button = byText(within(card), "button", "إقفال") as HTMLButtonElement;
    expect(within(card).textContent).toContain(" مقفول حاليًا لحد 2025-12-31.");
    expect(button.disabled).toBe(true);
    typeInto(inputIn(card, "lock_until"), "31/12/6");
    expect(button.disabled).toBe(true);
    // A lock is never moved back, so one after today would close every posting for good.
    typeInto(inputIn(card, "lock_until"), "1/1/63");
    click(button);
    expect(within(".lock-error").textContent).toBe("مينفعش تقفل فترة لسه ماخلصتش");
    expect(m!.container.querySelector(".lock-confirm")).toBeNull();
    typeInto(inputIn(card, "lock_until"), "31/12/62");
    expect(m!.container.querySelector(".lock-error")).toBeNull();
    click(button);
    expect(within(".lock-confirm").textContent).toContain("هتقفل الفترة لحد 31/12/2062. مش هتقدر تسجل أي حاجة في التاريخ ده أو قبله.");
    click(byText(within(".lock-confirm"), "button", "تراجع"));
    expect(m!.container.querySelector(".lock-confirm")).toBeNull();
    click(button);
    click(byText(within(".lock-confirm"), "button", "تأكيد الإقفال"));
    await settle();
    expect(sent.filter((s) => s.cmd === "lock_period").map((s) => s.args)).toEqual([{ until: "2062-12-31" }]);
    expect(within(".lock-card .settings-message").textContent).toBe("اتقفلت الفترة لحد 2062-12-31");
    expect(reload).toHaveBeenCalled();
    vi.useRealTimers();
  });
});

describe("the users", () => {
  it("adds the first user as the administrator, whatever the role select holds", async () => {
    const { sent, reload } = open(NOBODY, { user_create: () => 1 });
    await settle();
    expect(sent.map((s) => s.cmd)).not.toContain("users_list");
    expect(within(".users-card").textContent).toContain("أول مستخدم تضيفه هيبقى المدير");
    const role = within(".users-card").querySelector<HTMLSelectElement>("select[name=new_user_role]")!;
    expect([role.disabled, role.value]).toEqual([true, "admin"]);
    const add = byText(within(".users-card"), "button", "إضافة") as HTMLButtonElement;
    typeInto(inputIn(".users-card", "new_user"), "sara");
    expect(add.disabled).toBe(true);
    typeInto(inputIn(".users-card", "new_user_password"), "secret1");
    click(add);
    await settle();
    expect(sent.find((s) => s.cmd === "user_create")!.args).toEqual({ name: "sara", password: "secret1", role: "admin" });
    expect(within(".users-card .ok").textContent).toBe("اتضاف المستخدم");
    expect(inputIn(".users-card", "new_user").value).toBe("");
    expect(reload).toHaveBeenCalled();
  });

  it("presets a later user to cashier, and shows a refused change under the table with the stored role", async () => {
    const { sent } = open(SARA, { user_update: () => Promise.reject("لازم يفضل مدير واحد نشط على الأقل") });
    await settle();
    expect(within(".users-card select[name=new_user_role]").getAttribute("disabled")).toBeNull();
    expect((within(".users-card select[name=new_user_role]") as HTMLSelectElement).value).toBe("cashier");
    expect(within('tr[data-user="sara"]').textContent).toContain("أنت");
    const role = within('tr[data-user="sara"] select') as HTMLSelectElement;
    act(() => {
      role.value = "viewer";
      role.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await settle();
    expect(sent.find((s) => s.cmd === "user_update")!.args).toEqual({ id: 1, role: "viewer", active: true });
    expect(within(".users-card div.error").textContent).toBe("لازم يفضل مدير واحد نشط على الأقل");
    expect(role.value).toBe("admin");
  });
});

describe("the backups", () => {
  it("restores a copy only after the confirmation, then reloads everything", async () => {
    const { sent, reload } = open(SARA, {
      backups_list: () => [{ name: "varlo-20260101-080000-auto.db", size: 512, modified: 0 }],
      backup_restore: () => "/data/Varlo/backups/varlo-20260102-090000-before-restore.db",
    });
    await settle();
    click(byText(within(".backups-card"), "button", "استرجاع…"));
    expect(sent.map((s) => s.cmd)).not.toContain("backup_restore");
    expect(within(".restore-confirm").textContent).toContain("هترجّع البيانات لنسخة varlo-20260101-080000-auto.db.");
    click(byText(within(".restore-confirm"), "button", "استرجاع"));
    await settle();
    expect(sent.find((s) => s.cmd === "backup_restore")!.args).toEqual({ name: "varlo-20260101-080000-auto.db" });
    expect(within(".backups-card .ok").textContent).toBe(
      "اترجعت النسخة. الوضع اللي كان قبلها اتحفظ في /data/Varlo/backups/varlo-20260102-090000-before-restore.db",
    );
    expect(m!.container.querySelector(".restore-confirm")).toBeNull();
    // The login screen the restore leads to says the same.
    expect(reload).toHaveBeenCalledWith("اترجعت النسخة. الوضع اللي كان قبلها اتحفظ في /data/Varlo/backups/varlo-20260102-090000-before-restore.db");
  });
});
