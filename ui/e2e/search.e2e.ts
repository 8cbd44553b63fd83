// Names found however they are typed, in the real window: the sale form's
// pickers, a picker that found nothing, the sale list's search and the
// lists of customers, items and employees filtered on the screen.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { item, must, party } from "./book";
import { fill, pick } from "./forms";
import { Key, Program, waitFor } from "./harness";
import { openMenu, shot } from "./screens";

let p: Program;
const ids: Record<string, number> = {};

// What the open picker list offers, as drawn.
const options = () => p.texts(".picker-list [role=option]");
// The list holds the one match, and so is the answer to what was typed,
// not the list of every name that the field shows while the search waits.
const onlyMatch = async (name: string) => {
  const o = await options();
  return o.length === 1 && o[0].includes(name);
};

// Types into the picker of a scope (its last, when there are several) one
// key at a time, a few milliseconds apart, as a cashier does.
async function typeInPicker(scope: string, text: string): Promise<void> {
  const input = (await waitFor(`the picker ${scope}`, async () => (await p.d.findElements({ css: `${scope} .picker input` })).at(-1)))!;
  // The whole text replaced, as a user does it (select all, then type).
  await input.click();
  await input.sendKeys(Key.chord(Key.CONTROL, "a"));
  const keys = p.d.actions();
  for (const ch of text) keys.sendKeys(ch).pause(30);
  await keys.perform();
}

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  ids.ahmed = await party(p, "customer", "أحمد علي");
  ids.mona = await party(p, "customer", "منى حسن");
  ids.nile = await party(p, "supplier", "شركة النيل");
  ids.jug = await item(p, "إبريق شاي", 4500);
  ids.cup = await item(p, "كوباية زجاج", 1500);
  await must(p, "employee_save", {
    id: null,
    employee: { name: "مصطفى كامل", job: "بائع", hired: "", national_id: "", basic: 600000, allowances: 0, insured_wage: 600000, active: true },
  });
  await must(p, "trade_post", {
    doc: {
      kind: "purchase",
      date: "2026-01-02",
      payment: "credit",
      party_id: ids.nile,
      cash_account_id: null,
      ref_doc_id: null,
      note: "",
      discount: 0,
      lines: [
        { item_id: ids.jug, account_id: null, description: "", qty_milli: 10000, price: 3000, discount_bp: 0 },
        { item_id: ids.cup, account_id: null, description: "", qty_milli: 10000, price: 1000, discount_bp: 0 },
      ],
    },
  });
});

afterAll(async () => {
  await p?.stop();
});

describe("the sale form's pickers", () => {
  it("find أحمد by احمد and إبريق by ابريق, and say so when nothing matches", async () => {
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list"));
    await p.press(Key.INSERT);
    await waitFor("the trade form", () => p.exists(".trade-form"));

    await typeInPicker(".trade-form .form-row", "احمد");
    await waitFor("the customer by another spelling", () => onlyMatch("أحمد علي"));
    expect(await p.exists(".picker-none")).toBe(false);
    await pick(p, ".trade-form .form-row", "احمد", "أحمد علي");

    await typeInPicker(".trade-line", "ابريق");
    await waitFor("the item by another spelling", () => onlyMatch("إبريق شاي"));
    await shot(p, "search-item-picker");
    await pick(p, ".trade-line", "ابريق", "إبريق شاي");
    expect(await p.js("return document.querySelector('.line-price').value")).toBe("45.00");

    // A name that no item has: the field says there is none, with no list.
    await typeInPicker(".trade-line", "ززز");
    await waitFor("the miss", async () => (await p.text(".picker-none")) === "مفيش نتيجة");
    expect(await options()).toEqual([]);
    await shot(p, "search-picker-miss");
    // Leaving the field takes the note away with the typed text.
    await p.js("document.activeElement.blur()");
    await waitFor("the note to go", async () => !(await p.exists(".picker-none")));

    // What was picked by the other spellings is what is posted.
    await fill(p, ".trade-line", ".line-qty", "2");
    await p.chord(Key.CONTROL, "s");
    await waitFor("the document view", () => p.exists(".doc-view .doc-title"));
    const sales = await must<{ rows: { party: string | null; total: number }[] }>(p, "docs_list", {
      kind: "sale",
      search: "",
      offset: 0,
      limit: 5,
    });
    expect(sales.rows).toEqual([{ ...sales.rows[0], party: "أحمد علي", total: 10260 }]);
  });
});

describe("the sale list's search", () => {
  it("finds the sales of أحمد by احمد, and a number typed in Arabic-Indic digits", async () => {
    await p.press(Key.F2);
    await waitFor("the sales list", () => p.exists(".doc-list .search input"));
    await p.type(".doc-list .search input", "احمد");
    await waitFor("the sale by another spelling", async () => (await p.text(".doc-list .count-pill")) === "1");
    expect(await p.texts(".grid-body .grid-row .doc-name")).toEqual(["أحمد علي"]);
    await p.type(".doc-list .search input", "١");
    await waitFor("sale number 1", async () => (await p.texts(".grid-body .grid-row .doc-number")).join() === "1");
  });
});

describe("the lists filtered on the screen", () => {
  it("find a customer, an item and an employee however their names are spelt", async () => {
    await openMenu(p, "المبيعات", "العملاء");
    await waitFor("the customers", async () => (await p.texts(".party-row")).length === 2);
    await p.type(".parties-list .search input", "احمد");
    await waitFor("one customer", async () => (await p.texts(".party-row .party-name")).length === 1);
    expect(await p.text(".party-row .party-name")).toContain("أحمد علي");
    await p.type(".parties-list .search input", "c0002");
    await waitFor("the customer by code", async () => ((await p.text(".party-row .party-name")) ?? "").includes("منى حسن"));

    await openMenu(p, "المخزون", "الأصناف");
    await waitFor("the items", async () => (await p.texts(".items-table tbody tr")).length === 2);
    await p.type(".side-list .search input", "كوبايه");
    await waitFor("one item", async () => (await p.texts(".items-table tbody tr")).length === 1);
    expect(await p.text(".items-table tbody tr")).toContain("كوباية زجاج");

    await openMenu(p, "الموظفين", "الموظفين");
    await waitFor("the staff", async () => (await p.texts("table.staff tbody tr.clickable")).length === 1);
    await p.type('.employees input[name="search"]', "مصطفي");
    await waitFor("the employee still shown", async () => ((await p.text("table.staff tbody tr.clickable")) ?? "").includes("مصطفى كامل"));
    await p.type('.employees input[name="search"]', "محمود");
    await waitFor("nobody", async () => (await p.texts("table.staff tbody tr.clickable")).length === 0);
  });
});
