// The settings screen in the real window: the company's data, the payroll
// parameters, the depreciation rule, the users from the first one on, the
// backups with a restore, and the period lock.
import { utimesSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Key, Program, waitFor } from "./harness";
import { besideInView, leftToRight } from "./screens";

let p: Program;

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await p.menu("الحسابات", "الإعدادات");
  await waitFor("the settings", () => p.exists(".payroll-settings"));
});

afterAll(async () => {
  await p?.stop();
});

const message = () => p.text(".settings-message");

const info = async () => (await p.call("info")).ok as { company: { name: string }; lock_date: string | null; dep_same_month: boolean };
const payrollSettings = async () => (await p.call("payroll_settings")).ok as Record<string, unknown> & { limits: unknown[] };

async function choose(selector: string, value: string) {
  await p.js(
    "const s = document.querySelector(arguments[0]); s.value = arguments[1]; s.dispatchEvent(new Event('change', { bubbles: true }));",
    selector,
    value,
  );
}

describe("the settings screen in the window", () => {
  it("saves the company's data, which the shell shows at once", async () => {
    await p.type(".company-card [name=company_name]", "شركة الأمل");
    await p.type(".company-card [name=phone]", "01001234567");
    await p.clickText(".company-card button.primary", "حفظ");
    await waitFor("the message", async () => (await message()) === "اتحفظت بيانات الشركة");
    expect(await besideInView(p, ".company-card .settings-message", ".company-card button.primary")).toBe(true);
    await waitFor("the sidebar's company", async () => (await p.text(".brand-company")) === "شركة الأمل");
    expect(await p.text(".company-card .muted:last-child")).toBe("نسبة الضريبة: 14%");
  });

  it("stores payroll rates typed as percentages in basis points and refuses a mistyped amount", async () => {
    const before = await payrollSettings();
    await p.type(".payroll-settings [name=employee_ins]", "18.75");
    await p.type(".payroll-settings [name=employer_ins]", "0.05");
    await p.clickText(".payroll-settings button.primary", "حفظ إعدادات المرتبات");
    await waitFor("the saved settings", async () => (await p.text(".payroll-settings .ok")) === "اتحفظت إعدادات المرتبات");
    expect(await payrollSettings()).toEqual({ ...before, employee_ins_bp: 1875, employer_ins_bp: 5 });

    await p.type(".payroll-settings [name=exemption]", "25000x");
    expect(await p.js("return document.querySelector('.payroll-settings [name=exemption]').classList.contains('bad')")).toBe(true);
    await p.clickText(".payroll-settings button.primary", "حفظ إعدادات المرتبات");
    await waitFor("the refusal", async () => (await p.text(".payroll-settings .error")) === "فيه رقم مكتوب غلط");
    expect((await payrollSettings()).exemption).toBe(2000000);

    await p.type(".payroll-settings [name=exemption]", "20000");
    await p.clickText(".payroll-settings button", "+ سنة");
    expect(await p.js("return [...document.querySelectorAll('.payroll-settings [name=year]')].map((i) => i.value)")).toEqual(["2026", "2027", "2028"]);
    await p.clickText(".payroll-settings button.primary", "حفظ إعدادات المرتبات");
    await waitFor("the new year stored", async () => (await payrollSettings()).limits.length === 3);
    if (process.env.VARLO_SHOTS) {
      await p.js("document.querySelector('.payroll-settings').scrollIntoView();");
      await p.screenshot(join(process.env.VARLO_SHOTS, "settings-payroll.png"));
    }
    expect((await payrollSettings()).limits[2]).toEqual({ year: 2028, min: 320000, max: 1930000 });
  });

  it("keeps the depreciation rule that was chosen", async () => {
    await p.js("document.querySelector('.dep-card select').scrollIntoView({ block: 'center' });");
    await choose(".dep-card select", "next");
    await waitFor("the message", async () => (await message()) === "اتحفظت قاعدة بداية الإهلاك");
    expect(await besideInView(p, ".dep-card .settings-message", ".dep-card select")).toBe(true);
    expect((await info()).dep_same_month).toBe(false);
    expect(await p.js("return document.querySelector('.dep-card select').value")).toBe("next");
  });

  it("adds the first user as administrator, then others, suspends one and gives another password", async () => {
    expect(await p.text(".users-card .muted")).toContain("أول مستخدم تضيفه هيبقى المدير");
    expect(await p.js("const s = document.querySelector('[name=new_user_role]'); return [s.disabled, s.value];")).toEqual([true, "admin"]);
    await p.type("[name=new_user]", "admin1");
    await p.type("[name=new_user_password]", "secret1");
    await p.clickText(".add-user button", "إضافة");
    await waitFor("the first user", () => p.exists('tr[data-user="admin1"]'));
    expect(await p.text('tr[data-user="admin1"] td')).toBe("admin1 أنت");
    expect(await p.text(".users-card .ok")).toBe("اتضاف المستخدم");
    expect(await p.js("const s = document.querySelector('[name=new_user_role]'); return [s.disabled, s.value];")).toEqual([false, "cashier"]);
    expect(await p.exists(".user-box")).toBe(true);

    await p.type("[name=new_user]", "mona");
    await p.type("[name=new_user_password]", "secret2");
    await p.clickText(".add-user button", "إضافة");
    await waitFor("the second user", () => p.exists('tr[data-user="mona"]'));
    expect(await p.js("return document.querySelector('tr[data-user=\"mona\"] select').value")).toBe("cashier");

    await choose('tr[data-user="mona"] select', "viewer");
    await waitFor("the new role", async () => ((await p.call("users_list")).ok as { name: string; role: string }[]).some((u) => u.name === "mona" && u.role === "viewer"));
    await p.d.findElement({ css: 'tr[data-user="mona"] input[type=checkbox]' }).click();
    await waitFor("mona suspended", () => p.js<boolean>("return document.querySelector('tr[data-user=\"mona\"]').classList.contains('muted')"));

    await choose('tr[data-user="admin1"] select', "cashier");
    await waitFor("the refusal", async () => (await p.text(".users-card div.error")) === "لازم يفضل مدير واحد نشط على الأقل");
    expect(await p.js("return document.querySelector('tr[data-user=\"admin1\"] select').value")).toBe("admin");

    await p.clickText('tr[data-user="mona"] button', "تغيير كلمة السر");
    await waitFor("the password line", () => p.exists("[name=new_password]"));
    expect(await p.js("return document.querySelector('[name=new_password]').placeholder")).toBe("كلمة سر جديدة لـ mona");
    await p.type("[name=new_password]", "abc");
    await p.clickText(".password-line button", "حفظ");
    await waitFor("the short password refused", async () => (await p.text(".password-line .error")) === "كلمة السر لازم تكون 6 حروف أو أرقام على الأقل");
    await p.type("[name=new_password]", "newpass1");
    await p.clickText(".password-line button", "حفظ");
    await waitFor("the new password", async () => (await p.text(".users-card .ok")) === "اتغيرت كلمة سر mona");
    expect(await p.exists(".password-line")).toBe(false);
    if (process.env.VARLO_SHOTS) {
      await p.js("document.querySelector('.users-card').scrollIntoView();");
      await p.screenshot(join(process.env.VARLO_SHOTS, "settings-users.png"));
    }
  });

  it("lists backups by kind and size, and restores one after confirmation, signing everyone out", async () => {
    const folder = join(p.dir, "db", "backups");
    const files: [string, number, Date][] = [
      ["varlo-20200101-100000-auto.db", 512, new Date(2020, 0, 1, 10, 0)],
      ["varlo-20200102-100000-manual.db", 1048576, new Date(2020, 0, 2, 10, 0)],
      ["varlo-20200103-100000-before-restore.db", 1048577, new Date(2020, 0, 3, 10, 0)],
    ];
    for (const [name, size, at] of files) {
      writeFileSync(join(folder, name), Buffer.alloc(size));
      utimesSync(join(folder, name), at, at);
    }
    expect(await p.text(".backup-folder")).toBe(folder);
    await p.clickText(".backups-card button.primary", "نسخة دلوقتي");
    await waitFor("the new copy", async () => (await p.text(".backups-card .ok"))?.startsWith("اتعملت نسخة: ") ?? false);
    const made = basename((await p.text(".backups-card .ok"))!.slice("اتعملت نسخة: ".length));
    await waitFor("the listed copies", () => p.exists(`tr[data-name="${files[0][0]}"]`));
    const row = (name: string) => p.js<string[]>(`return [...document.querySelector('tr[data-name="${name}"]').children].slice(0, 3).map((c) => c.textContent);`);
    expect(await row(files[0][0])).toEqual(["01/01/2020 10:00", "تلقائية", "1 كيلو"]);
    expect(await row(files[1][0])).toEqual(["02/01/2020 10:00", "يدوية", "1024 كيلو"]);
    expect(await row(files[2][0])).toEqual(["03/01/2020 10:00", "قبل استرجاع", "1.0 ميجا"]);
    expect((await row(made))[1]).toBe("يدوية");
    if (process.env.VARLO_SHOTS) {
      await p.js("document.querySelector('.backups-card').scrollIntoView();");
      await p.screenshot(join(process.env.VARLO_SHOTS, "settings-backups.png"));
    }

    await p.call("set_company", { company: { name: "اسم بعد النسخة", activity: "", phone: "", address: "", tax_id: "", commercial_reg: "", footer: "" } });
    await p.clickText(`tr[data-name="${made}"] button`, "استرجاع…");
    await waitFor("the confirmation", () => p.exists(".restore-confirm"));
    expect(await p.text(".restore-confirm div")).toBe(
      `هترجّع البيانات لنسخة ${made}. أي حاجة اتسجلت بعدها هتختفي من البرنامج، بس الوضع الحالي هيتحفظ كنسخة الأول.`,
    );
    await p.clickText(".restore-confirm button", "استرجاع");
    await waitFor("everyone signed out", () => p.exists(".login-card"));
    // The login screen says what happened, naming the copy made before it.
    const notice = (await p.text(".login-notice")) ?? "";
    expect(notice).toMatch(/^اترجعت النسخة\. الوضع اللي كان قبلها اتحفظ في varlo-[0-9]{8}-[0-9]{6}-before-restore\.db$/);
    expect(await leftToRight(p, ".login-notice", ["varlo", "before", "db"])).toBe(true);
    await p.type('input[name="name"]', "admin1");
    await p.type('input[name="password"]', "secret1");
    await p.d.findElement({ css: 'input[name="password"]' }).sendKeys(Key.ENTER);
    await waitFor("the frame", () => p.exists(".app"));
    expect(await p.text(".brand-company")).toBe("شركة الأمل");
  });

  it("locks the period only once the new lock date is confirmed in full, and never a period not over yet", async () => {
    await p.menu("الحسابات", "الإعدادات");
    await waitFor("the settings", () => p.exists(".lock-card"));
    expect(await p.text(".lock-card .muted")).toContain(" مفيش فترة مقفولة.");
    // A lock is never moved back: one after today would close every posting for good.
    await p.type(".lock-card [name=lock_until]", "31/12/62");
    await p.clickText(".lock-card button", "إقفال");
    await waitFor("the refusal", async () => (await p.text(".lock-card .lock-error")) === "مينفعش تقفل فترة لسه ماخلصتش");
    expect(await besideInView(p, ".lock-card .lock-error", ".lock-btn")).toBe(true);
    expect(await p.exists(".lock-confirm")).toBe(false);
    expect((await info()).lock_date).toBeNull();

    await p.type(".lock-card [name=lock_until]", "31/12/2020");
    expect(await p.exists(".lock-card .lock-error")).toBe(false);
    await p.clickText(".lock-card button", "إقفال");
    await waitFor("the confirmation", () => p.exists(".lock-confirm"));
    expect(await p.text(".lock-confirm div")).toBe("هتقفل الفترة لحد 31/12/2020. مش هتقدر تسجل أي حاجة في التاريخ ده أو قبله.");
    await p.clickText(".lock-confirm button", "تراجع");
    expect(await p.exists(".lock-confirm")).toBe(false);
    await p.clickText(".lock-card button", "إقفال");
    await waitFor("the confirmation", () => p.exists(".lock-confirm"));
    if (process.env.VARLO_SHOTS) {
      await p.js("document.querySelector('.screen').scrollTop = 0;");
      await p.screenshot(join(process.env.VARLO_SHOTS, "settings.png"));
    }
    await p.clickText(".lock-confirm button", "تأكيد الإقفال");
    await waitFor("the message", async () => (await message()) === "اتقفلت الفترة لحد 2020-12-31");
    expect(await besideInView(p, ".lock-card .settings-message", ".lock-btn")).toBe(true);
    expect((await info()).lock_date).toBe("2020-12-31");
    await waitFor("the current lock", async () => (await p.text(".lock-card .muted"))!.includes(" مقفول حاليًا لحد 2020-12-31."));
    // The stored date reads in its own order inside the Arabic line.
    expect(await leftToRight(p, ".lock-card .muted", ["2020", "12", "31"])).toBe(true);
    expect(await p.js("return document.querySelector('.lock-btn').disabled")).toBe(true);
  });
});
