// Keys as a cashier presses them, in the real window: a save key pressed
// twice, thrice, held or a save button double-clicked on every form that
// posts; Enter pressed before a search has answered, in a picker and in the
// document list; a filled form left by a function key or the menu; a click
// into a filled date field.
import type { WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { item, must, party } from "./book";
import { choose, fill, pick } from "./forms";
import { Key, Program, waitFor } from "./harness";
import { openMenu, shot } from "./screens";

let p: Program;
const ids: Record<string, number> = {};
const YEAR = new Date().getFullYear() - 1;
const KINDS = ["opening", "sale", "sale_return", "purchase", "purchase_return", "receipt", "payment", "adjustment", "journal"];
const POSTS = ["trade_post", "voucher_post", "adjustment_post", "journal_post", "opening_post", "allocate", "doc_void", "payroll_post", "depreciation_post", "employee_tx"];

const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function documents(): Promise<number> {
  let n = 0;
  for (const kind of KINDS) n += (await must<{ total: number }>(p, "docs_list", { kind, search: "", offset: 0, limit: 1 })).total;
  return n;
}

// The postings the page has sent since the count was last cleared, once none
// is on its way any more.
async function postsSent(): Promise<Record<string, number>> {
  await waitFor("the postings on their way", () => p.js<boolean>("return window.__inFlight === 0;"));
  return p.js("return { ...window.__posts };");
}

const clearPosts = () => p.js("window.__posts = {};");

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  ids.ahmed = await party(p, "customer", "أحمد علي");
  ids.mona = await party(p, "customer", "منى حسن");
  ids.nile = await party(p, "supplier", "شركة النيل");
  // The rice comes first in every list, so that a pick from a list of an
  // earlier search shows as the rice.
  ids.rice = await item(p, "أرز الضحى", 3000, { unit: "كيلو" });
  ids.tea = await item(p, "شاي العروسة", 2500, { unit: "كيلو" });
  const line = (item_id: number) => ({ item_id, account_id: null, description: "", qty_milli: 500000, price: 1000, discount_bp: 0 });
  await must(p, "trade_post", {
    doc: { kind: "purchase", date: `${YEAR}-06-01`, party_id: ids.nile, payment: "credit", cash_account_id: null, ref_doc_id: null, note: "", discount: 0, lines: [line(ids.rice), line(ids.tea)] },
  });
  ids.employee = await must<number>(p, "employee_save", { id: null, employee: { name: "سامح فؤاد", job: "كاشير", basic: 500000, allowances: 0, insured_wage: 500000 } });
  // Every posting the page sends is counted when it leaves.
  await p.js(`
    const real = window.fetch;
    const posts = new Set(arguments[0]);
    window.__posts = {};
    window.__inFlight = 0;
    window.fetch = (url, init) => {
      const cmd = String(url).replace('/ipc/', '');
      if (!posts.has(cmd)) return real(url, init);
      window.__posts[cmd] = (window.__posts[cmd] ?? 0) + 1;
      window.__inFlight++;
      return real(url, init).finally(() => window.__inFlight--);
    };`, POSTS);
});

afterAll(async () => {
  await p?.stop();
});

// Opens a screen from the menu, dropping the form left behind when it asks.
async function go(group: string, item: string) {
  await openMenu(p, group, item);
  if (await p.exists(".leave-dialog")) await p.clickText(".leave-dialog button", "أيوه، سيبها");
}

const LISTS: Record<string, [string, string]> = {
  sale: ["المبيعات", "فواتير البيع"],
  receipt: ["الخزينة", "سندات القبض"],
  adjustment: ["المخزون", "تسويات الجرد"],
  journal: ["الحسابات", "قيود اليومية"],
};

async function newForm(listKind: string, form: string) {
  await go(...LISTS[listKind]);
  await waitFor("the list", () => p.exists(".doc-list"));
  await p.press(Key.INSERT);
  await waitFor(`the form ${form}`, () => p.exists(form));
}

async function newSale() {
  await newForm("sale", ".trade-form");
  await choose(p, ".trade-form", ".payment", "نقدي");
}

