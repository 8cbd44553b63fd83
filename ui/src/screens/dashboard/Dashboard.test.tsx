// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Dashboard } from "../../client/commands";
import type { ScreenProps } from "../../shell/screens";
import { byText, click, ltrPieces, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { DashboardScreen } from "./Dashboard";

const months = (values: number[]) =>
  values.map((v, i) => ({ month: `2026-${String(i + 1).padStart(2, "0")}`, net_sales: v, gross_profit: v / 4 }));

function answer(over: Partial<Dashboard> = {}): Dashboard {
  return {
    to: "2026-12-31",
    net_sales: 0,
    gross_profit: 0,
    net_profit: 0,
    prev: null,
    cash: 0,
    receivables: 0,
    payables: 0,
    inventory: 0,
    months: months([0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100000, 150000000]),
    costs: [],
    top_customers: [],
    top_items: [],
    reorder: [],
    over_limit: [],
    unallocated_count: 0,
    unallocated_total: 0,
    recent: [],
    payroll: { late_total: 0, late_count: 0, missing_month: null },
    ...over,
  };
}

let m: Mounted | null = null;
let sent: { from: string | null; to: string }[] = [];
let reply: Dashboard;
const went: unknown[] = [];

beforeEach(() => {
  localStorage.clear();
  sent = [];
  went.length = 0;
  reply = answer();
  vi.stubGlobal("fetch", async (_url: string, init: RequestInit) => {
    sent.push(JSON.parse(init.body as string));
    return new Response(JSON.stringify(reply), { status: 200 });
  });
});

afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

async function start() {
  const props = { go: (t: unknown) => went.push(t), openDoc: (id: number) => went.push(id) } as unknown as ScreenProps;
  m = mount(<DashboardScreen {...props} />);
  await settle();
}

const texts = (sel: string) => [...m!.container.querySelectorAll(sel)].map((e) => e.textContent);

describe("the dashboard screen", () => {
  it("starts with this year, keeps a new choice, and asks nothing while the end date is not a date", async () => {
    await start();
    expect(sent[0].from).toBe(sent[0].to.slice(0, 4) + "-01-01");
    click(byText(m!.container, "button", "كل الفترات"));
    await settle();
    expect(sent[1].from).toBeNull();
    expect(localStorage.getItem("dash.range")).toBe("all");
    typeInto(m!.container.querySelector("input.date")!, "3/2/");
    await settle();
    expect(sent).toHaveLength(2);
    expect(m!.container.querySelector(".toolbar .error")!.textContent).toBe("التاريخ مش مفهوم");
    expect(m!.container.querySelector(".tile")).not.toBeNull();
  });

  it("words the alerts, with an ellipsis only after the first three items to reorder", async () => {
    const item = (n: number) => ({ id: n, name: `صنف ${n}`, on_hand_milli: 1500, reorder_milli: 5000 });
    const over = (n: number) => ({ id: n, name: `عميل ${n}`, balance: 100050, credit_limit: 100000 });
    reply = answer({
      reorder: [1, 2, 3, 4].map(item),
      over_limit: [1, 2, 3, 4].map(over),
      payroll: { late_total: 0, late_count: 0, missing_month: "2026-11" },
    });
    await start();
    expect(texts(".alert-text")).toEqual(["4 صنف وصل لحد الطلب", "4 عميل فوق الحد الائتماني", "كشف مرتبات 11/2026 ما اتسجلش"]);
    const details = texts(".alert-detail");
    expect(details[0]).toBe("صنف 1: الرصيد 1.5، صنف 2: الرصيد 1.5، صنف 3: الرصيد 1.5…");
    expect(details[1]).toBe("عميل 1: عليه 1,001 والحد 1,000، عميل 2: عليه 1,001 والحد 1,000، عميل 3: عليه 1,001 والحد 1,000");
    click(byText(m!.container, "button", "عميل فوق الحد"));
    expect(went).toEqual([{ s: "parties", kind: "customer" }]);
  });

  it("sets a code and a negative stock inside an alert's Arabic in their own direction", async () => {
    reply = answer({ reorder: [{ id: 1, name: "كابل HP-305", on_hand_milli: -2500, reorder_milli: 5000 }] });
    await start();
    expect(ltrPieces(m!.container.querySelector(".alert-detail"))).toEqual(["HP-305", "-2.5"]);
  });

  it("says so when nothing needs attention", async () => {
    await start();
    expect(texts(".alert-text")).toEqual(["مفيش تنبيهات"]);
  });

  it("labels only the newest month until a column is hovered, then tips that column", async () => {
    await start();
    expect(texts(".chart .bar-value")).toEqual(["1.5 م"]);
    expect(texts(".chart .axis-label")).toEqual(["0", "500 ألف", "1 م", "1.5 م", "2 م"]);
    const cols = m!.container.querySelectorAll(".chart-col");
    expect(cols[10].getAttribute("aria-label")).toBe("نوفمبر 2026: صافي المبيعات 1,000، مجمل الربح 250");
    act(() => {
      cols[10].dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    });
    expect(texts(".chart .bar-value")).toEqual([]);
    const tip = m!.container.querySelector(".chart-tip") as HTMLElement;
    expect(tip.textContent).toBe("نوفمبر 2026صافي المبيعات 1,000مجمل الربح 250الهامش 25.0%");
    expect(tip.style.left).not.toBe("");
    act(() => {
      cols[0].dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    });
    expect((m!.container.querySelector(".chart-tip") as HTMLElement).style.right).not.toBe("");
  });

  it("shows the months as a table on request", async () => {
    await start();
    click(byText(m!.container, "button", "جدول"));
    const rows = m!.container.querySelectorAll(".dash-chart tbody tr");
    expect(rows).toHaveLength(12);
    expect([...rows[11].querySelectorAll("td")].map((td) => td.textContent)).toEqual(["ديسمبر 2026", "1,500,000", "375,000", "25.0%"]);
    expect(byText(m!.container, "button", "رسم")).toBeTruthy();
  });
});
