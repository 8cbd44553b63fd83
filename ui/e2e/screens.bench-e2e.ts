// Times, in the real window on a large book, what a user waits for: from the
// click on a menu entry to the first frame that shows the screen's table,
// and from a jump of the sale list's scroll bar to the first frame with real
// rows. The times are taken inside the page (performance.now and animation
// frames), so the driver's own round trips are not in them. Writes a
// Markdown table to the file VARLO_BENCH_OUT names.
import { writeFileSync } from "node:fs";
import { afterAll, beforeAll, it } from "vitest";
import { Program, waitFor } from "./harness";
import { openMenu } from "./screens";

const BOOK = process.env.VARLO_BENCH_BOOK ?? "";
const RUNS = Number(process.env.VARLO_BENCH_RUNS ?? "5");
const OUT = process.env.VARLO_BENCH_OUT ?? "";
// The last day the generated ten-year book holds (seed 20160101).
const BOOK_LAST_DAY = process.env.VARLO_BENCH_LAST_DAY ?? "2024-11-07";

let p: Program;
const results: { what: string; times: number[]; note?: string }[] = [];

beforeAll(async () => {
  if (!BOOK) throw new Error("VARLO_BENCH_BOOK names the book (a copy the run may change)");
  p = new Program({ ACCOUNTING_DB: BOOK });
  await p.open();
  await waitFor("the frame", () => p.exists(".app"), 600_000);
  // The page's today is the book's last day, so that "this year" and
  // "today" hold a busy year, as they do for a shop at work.
  await p.setToday(BOOK_LAST_DAY);
});

afterAll(async () => {
  await p?.stop();
  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const ms = (v: number) => (v >= 100 ? v.toFixed(0) : v.toFixed(1));
  const lines = [
    "| screen | runs | median ms | max ms | target | met |",
    "|---|---:|---:|---:|---:|---|",
    ...results.map((r) =>
      r.times.length === 0
        ? `| ${r.what} | 0 | - | - | ≤ 1000 | ${r.note ?? "n/a"} |`
        : `| ${r.what} | ${r.times.length} | ${ms(median(r.times))} | ${ms(Math.max(...r.times))} | ≤ 1000 | ${Math.max(...r.times) <= 1000 ? "met" : "not met"} |`,
    ),
  ];
  if (OUT) writeFileSync(OUT, lines.join("\n") + "\n");
  else console.log(lines.join("\n"));
});

// Clicks the element in the page and answers the milliseconds until the
// first animation frame in which the screen's table is drawn. (The page's
// security policy admits no script built from text, so the tests of
// readiness are written out here.)
type Ready = { kind: "report"; title: string } | { kind: "dashboard" } | { kind: "list" };

async function timeClick(clickSelector: string, clickText: string, ready: Ready): Promise<number> {
  return p.d.executeAsyncScript<number>(
    `const [sel, text, ready, done] = arguments;
     const el = [...document.querySelectorAll(sel)].find((e) => e.textContent.includes(text));
     const isReady = () => {
       if (ready.kind === 'report')
         return document.querySelector('.report-card .report-title')?.textContent === ready.title &&
           document.querySelectorAll('.report-card tbody tr').length > 1;
       if (ready.kind === 'dashboard')
         return document.querySelectorAll('.dashboard .tile').length === 7 &&
           document.querySelector('.dashboard .chart-col, .dashboard .dash-chart table') !== null;
       // A drawn row that holds a number, not the "…" of a page still on its way.
       return [...document.querySelectorAll('.grid-body .grid-row')].some((r) => /\\d/.test(r.textContent) && !r.textContent.includes('…'));
     };
     const t0 = performance.now();
     el.click();
     const tick = () => {
       if (isReady()) done(performance.now() - t0);
       else requestAnimationFrame(tick);
     };
     requestAnimationFrame(tick);`,
    clickSelector,
    clickText,
    ready,
  );
}

interface Case {
  what: string;
  group: string;
  item: string;
  ready: Ready;
  before?: () => Promise<void>;
}

const reportReady = (title: string): Ready => ({ kind: "report", title });
const dashboardReady: Ready = { kind: "dashboard" };

async function setRange(range: string) {
  await p.js("localStorage.setItem('dash.range', arguments[0])", range);
}

const CASES: Case[] = [
  { what: "dashboard (this year: 1 January to today)", group: "الرئيسية", item: "لوحة المؤشرات", ready: dashboardReady, before: () => setRange("year") },
  { what: "dashboard (all periods to today)", group: "الرئيسية", item: "لوحة المؤشرات", ready: dashboardReady, before: () => setRange("all") },
  { what: "trial balance (all periods)", group: "التقارير", item: "ميزان المراجعة", ready: reportReady("ميزان المراجعة") },
  { what: "balance sheet (today)", group: "التقارير", item: "المركز المالي", ready: reportReady("المركز المالي") },
  {
    what: "sale list (first page)",
    group: "المبيعات",
    item: "فواتير البيع",
    ready: { kind: "list" },
  },
];

