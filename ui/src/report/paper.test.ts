// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { layPaper } from "./paper";

// jsdom lays nothing out, so a page body here is 10 units high and each row
// or block of the card one unit: the cutting into pages is what is tested;
// the real sizes are the window's end-to-end tests'.
const UNIT = 20;

beforeEach(() => {
  const proto = HTMLElement.prototype;
  Object.defineProperty(proto, "scrollHeight", {
    configurable: true,
    get(this: HTMLElement) {
      return this.classList.contains("paper-body") ? UNIT * this.querySelectorAll("tr, .blk").length : 0;
    },
  });
  Object.defineProperty(proto, "clientHeight", {
    configurable: true,
    get(this: HTMLElement) {
      return this.classList.contains("paper-body") ? UNIT * 10 : 0;
    },
  });
});

afterEach(() => {
  // The sizes jsdom answers (0) come from Element again.
  delete (HTMLElement.prototype as { scrollHeight?: number }).scrollHeight;
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight;
  document.body.replaceChildren();
});

function card(rows: number): HTMLElement {
  const c = document.createElement("div");
  c.className = "card report-card";
  const body = Array.from({ length: rows }, (_, i) => `<tr><td>سطر ${i + 1}</td><td>${i + 1}.00</td></tr>`).join("");
  c.innerHTML =
    '<div class="toolbar no-print"><button>طباعة</button></div>' +
    '<div class="report-head blk"><h2>ميزان المراجعة</h2></div>' +
    `<div class="scroll"><table class="lines report"><thead><tr><th>البيان</th><th>المبلغ</th></tr></thead><tbody>${body}</tbody>` +
    '<tfoot><tr><td>الإجمالي</td><td>99.00</td></tr></tfoot></table></div>' +
    '<div class="print-only print-footer">شكرا</div>';
  document.body.appendChild(c);
  return c;
}

const pages = (root: HTMLElement) => [...root.querySelectorAll<HTMLElement>(".paper-page")];
const bodyRows = (page: HTMLElement) => [...page.querySelectorAll<HTMLTableRowElement>(".paper-body tbody tr, .paper-body tfoot tr")].map((r) => r.cells[0].textContent);

describe("the pages a printed card becomes", () => {
  it("cuts a long table into pages that each repeat its head row, and numbers them", () => {
    // Page 1: the heading, the head row and 8 lines; then 9 lines a page.
    const root = layPaper(card(20));
    const sheets = pages(root);
    expect(sheets).toHaveLength(3);
    expect(sheets.map((s) => s.querySelectorAll(".paper-body thead tr").length)).toEqual([1, 1, 1]);
    expect(bodyRows(sheets[0])).toEqual(Array.from({ length: 8 }, (_, i) => `سطر ${i + 1}`));
    expect(bodyRows(sheets[1])).toEqual(Array.from({ length: 9 }, (_, i) => `سطر ${i + 9}`));
    expect(bodyRows(sheets[2])).toEqual(["سطر 18", "سطر 19", "سطر 20", "الإجمالي"]);
    expect(sheets.map((s) => s.querySelector(".paper-number")!.textContent)).toEqual(["صفحة 1 من 3", "صفحة 2 من 3", "صفحة 3 من 3"]);
    // The footer closes every page; the heading stands on the first only.
    expect(sheets.map((s) => s.querySelector(".paper-foot .print-footer")?.textContent)).toEqual(["شكرا", "شكرا", "شكرا"]);
    expect(sheets.map((s) => s.querySelectorAll(".paper-body h2").length)).toEqual([1, 0, 0]);
    // The card's own box and its scroll area carry on on every page.
    expect(sheets.every((s) => s.querySelector(".paper-body > .report-card > .scroll > table") !== null)).toBe(true);
  });

  it("holds only the card, without what the screen alone needs", () => {
    const c = card(3);
    const other = document.createElement("div");
    other.className = "side-list";
    other.textContent = "محل الأمل";
    document.body.prepend(other);
    const root = layPaper(c);
    expect(pages(root)).toHaveLength(1);
    expect(root.textContent).not.toContain("محل الأمل");
    expect(root.querySelector("button, .toolbar, .no-print")).toBeNull();
    expect(root.querySelectorAll(".print-footer")).toHaveLength(1);
    expect(root.querySelector(".paper-number")!.textContent).toBe("صفحة 1 من 1");
  });

  it("puts a table that cannot start on a full page whole on the next one", () => {
    const c = card(2);
    const filler = c.querySelector(".report-head")!;
    for (let i = 0; i < 8; i++) filler.after(Object.assign(document.createElement("div"), { className: "blk", textContent: `فقرة ${i}` }));
    const sheets = pages(layPaper(c));
    expect(sheets).toHaveLength(2);
    expect(sheets[0].querySelector("table")).toBeNull();
    expect(bodyRows(sheets[1])).toEqual(["سطر 1", "سطر 2", "الإجمالي"]);
  });

  it("lays a card out once: printing again replaces the pages before", () => {
    layPaper(card(3));
    layPaper(card(3));
    expect(document.querySelectorAll("body > .paper-root")).toHaveLength(1);
  });
});
