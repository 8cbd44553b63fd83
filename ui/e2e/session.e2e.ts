// The shell in the real window: first run, login, the menu by role, the
// function keys, the stored menu choices, and signing out.
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Key, printedText, Program, waitFor } from "./harness";

const ALL_GROUPS = ["الرئيسية", "المبيعات", "المشتريات", "الخزينة", "المخزون", "الموظفين", "التقارير", "الحسابات"];
const CASHIER_ITEMS = ["فواتير البيع", "مرتجعات البيع", "العملاء", "قائمة الأسعار", "سندات القبض", "الأصناف"];

let p: Program;

let pdf: string;

beforeAll(async () => {
  p = new Program();
  pdf = join(p.dir, "print.pdf");
  p.env.VARLO_PRINT_TO = pdf;
  await p.open();
});

afterAll(async () => {
  await p?.stop();
});

// The current screen, by the menu entry the breadcrumb names.
const title = () => p.text(".crumb-title");

async function openEveryGroup(): Promise<string[]> {
  for (const g of await p.texts(".menu-group:not(.open) .group-name")) await p.clickText(".group-title", g);
  return p.texts(".menu-item > span:first-child");
}

async function signIn(name: string, password: string) {
  await waitFor("the login screen", () => p.exists(".login-card"));
  await p.type('input[name="name"]', name);
  await p.type('input[name="password"]', password);
  await p.d.findElement({ css: 'input[name="password"]' }).sendKeys(Key.ENTER);
}