describe("Enter before the search has answered", () => {
  // The picker's list shows the answer to its empty search first; the text
  // is then typed a few ms a key, Enter pressed 100 ms after the last, and
  // Tab moves on.
  async function typeAndEnter(scope: string, text: string) {
    const input = await p.d.findElement({ css: `${scope} .picker input` });
    await input.click();
    await waitFor("the list of the empty search", () => p.exists(".picker-list [role=option]"));
    await p.d.actions().sendKeys(text).pause(100).sendKeys(Key.ENTER).perform();
    await pause(300);
    await p.press(Key.TAB);
  }

  const partyName = () => p.js<string>("return document.querySelector('.trade-form .form-row .picker input').value;");
  const lineText = () => p.js<[string, string]>("const l = document.querySelector('.trade-line'); return [l.querySelector('.picker input').value, l.querySelector('.line-price').value];");

  it.each([
    ["the customer picker", ".trade-form .form-row", "منى", partyName, "منى حسن"],
    ["the item picker", ".trade-line", "شاي", lineText, ["شاي العروسة", "25.00"]],
    ["the item picker, for a text that matches nothing", ".trade-line", "ززز", lineText, ["", ""]],
  ])("in %s picks the first match of what was typed", async (_name, scope, typed, read, expected) => {
    await newSale();
    await typeAndEnter(scope, typed);
    expect(await read()).toEqual(expected);
  });

  it("in the sale list opens the first row of what was typed", async () => {
    // 150 cash sales, posted from the page in one go.
    await p.d.executeAsyncScript(
      `const [item, date, done] = arguments;
       (async () => {
         for (let i = 0; i < 150; i++) {
           const doc = { kind: 'sale', date, party_id: null, payment: 'cash', cash_account_id: null, ref_doc_id: null, note: '', discount: 0,
                         lines: [{ item_id: item, account_id: null, description: '', qty_milli: 1000, price: 100 + i, discount_bp: 0 }] };
           const r = await fetch('/ipc/trade_post', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ doc }) });
           if (!r.ok) throw new Error(await r.text());
         }
       })().then(() => done(null), (e) => done(String(e)));`,
      ids.rice,
      `${YEAR}-07-01`,
    );
    await go("المبيعات", "فواتير البيع");
    await waitFor("the list of 150", async () => (await p.text(".count-pill")) === "150");
    const search = await p.d.findElement({ css: ".doc-list .search input" });
    await search.click();
    await p.d.actions().sendKeys("123").pause(100).sendKeys(Key.ENTER).perform();
    const title = await waitFor("the document view", () => p.text(".doc-view .doc-title"));
    expect(title).toBe("فاتورة بيع رقم 123");
  });
});

// Ways of pressing save more than once, each within one quick chain.
type Press = (save: WebElement) => Promise<void>;

const ctrlS = (times: number): Press => async () => {
  let a = p.d.actions().keyDown(Key.CONTROL);
  for (let i = 0; i < times; i++) a = a.keyDown("s").keyUp("s");
  await a.keyUp(Key.CONTROL).perform();
};

// A held key repeats about every 30 ms; the driver sends no repeats, so the
// repeats are presses of their own.
const heldCtrlS: Press = async () => {
  let a = p.d.actions().keyDown(Key.CONTROL);
  for (let i = 0; i < 20; i++) a = a.keyDown("s").keyUp("s").pause(30);
  await a.keyUp(Key.CONTROL).perform();
};

const doubleClick: Press = async (save) => {
  await p.d.actions().doubleClick(save).perform();
};

// A hand is slower than the driver: its second click comes 300 ms after the
// first (within the desktop's double-click time), when the posting has
// already come back.
const slowDoubleClick: Press = async (save) => {
  await p.d.actions().click(save).pause(300).click(save).perform();
};

const PRESSES: [string, Press][] = [
  ["Ctrl+S twice", ctrlS(2)],
  ["Ctrl+S three times", ctrlS(3)],
  ["Ctrl+S four times", ctrlS(4)],
  ["a held Ctrl+S", heldCtrlS],
  ["a double click on save", doubleClick],
];

interface PostingForm {
  name: string;
  command: string;
  // Opens the form and fills it, ready to post.
  fill: () => Promise<void>;
  // The button that posts.
  save: string;
  presses: [string, Press][];
  // The documents the posting makes, when not one.
  documents?: number;
}

async function employeeForm(kind: string) {
  await go("الموظفين", "الموظفين");
  await p.clickText("table.staff tbody td", "سامح فؤاد");
  await p.clickText(".mode-buttons button", kind);
  await waitFor("the transaction form", () => p.exists(".employee-tx"));
  await p.type(".employee-tx [name=amount]", "10");
}

// A credit sale to Ahmed and a receipt from him not yet allocated to it,
// shown in the document view.
async function receiptToAllocate(): Promise<void> {
  const sale = await must<{ id: number }>(p, "trade_post", {
    doc: { kind: "sale", date: `${YEAR}-08-01`, party_id: ids.ahmed, payment: "credit", cash_account_id: null, ref_doc_id: null, note: "", discount: 0,
           lines: [{ item_id: ids.tea, account_id: null, description: "", qty_milli: 1000, price: 2500, discount_bp: 0 }] },
  });
  const receipt = await must<{ number: number }>(p, "voucher_post", { voucher: { vtype: "customer_receipt", date: `${YEAR}-08-02`, amount: 1000, party_id: ids.ahmed, account_id: null } });
  expect(sale.id).toBeGreaterThan(0);
  await go(...LISTS.receipt);
  await waitFor("the receipt on top", async () => (await p.text('.grid-row[data-index="0"] .doc-number')) === String(receipt.number));
  await p.press(Key.ENTER);
  await waitFor("the document view", () => p.exists(".doc-view .doc-title"));
}

