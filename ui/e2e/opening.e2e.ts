// The opening balances in the real window: the one document they post, the
// refusal of a second one, and the notice once they exist.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { choose, fill, pick } from "./forms";
import { Key, Program, waitFor } from "./harness";
import { besideInView } from "./screens";

let p: Program;

async function ok<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const r = await p.call(cmd, args);
  if (r.err !== undefined) throw new Error(`${cmd}: ${r.err}`);
  return r.ok as T;
}

// Every opening_post body the page sends.
const RECORD_OPENINGS = `
  const real = window.fetch;
  window.__openings = [];
  window.fetch = (url, init) => {
    if (String(url).endsWith('/opening_post')) window.__openings.push(init.body);
    return real(url, init);
  };`;

async function openScreen() {
  await p.menu("الحسابات", "الأرصدة الافتتاحية");
  await waitFor("the opening balances", () => p.exists(".opening-form, .opening-done"));
}

// A customer owing 500.00 against capital.
async function fillCustomerAgainstCapital() {
  await choose(p, ".opening-accounts", ".opening-account", "3101");
  await fill(p, ".opening-accounts", ".opening-credit", "500");
  await pick(p, ".opening-customers", "أحمد");
  await fill(p, ".opening-customers", ".opening-balance", "500");
}

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await ok("party_save", { kind: "customer", id: null, party: { name: "أحمد علي", phone: null, address: null, credit_limit: 0 } });
});

afterAll(async () => {
  await p?.stop();
});

describe("the opening balances", () => {
  it("post a customer of 500.00 against capital as exactly the opening the books then show", async () => {
    await p.js(RECORD_OPENINGS);
    await openScreen();
    const save = () => p.js<boolean>("return document.querySelector('.opening-form .save').disabled");
    expect(await save()).toBe(true);
    await fillCustomerAgainstCapital();
    expect(await p.text(".opening-customers h3")).toBe("العملاء (المبلغ اللي عليهم) — الإجمالي 500.00 على حساب العملاء");
    expect(await p.text(".opening-sides")).toBe("مدين 500.00 — دائن 500.00");
    expect(await save()).toBe(false);
    await p.chord(Key.CONTROL, "s");
    const title = await waitFor("the opening document", () => p.text(".doc-view .doc-title"));
    expect(title).toBe("أرصدة افتتاحية رقم 1");

    const year = new Date().getFullYear();
    const info = await ok<{ customers_account: number; opening_id: number }>("info");
    const capital = (await ok<{ id: number; code: string }[]>("accounts")).find((a) => a.code === "3101")!.id;
    const customer = (await ok<{ id: number }[]>("parties_search", { kind: "customer", q: "أحمد" }))[0].id;
    expect(await p.js("return window.__openings")).toEqual([
      JSON.stringify({
        opening: {
          date: `${year}-01-01`,
          accounts: [
            { account_id: capital, debit: 0, credit: 50000 },
            { account_id: info.customers_account, debit: 50000, credit: 0 },
          ],
          parties: [{ party_id: customer, balance: 50000 }],
          items: [],
          employees: [],
        },
      }),
    ]);
    const { entry } = await ok<{ entry: { account_code: string; party_name: string | null; debit: number; credit: number }[] }>("doc_get", {
      id: info.opening_id,
    });
    expect(entry.map((e) => [e.account_code, e.party_name, e.debit, e.credit])).toEqual([
      ["3101", null, 0, 50000],
      ["1201", "أحمد علي", 50000, 0],
    ]);
    // The opening document's entry stands in the card, and back leads to the trial balance.
    expect(await p.texts(".doc-card .entry-table tfoot .cell-num")).toEqual(["500.00", "500.00"]);
    expect(await p.exists(".void-btn")).toBe(false);
    await p.press(Key.ESCAPE);
    await waitFor("the trial balance", async () => (await p.text(".crumb-title")) === "ميزان المراجعة");

    await openScreen();
    expect(await p.text(".opening-done")).toBe("الأرصدة الافتتاحية اتسجلت قبل كده، وبتتسجل مرة واحدة بس. أي تصحيح بيبقى بقيد يومية.");
  });

  it("show the back end's refusal of a second opening entered before the first was known", async () => {
    // A fresh book, whose screen is opened before another opening is posted.
    await p.stop();
    p = new Program();
    await p.open();
    await waitFor("the frame", () => p.exists(".app"));
    await ok("party_save", { kind: "customer", id: null, party: { name: "أحمد علي", phone: null, address: null, credit_limit: 0 } });
    await openScreen();
    await fillCustomerAgainstCapital();
    const cash = (await ok<{ id: number; code: string }[]>("accounts")).filter((a) => a.code === "1101" || a.code === "3101").map((a) => a.id);
    await ok("opening_post", {
      opening: { date: "2026-01-01", accounts: [{ account_id: cash[0], debit: 100, credit: 0 }, { account_id: cash[1], debit: 0, credit: 100 }], parties: [], items: [], employees: [] },
    });
    // Saved from the top of a form taller than the window, the refusal
    // shows in view, beside the save button.
    expect(await p.js("const s = document.querySelector('.opening-form'); s.scrollTop = 0; return s.scrollHeight > s.clientHeight;")).toBe(true);
    await p.chord(Key.CONTROL, "s");
    expect(await waitFor("the refusal", () => p.text(".opening-form .save-error"))).toBe("الأرصدة الافتتاحية متسجلة بالفعل");
    expect(await besideInView(p, ".opening-form .save-error", ".opening-form .save")).toBe(true);
    await p.js("location.reload();");
    await waitFor("the frame", () => p.exists(".app"));
    await openScreen();
    expect(await p.exists(".opening-done")).toBe(true);
  });
});