// Whether this build has the sale list's grid.
async function hasSaleList(): Promise<boolean> {
  await openMenu(p, "المبيعات", "فواتير البيع");
  return waitFor("the sale list's grid", () => p.exists(".grid-body"), 10_000).then(
    () => true,
    () => false,
  );
}

it.each(CASES)("$what", async (c) => {
  const times: number[] = [];
  if (c.ready.kind === "list" && !(await hasSaleList())) {
    results.push({ what: c.what, times, note: "no sale list in this build" });
    return;
  }
  for (let run = 0; run < RUNS + 1; run++) {
    // From a light screen each time, so that the screen is opened afresh.
    await openMenu(p, "المبيعات", "قائمة الأسعار");
    await waitFor("the price list", () => p.exists(".report-card"), 120_000);
    await c.before?.();
    const open = await p.js<boolean>(
      "const g = [...document.querySelectorAll('.menu-group')].find((x) => x.dataset.group === arguments[0]); return !!g && g.classList.contains('open');",
      c.group,
    );
    if (!open) await p.clickText(".group-title", c.group);
    const t = await timeClick(".menu-item", c.item, c.ready);
    if (run > 0) times.push(t); // the first run warms the caches
  }
  results.push({ what: c.what, times });
});

it("sale list: the scroll bar dragged from the top to row 500,000", async () => {
  const times: number[] = [];
  const scroller = "document.querySelector('.grid-body')";
  if (!(await hasSaleList())) {
    results.push({ what: "sale list: scroll bar to row 500,000", times, note: "no sale list grid in this build" });
    return;
  }
  const landed: number[] = [];
  const fromPress: number[] = [];
  const total = await p.js<number>("return Number(document.querySelector('.doc-list .count-pill').textContent.replace(/,/g, ''));");
  // Where the thumb is, and how far the list scrolls for a pixel of its
  // way: measured with one drag first. The list runs right to left, so its
  // scroll bar is on the left.
  const g = await p.js<{ x: number; y: number }>(
    `const el = ${scroller}; const b = el.getBoundingClientRect(); return { x: Math.round(b.left + 5), y: Math.round(b.top + 5) };`,
  );
  await p.d.actions().move({ x: g.x, y: g.y }).press().move({ x: g.x, y: g.y + 200, duration: 200 }).release().perform();
  await new Promise((r) => setTimeout(r, 500));
  const perPx = (await p.js<number>(`return ${scroller}.scrollTop;`)) / 200;
  if (!(perPx > 0)) throw new Error("dragging the scroll bar did not scroll the list");
  for (let run = 0; run < RUNS; run++) {
    // A list opened afresh each time, with no page but the first in hand.
    await openMenu(p, "المبيعات", "قائمة الأسعار");
    await waitFor("the price list", () => p.exists(".report-card"), 120_000);
    await openMenu(p, "المبيعات", "فواتير البيع");
    await waitFor("the first rows", () => p.js<boolean>("return [...document.querySelectorAll('.grid-body .grid-row')].some((r) => /\\d/.test(r.textContent) && !r.textContent.includes('…'))"), 120_000);
    const row = 500_000 + run * 1000;
    const to = g.y + Math.round((row * 40) / perPx);
    // Two clocks, from pressing the thumb and from letting it go, stop at the
    // first frame after the release whose visible rows are all real ones.
    await p.js(
      `const el = ${scroller};
       window.__drag = null;
       let pressed = 0;
       window.addEventListener('mousedown', () => { pressed = performance.now(); }, { once: true, capture: true });
       window.addEventListener('mouseup', () => {
         const t0 = performance.now();
         const tick = () => {
           const v = el.getBoundingClientRect();
           const rows = [...el.querySelectorAll('.grid-row')].filter((r) => { const b = r.getBoundingClientRect(); return b.bottom > v.top && b.top < v.bottom; });
           if (rows.length > 0 && rows.every((r) => !r.textContent.includes('…'))) window.__drag = { ms: performance.now() - t0, fromPress: performance.now() - pressed, top: el.scrollTop };
           else requestAnimationFrame(tick);
         };
         requestAnimationFrame(tick);
       }, { once: true, capture: true });`,
    );
    await p.d.actions().move({ x: g.x, y: g.y }).press().move({ x: g.x, y: to, duration: 300 }).release().perform();
    const drag = (await waitFor("the rows after the drag", () => p.js<{ ms: number; fromPress: number; top: number } | null>("return window.__drag"), 30_000))!;
    // A pixel of the thumb's way is over a thousand rows: a drag lands near
    // the row it aims at, not on it.
    const reached = Math.round(drag.top / 40);
    if (Math.abs(reached - row) > (4 * perPx) / 40) throw new Error(`the drag reached row ${reached}, not ${row}`);
    landed.push(reached);
    times.push(drag.ms);
    fromPress.push(drag.fromPress);
  }
  const rows = landed.map((r) => r.toLocaleString("en-US")).join(", ");
  results.push({ what: `sale list: scroll bar dragged to row 500,000 of ${total.toLocaleString("en-US")}, from letting go (landed at rows ${rows})`, times });
  results.push({ what: "sale list: the same, from pressing the thumb (the drag takes 300 ms)", times: fromPress });
});
