// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { ltrPieces, mount, settle, type Mounted } from "../../testing/render";
import { CashFlowScreen, EquityScreen } from "./MoreStatements";
import { BalanceScreen } from "./Statements";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

const section = { title: "س", lines: [], total: 0 };
const answers: Record<string, unknown> = {
  balance_sheet: { as_of: "2026-12-31", assets: [], total_assets: 0, liabilities: [], total_liabilities: 0, equity: section, profit: 0, total_equity: 0, difference: 12345 },
  cash_flow: {
    from: "2026-01-01",
    to: "2026-12-31",
    net_profit: 0,
    adjustments: [],
    working_capital: [],
    operating: 0,
    investing_lines: [],
    investing: 0,
    financing_lines: [],
    financing: 0,
    net_change: 0,
    cash_start: 0,
    cash_end: 0,
    cash_books: 150050,
    difference: -150050,
  },
  equity_changes: { from: "2026-01-01", to: "2026-12-31", columns: [], rows: [{ label: "ر", values: [0] }], balance_sheet_total: 0, difference: 100 },
};

describe("a statement that does not agree with the books", () => {
  it.each([
    [BalanceScreen, "الميزانية مش متزنة بفرق 123.45. شغّل فحوصات السلامة.", "123.45"],
    [CashFlowScreen, "النقدية المحسوبة مختلفة عن الدفاتر بـ -1,500.50. شغّل فحوصات السلامة.", "-1,500.50"],
    [EquityScreen, "الإجمالي مختلف عن المركز المالي بـ 1.00.", "1.00"],
  ])("says so above the card, the figure in its own direction (%#)", async (Screen, text, figure) => {
    vi.stubGlobal("fetch", async (url: string) => new Response(JSON.stringify(answers[url.replace("/ipc/", "")]), { status: 200 }));
    m = mount(<Screen />);
    await settle();
    expect(m.container.querySelector(".screen > div.error")!.textContent).toBe(text);
    expect(ltrPieces(m.container.querySelector(".screen > div.error"))).toEqual([figure]);
    expect(m.container.querySelector(".report-card")).not.toBeNull();
  });
});