// The month the depreciation posting starts on: the current month on a
// month's last day, else the month before; or a month before that one.
function depreciationMonth(before = 0): string {
  const now = new Date();
  const lastDay = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate() === now.getDate();
  const d = new Date(now.getFullYear(), now.getMonth() - (lastDay ? 0 : 1) + before, 1);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}`;
}

const FORMS: PostingForm[] = [
  {
    name: "the sale form",
    command: "trade_post",
    fill: async () => {
      await newSale();
      await pick(p, ".trade-line", "شاي");
    },
    save: ".trade-form button.save",
    presses: PRESSES,
  },
  {
    name: "the receipt voucher",
    command: "voucher_post",
    fill: async () => {
      await newForm("receipt", ".voucher-form");
      await pick(p, ".voucher-form", "أحمد");
      await fill(p, ".voucher-form", ".amount", "5");
    },
    save: ".voucher-form button.save",
    presses: PRESSES,
  },
  {
    name: "the stock count",
    command: "adjustment_post",
    fill: async () => {
      await newForm("adjustment", ".adjustment-form");
      await pick(p, ".count-line", "أرز");
      await fill(p, ".count-line", ".count-qty", "1");
    },
    save: ".adjustment-form button.save",
    presses: PRESSES,
  },
  {
    name: "the journal",
    command: "journal_post",
    fill: async () => {
      await newForm("journal", ".journal-form");
      const lines = await p.d.findElements({ css: ".journal-line" });
      await choose(p, lines[0], ".line-account", "1101");
      await fill(p, lines[0], ".line-debit", "5");
      await choose(p, lines[1], ".line-account", "3101");
      await fill(p, lines[1], ".line-credit", "5");
    },
    save: ".journal-form button.save",
    presses: PRESSES,
  },
  {
    name: "the employee's advance",
    command: "employee_tx",
    fill: () => employeeForm("سلفة"),
    save: ".employee-tx button.primary",
    presses: PRESSES,
  },
  {
    name: "the opening balances",
    command: "opening_post",
    fill: async () => {
      await go("الحسابات", "الأرصدة الافتتاحية");
      await waitFor("the opening form", () => p.exists(".opening-form"));
      await p.clickText(".opening-accounts .add-line", "+ سطر");
      const lines = await p.d.findElements({ css: ".opening-accounts tbody tr" });
      await choose(p, lines[0], ".opening-account", "1102");
      await fill(p, lines[0], ".opening-debit", "100");
      await choose(p, lines[1], ".opening-account", "3101");
      await fill(p, lines[1], ".opening-credit", "100");
    },
    save: ".opening-form .form-foot button.primary",
    // The books take one opening only.
    presses: [["Ctrl+S four times", ctrlS(4)]],
  },
  {
    name: "the allocation of a receipt",
    command: "allocate",
    fill: async () => {
      await receiptToAllocate();
      await waitFor("the allocation panel", () => p.exists(".allocation-panel .alloc-save:not([disabled])"));
    },
    save: ".allocation-panel .alloc-save",
    presses: [["a double click on save", doubleClick]],
    documents: 0,
  },
  {
    name: "the allocation of part of a receipt",
    command: "allocate",
    fill: async () => {
      // What is left of the receipt stays offered after the allocation.
      await receiptToAllocate();
      await waitFor("the allocation panel", () => p.exists(".allocation-panel .alloc-save:not([disabled])"));
      await p.type(".allocation-panel .alloc-amount", "4");
    },
    save: ".allocation-panel .alloc-save",
    presses: [["a double click on save at a hand's pace", slowDoubleClick]],
    documents: 0,
  },
  {
    name: "the void box",
    command: "doc_void",
    fill: async () => {
      await receiptToAllocate();
      await p.clickText(".doc-view button", "إلغاء المستند");
      await waitFor("the void box", () => p.exists(".void-box"));
      await p.type(".void-box .void-reason", "مكرر");
    },
    save: ".void-box button.danger",
    presses: [
      ["a double click on save", doubleClick],
      ["Enter three times", async () => p.d.actions().sendKeys(Key.ENTER, Key.ENTER, Key.ENTER).perform()],
    ],
  },
  {
    name: "the payroll sheet",
    command: "payroll_post",
    fill: async () => {
      await go("الموظفين", "كشف المرتبات");
      await waitFor("the sheet", () => p.exists(".payroll-sheet button.primary:not([disabled])"));
    },
    save: ".payroll-sheet button.primary",
    presses: [["a double click on save", doubleClick]],
  },
  {
    name: "the depreciation",
    command: "depreciation_post",
    fill: async () => {
      // Bought in the month the posting starts on, and depreciated from the
      // month of purchase: one month is due.
      await must(p, "asset_save", { id: null, asset: { name: "ثلاجة عرض", category: "أجهزة", acquired: depreciationMonth() + "-10", cost: 1200000, salvage: 0, life_months: 60 } });
      await go("الحسابات", "الأصول الثابتة");
      await waitFor("the depreciation due", () => p.exists(".asset-status .warn-box"));
    },
    save: ".asset-status button.primary",
    presses: [["a double click on save", doubleClick]],
  },
  {
    name: "the depreciation of two months",
    command: "depreciation_post",
    fill: async () => {
      // Two journals open no document: the register stays on screen.
      await must(p, "asset_save", { id: null, asset: { name: "ميزان", category: "أجهزة", acquired: depreciationMonth(-1) + "-10", cost: 600000, salvage: 0, life_months: 60 } });
      await go("الحسابات", "الأصول الثابتة");
      await waitFor("the depreciation due", () => p.exists(".asset-status .warn-box"));
    },
    save: ".asset-status button.primary",
    presses: [["a double click on save at a hand's pace", slowDoubleClick]],
    documents: 2,
  },
];

describe("every form that posts posts once", () => {
  const cases = FORMS.flatMap((f) => f.presses.map(([how, press]) => ({ f, how, press })));
  it.each(cases.map((c) => [c.f.name, c.how, c] as const))("%s, on %s", async (_name, _how, { f, press }) => {
    await f.fill();
    const before = await documents();
    await clearPosts();
    const save = await p.d.findElement({ css: f.save });
    await press(save);
    // Whatever a second post would be, it leaves before the chain has ended.
    await pause(300);
    const sent = await postsSent();
    expect(sent).toEqual({ [f.command]: 1 });
    expect(await documents()).toBe(before + (f.documents ?? 1));
  });
});

describe("a form holding typed work", () => {
  const dialog = () => p.js<string | null>("const d = document.querySelector('.leave-dialog'); return d ? d.textContent : null;");

  it("asks before a function key or the menu drops it, and stays when told to", async () => {
    await newSale();
    await pick(p, ".trade-line", "شاي");
    await p.press(Key.F2);
    await waitFor("the question", async () => (await dialog()) !== null);
    expect(await p.text(".leave-dialog .leave-question")).toBe("فيه بيانات لسه ما اتسجلتش. تسيبها؟");
    expect(await p.texts(".leave-dialog button")).toEqual(["أيوه، سيبها", "لا، ارجع"]);
    await shot(p, "leave-dialog");
    await p.clickText(".leave-dialog button", "لا، ارجع");
    await waitFor("the question gone", async () => (await dialog()) === null);
    expect(await p.js("return document.querySelector('.trade-line .picker input').value")).toBe("شاي العروسة");

    await openMenu(p, "الخزينة", "سندات القبض");
    await waitFor("the question", async () => (await dialog()) !== null);
    expect(await p.exists(".trade-form")).toBe(true);
    await p.clickText(".leave-dialog button", "أيوه، سيبها");
    await waitFor("the receipts list", async () => (await p.text(".doc-list .screen-title")) === "سند قبض");
    expect(await dialog()).toBeNull();
  });

  it("does not ask for an empty form, nor for one just posted", async () => {
    await newSale();
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    expect(await dialog()).toBeNull();

    await newSale();
    await pick(p, ".trade-line", "شاي");
    await clearPosts();
    await p.d.actions().keyDown(Key.CONTROL).sendKeys("s").keyUp(Key.CONTROL).sendKeys(Key.F2).perform();
    await pause(300);
    expect(await postsSent()).toEqual({ trade_post: 1 });
    expect(await dialog()).toBeNull();
    expect(await p.exists(".trade-form")).toBe(false);
  });
});

describe("a date field", () => {
  it.each([
    ["a click", async (input: WebElement) => input.click()],
    ["Tab", async () => {
      await p.d.findElement({ css: ".voucher-form .vtype" }).then((s) => p.js("arguments[0].focus();", s));
      await p.press(Key.TAB);
    }],
  ])("takes a whole new date typed after %s into it", async (_how, focus) => {
    await newForm("receipt", ".voucher-form");
    const input = await p.d.findElement({ css: ".voucher-form input.date" });
    expect(await input.getAttribute("value")).toMatch(/^\d\d\/\d\d\/\d{4}$/);
    await focus(input);
    await p.d.actions().sendKeys("15/03/2026").perform();
    expect(await input.getAttribute("value")).toBe("15/03/2026");
  });
});
