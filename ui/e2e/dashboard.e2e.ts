// The dashboard in the real window: the period it asks for, the choice kept
// across a restart, the chart's scale in short numbers, and a latest sale
// opening in the document view.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { must } from "./book";
import { Program, waitFor } from "./harness";
import { openMenu, shot, typeDate } from "./screens";

let p: Program;
let small: { id: number; number: number };

beforeAll(async () => {
  p = new Program();
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  const service = await must<number>(p, "item_save", {
    id: null,
    item: { name: "تركيب", unit: "خدمة", sale_price: 0, reorder_milli: 0, is_service: true },
  });
  const customer = await must<number>(p, "party_save", {
    kind: "customer",
    id: null,
    party: { name: "شركة النور", phone: null, address: null, credit_limit: 0 },
  });
  const sale = (date: string, pounds: number, party_id: number | null) =>
    must<{ id: number; number: number }>(p, "trade_post", {
      doc: { kind: "sale", payment: party_id ? "credit" : "cash", party_id, date, lines: [{ item_id: service, qty_milli: 1000, price: pounds * 100 }] },
    });
  // A month of 4 million tops the scale at 5 million; a year later the
  // largest month is 15 thousand and the top is 20 thousand.
  await sale("2025-03-10", 4_000_000, null);
  await sale("2025-12-20", 1_000, customer);
  small = await sale("2026-02-10", 15_000, customer);
});

afterAll(async () => {
  await p?.stop();
});

const axis = () => p.texts(".chart .axis-label");

async function watchDashboardCalls() {
  await p.js(`
    window.__dash = [];
    if (!window.__dashWrapped) {
      window.__dashWrapped = true;
      const f = window.fetch.bind(window);
      window.fetch = (url, init) => {
        if (String(url).endsWith('/ipc/dashboard')) window.__dash.push(JSON.parse(init.body));
        return f(url, init);
      };
    }`);
}

describe("the dashboard", () => {
  it("asks for the last three months up to the end date", async () => {
    await waitFor("the figures", () => p.exists(".dashboard .tile"));
    await watchDashboardCalls();
    await typeDate(p, null, "15/2/2026");
    await p.clickText(".segmented button", "آخر 3 شهور");
    await waitFor("the quarter's request", () =>
      p.js<boolean>("return window.__dash.some((a) => a.from === '2025-12-01' && a.to === '2026-02-15')"),
    );
    const last = await p.js<{ from: string | null; to: string }>("return window.__dash[window.__dash.length - 1]");
    expect(last).toEqual({ from: "2025-12-01", to: "2026-02-15" });
    await waitFor("the period's figures", async () => (await p.texts(".tile-note")).includes("في 15/02/2026"));
    await shot(p, "dashboard");
  });

  it("writes the chart's scale in short numbers", async () => {
    await waitFor("the scale of millions", async () => (await axis()).join(" ") === "0 1.3 م 2.5 م 3.8 م 5 م");
    await typeDate(p, null, "15/1/2027");
    await waitFor("the scale of thousands", async () => (await axis()).join(" ") === "0 5,000 10 ألف 15 ألف 20 ألف");
  });

  it("keeps the period choice across a restart", async () => {
    await p.restart();
    await waitFor("the figures", () => p.exists(".dashboard .tile"));
    expect(await p.js("return localStorage.getItem('dash.range')")).toBe("quarter");
    expect(await p.texts(".segmented button[aria-pressed=true]")).toEqual(["آخر 3 شهور"]);
  });

  it("opens a latest sale in the document view", async () => {
    await openMenu(p, "الرئيسية", "لوحة المؤشرات");
    await waitFor("the latest sales", () => p.exists(".recent tbody tr"));
    const numbers = await p.texts(".recent tbody tr td:first-child");
    const at = numbers.indexOf(String(small.number));
    expect(at).toBeGreaterThanOrEqual(0);
    await p.js("document.querySelectorAll('.recent tbody tr')[arguments[0]].click()", at);
    await waitFor("the invoice's view", async () => (await p.text(".doc-title")) === `فاتورة بيع رقم ${small.number}`);
    expect(await p.texts(".crumbs .crumb-part")).toContain("عرض مستند");
  });
});
