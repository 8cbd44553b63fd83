// Moving about the window and reading what the report card shows, for the
// screens' end-to-end tests.
import type { Program } from "./harness";
import { Key, waitFor } from "./harness";

// Opens a menu entry, opening its group first when it is closed.
export async function openMenu(p: Program, group: string, item: string): Promise<void> {
  const open = await p.js<boolean>(
    "const g = [...document.querySelectorAll('.menu-group')].find((x) => x.dataset.group === arguments[0]); return !!g && g.classList.contains('open');",
    group,
  );
  if (!open) await p.clickText(".group-title", group);
  // The sidebar scrolls by itself; an entry below its fold is brought up first.
  await p.js(
    "[...document.querySelectorAll('.menu-item')].find((e) => e.textContent.includes(arguments[0]))?.scrollIntoView({ block: 'center' });",
    item,
  );
  await p.clickText(".menu-item", item);
}

export interface CardRow {
  style: string;
  cells: string[];
}

export function cardRows(p: Program): Promise<CardRow[]> {
  return p.js(
    `return [...document.querySelectorAll('.report-card tbody tr')].map((tr) => ({
       style: [...tr.classList].find((c) => c.startsWith('r-')).slice(2),
       cells: [...tr.cells].map((td) => td.textContent.trim()),
     }));`,
  );
}

export function cardHeads(p: Program): Promise<string[]> {
  return p.texts(".report-card thead th");
}

// Waits for the card whose title is the given one.
export async function waitCard(p: Program, title: string): Promise<void> {
  await waitFor(`the report "${title}"`, async () => (await p.text(".report-card .report-title")) === title);
}

// The labels of the sidebar as drawn.
export function sidebarLabels(p: Program): Promise<string[]> {
  return p.texts(".sidebar .group-name, .sidebar .menu-item > span:first-child, .sidebar .brand-company, .sidebar .version");
}

// Types into a date field the way a user does: the whole text replaced. The
// field is the one under the label, or with no label the screen's first.
export async function typeDate(p: Program, label: string | null, text: string): Promise<void> {
  const input = await p.d.findElement(
    label === null
      ? { css: ".screen input.date" }
      : { xpath: `//label[contains(@class,'field')][span[normalize-space()='${label}']]//input` },
  );
  // Select-all and delete, so that the page sees every keystroke.
  // (one call each: text sent after a chord in the same call is lost).
  await input.sendKeys(Key.chord(Key.CONTROL, "a"));
  await input.sendKeys(Key.BACK_SPACE);
  if (text) await input.sendKeys(text);
}

// Opens a new sale return from the returns list.
export async function openReturnForm(p: Program): Promise<void> {
  await p.menu("المبيعات", "مرتجعات البيع");
  await waitFor("the returns list", async () => (await p.text(".doc-list .screen-title")) === "مرتجع بيع");
  await p.press(Key.INSERT);
  await waitFor("the return form", () => p.exists(".trade-form"));
}

// A screenshot into the folder VARLO_SHOTS names, when it names one; the
// tests run without it.
export async function shot(p: Program, name: string): Promise<void> {
  const dir = process.env.VARLO_SHOTS;
  if (!dir) return;
  const { join } = await import("node:path");
  await p.screenshot(join(dir, `${name}.png`));
}

// Whether the given pieces of an element's text are drawn from left to
// right on the screen, each looked for after the one before: the order a
// number, code, date or path set in its own direction reads in, whatever
// Arabic stands around it.
export async function leftToRight(p: Program, selector: string, pieces: string[]): Promise<boolean> {
  const xs = await p.js<(number | null)[]>(
    `const el = document.querySelector(arguments[0]);
     const nodes = [];
     const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
     for (let n = walk.nextNode(); n; n = walk.nextNode()) nodes.push(n);
     const text = nodes.map((n) => n.data).join('');
     const at = (i) => {
       for (const n of nodes) {
         if (i <= n.data.length) return [n, i];
         i -= n.data.length;
       }
       return null;
     };
     let from = 0;
     return arguments[1].map((piece) => {
       const i = text.indexOf(piece, from);
       if (i < 0) return null;
       from = i + piece.length;
       const r = document.createRange();
       const [sn, so] = at(i);
       const [en, eo] = at(i + piece.length);
       r.setStart(sn, so);
       r.setEnd(en, eo);
       return r.getBoundingClientRect().left;
     });`,
    selector,
    pieces,
  );
  return xs.every((x, i) => x !== null && (i === 0 || x > (xs[i - 1] as number)));
}

// Whether an element lies in the window and on the line of the button beside it.
export function besideInView(p: Program, selector: string, button: string): Promise<boolean> {
  return p.js<boolean>(
    `const m = document.querySelector(arguments[0]).getBoundingClientRect();
     const b = document.querySelector(arguments[1]).getBoundingClientRect();
     return m.top >= 0 && m.bottom <= innerHeight && m.top < b.bottom && m.bottom > b.top;`,
    selector,
    button,
  );
}