describe("the shell in the window", () => {
  it("opens everything without a login on a new database", async () => {
    await waitFor("the frame", () => p.exists(".app"));
    expect(await p.exists(".login-card")).toBe(false);
    expect(await p.exists(".user-box")).toBe(false);
    expect(await p.texts(".group-name")).toEqual(ALL_GROUPS);
    expect(await openEveryGroup()).toHaveLength(32);
    expect(await title()).toBe("لوحة المؤشرات");
    expect(await p.text(".version")).toBe("Varlo 0.1.1");
  });

  it("right-aligns number cells and their heads, and prints without toolbars and buttons", async () => {
    await p.js(`
      const probe = document.createElement('div');
      probe.className = 'probe';
      probe.innerHTML = '<div class="toolbar">TOOLBARTEXT</div><button>BUTTONTEXT</button>' +
        '<button class="print-keep">KEPTBUTTON</button><p>PAPERTEXT</p>' +
        '<table class="lines"><thead><tr><th>Name</th><th class="num-h">Amount</th></tr></thead>' +
        '<tbody><tr><td>Row</td><td class="cell-num">1,234.56</td></tr></tbody></table>';
      document.body.appendChild(probe);`);
    const cell = await p.js<{ align: string; head: string; gap: number }>(`
      const td = document.querySelector('.probe td.cell-num');
      const range = document.createRange();
      range.selectNodeContents(td);
      return {
        align: getComputedStyle(td).textAlign,
        head: getComputedStyle(document.querySelector('.probe th.num-h')).textAlign,
        gap: td.getBoundingClientRect().right - range.getBoundingClientRect().right,
      };`);
    expect(cell.align).toBe("right");
    expect(cell.head).toBe("right");
    // Only the cell's padding lies between its figure and its right edge.
    expect(cell.gap).toBeLessThan(12);

    await p.js("setTimeout(() => window.print(), 0);");
    const text = await printedText(pdf);
    expect(text).toContain("PAPERTEXT");
    expect(text).toContain("KEPTBUTTON");
    expect(text).not.toContain("TOOLBARTEXT");
    expect(text).not.toContain("BUTTONTEXT");
    await p.js("document.querySelector('.probe').remove();");
  });

  it("prints Arabic that reads back out of the PDF letter for letter", async () => {
    // Every letter alone, first, in the middle and last in a word (those that
    // join only the letter before them alone and last), the lam-alefs, words
    // that other faces print as glyphs of no letter or split in two, and
    // figures, in each weight the pages use.
    const joinsBoth = [..."بتثجحخسشصضطظعغفقكلمنهيئ"].map((c) => `${c} ${c}ب ب${c}ب ب${c}`);
    const joinsBefore = [..."اأإآدذرزوؤةى"].map((c) => `${c} ب${c}`);
    const lines = [...joinsBoth, ...joinsBefore, "لا لأ لإ لآ بلا سلأ", "ء شيء هيئة حسن مريم", "ضريبة القيمة المضافة 1,234.50"];
    await p.js(
      `const probe = document.createElement('div');
      probe.className = 'probe';
      for (const weight of ['400', '600', '700', '800']) {
        for (const line of arguments[0]) {
          const el = document.createElement('p');
          el.style.fontWeight = weight;
          el.textContent = line;
          probe.appendChild(el);
        }
      }
      document.body.appendChild(probe);`,
      lines,
    );
    await p.js("setTimeout(() => window.print(), 0);");
    const paper = (await printedText(pdf)).split("\n").map((l) => l.trim());
    for (const line of lines) expect(paper.filter((l) => l === line), line).toHaveLength(4);
    await p.js("document.querySelector('.probe').remove();");
  });

  it("asks for a login once a user exists and the first one signs out", async () => {
    expect(await p.call("user_create", { name: "sara ahmed", password: "secret1", role: "admin" })).toEqual({ ok: 1 });
    expect(await p.call("user_create", { name: "mona", password: "secret2", role: "cashier" })).toEqual({ ok: 2 });
    await p.js("location.reload();");
    await waitFor("the admin's user box", () => p.exists(".user-box"));
    expect(await p.text(".badge")).toBe("SA");
    expect(await p.text(".user-role")).toBe("مدير");
    await p.d.findElement({ css: ".logout-btn" }).click();
    await waitFor("the login screen", () => p.exists(".login-card"));
    expect(await p.exists(".sidebar")).toBe(false);
  });

  it("shows the back end's refusal of a wrong password", async () => {
    await signIn("mona", "wrong-one");
    const err = await waitFor("the refusal", () => p.text(".login-card .error"));
    expect(err).toBe("الاسم أو كلمة السر غلط");
    expect(await p.js("return document.querySelector('input[name=name]').value")).toBe("mona");
  });

  it("gives a signed-in cashier exactly the cashier's menu", async () => {
    await signIn("mona", "secret2");
    await waitFor("the frame", () => p.exists(".app"));
    expect(await title()).toBe("فواتير البيع");
    expect(await p.texts(".group-name")).toEqual(["المبيعات", "الخزينة", "المخزون"]);
    expect(await openEveryGroup()).toEqual(CASHIER_ITEMS);
    expect(await p.text(".user-role")).toBe("كاشير (بيع وقبض)");
  });

  it("opens with the function keys only the screens the cashier may see", async () => {
    // Every screen the breadcrumb names and whether the page kept each key from the web view.
    await p.js(`
      window.__seen = { titles: [], keys: [] };
      new MutationObserver(() => {
        const t = document.querySelector('.crumb-title');
        if (t) window.__seen.titles.push(t.textContent);
      }).observe(document.querySelector('.main'), { childList: true, subtree: true, characterData: true });
      window.addEventListener('keydown', (e) => window.__seen.keys.push(e.key + ':' + e.defaultPrevented));
    `);
    await p.press(Key.F1);
    await p.press(Key.F5);
    await p.press(Key.F3);
    await p.press(Key.F4);
    await waitFor("the receipts list", async () => (await title()) === "سندات القبض");
    await p.press(Key.F2);
    await waitFor("the sales list", async () => (await title()) === "فواتير البيع");
    const seen = await p.js<{ titles: string[]; keys: string[] }>("return window.__seen");
    expect(seen.keys).toEqual(["F1:false", "F5:false", "F3:false", "F4:true", "F2:true"]);
    expect([...new Set(seen.titles)]).toEqual(["سندات القبض", "فواتير البيع"]);
  });

  it("keeps the folded sidebar and the open groups across a restart", async () => {
    const open = () => p.js<string[]>("return [...document.querySelectorAll('.menu-group.open')].map((g) => g.dataset.group)");
    expect(await open()).toEqual(["المبيعات", "الخزينة", "المخزون"]);
    await p.clickText(".group-title", "الخزينة");
    expect(await open()).toEqual(["المبيعات", "المخزون"]);
    await p.chord(Key.CONTROL, "b");
    await waitFor("the folded sidebar", () => p.exists(".sidebar.collapsed"));

    await p.restart();
    await signIn("mona", "secret2");
    await waitFor("the frame", () => p.exists(".app"));
    expect(await p.exists(".sidebar.collapsed")).toBe(true);
    await p.chord(Key.CONTROL, "b");
    await waitFor("the open sidebar", async () => !(await p.exists(".sidebar.collapsed")));
    expect(await open()).toEqual(["المبيعات", "المخزون"]);
  });

  it("returns to the login screen on logout", async () => {
    await p.d.findElement({ css: ".logout-btn" }).click();
    await waitFor("the login screen", () => p.exists(".login-card"));
    expect(await p.call("info")).toEqual({ err: "لازم تسجّل الدخول الأول" });
  });
});
