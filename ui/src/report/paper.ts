// The pages a printed card becomes. The web view prints a table's head row
// once and has no page numbers, and printing the screen as it stands carried
// side lists and panels onto paper and cut wide tables at the page's edge.
// So the page lays the card out itself, offscreen at the paper's width in the
// paper's styles (the `paper-root` rules of the style sheet, the same on
// screen and in print): a copy of the card alone, its wide tables scaled to
// the width, cut into pages of the paper's height, each long table's head
// row repeated on every page and every page closed by the footer and
// "صفحة n من N". Only those pages are printed.

// The paper's size is the style sheet's (`.paper-root`, `.paper-page`).

const DROPPED = ".no-print, .toolbar:not(.print-keep), button:not(.print-keep), details, script";

interface Page {
  body: HTMLElement;
  number: HTMLElement;
  placed: number;
}

interface Frame {
  source: Element;
  clone: Element;
}

function el(tag: string, className: string): HTMLElement {
  const e = document.createElement(tag);
  e.className = className;
  return e;
}

// The card as it goes on paper: what the screen alone needs taken out.
function paperCopy(card: HTMLElement): HTMLElement {
  const copy = card.cloneNode(true) as HTMLElement;
  for (const e of [...copy.querySelectorAll(DROPPED)]) e.remove();
  // How tight the screen sets a table is the screen's: paper has its own fit.
  for (const e of [...copy.querySelectorAll<HTMLElement>("[data-fit]")]) delete e.dataset.fit;
  copy.classList.add("paper-card");
  return copy;
}

// A table wider than the paper is scaled down whole, so no column is cut;
// then its columns are fixed at the widths it takes with every row, so the
// pieces of it on each page line up with one another.
function fitTables(content: HTMLElement): void {
  const width = content.clientWidth;
  for (const table of [...content.querySelectorAll("table")]) {
    const natural = table.getBoundingClientRect().width;
    const head = table.tHead?.rows[0] ?? table.rows[0];
    if (natural <= 0 || !head || [...head.cells].some((c) => c.colSpan !== 1)) continue;
    // Measured before any scaling: the widths the columns take at full size.
    const cols = [...head.cells].map((c) => c.getBoundingClientRect().width);
    const group = document.createElement("colgroup");
    for (const w of cols) {
      const col = document.createElement("col");
      col.style.width = `${w}px`;
      group.appendChild(col);
    }
    table.querySelector("colgroup")?.remove();
    table.insertBefore(group, table.firstChild);
    table.style.tableLayout = "fixed";
    table.style.width = `${natural}px`;
    if (natural > width + 0.5) table.style.zoom = String(Math.floor((width / natural) * 1000) / 1000);
  }
}

class Paginator {
  readonly pages: Page[] = [];
  private chain: Frame[] = [];
  private page!: Page;

  constructor(
    private readonly root: HTMLElement,
    private readonly footer: HTMLElement | null,
  ) {
    this.newPage();
  }

  private fits(): boolean {
    return this.page.body.scrollHeight <= this.page.body.clientHeight + 0.5;
  }

  private get into(): Element {
    return this.chain.length ? this.chain[this.chain.length - 1].clone : this.page.body;
  }

  private newPage(): void {
    const sheet = el("div", "paper-page");
    const body = el("div", "paper-body");
    const foot = el("div", "paper-foot");
    if (this.footer) foot.appendChild(this.footer.cloneNode(true));
    const number = el("div", "paper-number");
    number.textContent = "صفحة";
    foot.appendChild(number);
    sheet.append(body, foot);
    this.root.appendChild(sheet);
    this.page = { body, number, placed: 0 };
    this.pages.push(this.page);
    // The containers open on the page before carry on, without what they held.
    let parent: Element = body;
    for (const f of this.chain) {
      f.clone = f.source.cloneNode(false) as Element;
      parent.appendChild(f.clone);
      parent = f.clone;
    }
  }

  place(node: Node): void {
    if (!(node instanceof Element)) {
      this.into.appendChild(node.cloneNode(true));
      return;
    }
    const whole = node.cloneNode(true) as Element;
    this.into.appendChild(whole);
    if (this.fits()) {
      this.page.placed++;
      return;
    }
    whole.remove();
    if (node instanceof HTMLTableElement) {
      this.placeTable(node);
      return;
    }
    const splits = node.children.length > 0 && getComputedStyle(node).display !== "inline";
    if (splits) {
      const shell = node.cloneNode(false) as Element;
      this.into.appendChild(shell);
      this.chain.push({ source: node, clone: shell });
      for (const child of [...node.childNodes]) this.place(child);
      this.chain.pop();
      return;
    }
    // A piece that cannot be cut goes whole onto the next page (or stands
    // alone on a page it overflows, when it is taller than one).
    if (this.page.placed > 0) this.newPage();
    this.into.appendChild(node.cloneNode(true));
    this.page.placed++;
  }

  private placeTable(table: HTMLTableElement): void {
    const shell = () => {
      const t = table.cloneNode(false) as HTMLTableElement;
      for (const part of [...table.children]) {
        if (part.tagName === "COLGROUP" || part.tagName === "CAPTION" || part.tagName === "THEAD") t.appendChild(part.cloneNode(true));
      }
      const body = document.createElement("tbody");
      t.appendChild(body);
      this.into.appendChild(t);
      return { t, body, foot: null as HTMLTableSectionElement | null, rows: 0 };
    };
    let cur = shell();
    const rows: [HTMLTableRowElement, boolean][] = [];
    for (const b of table.tBodies) for (const r of b.rows) rows.push([r, false]);
    if (table.tFoot) for (const r of table.tFoot.rows) rows.push([r, true]);
    for (const [row, inFoot] of rows) {
      const copy = row.cloneNode(true) as HTMLTableRowElement;
      const add = () => {
        if (inFoot) {
          cur.foot ??= cur.t.appendChild(document.createElement("tfoot"));
          cur.foot.appendChild(copy);
        } else {
          cur.body.appendChild(copy);
        }
      };
      add();
      if (this.fits()) {
        cur.rows++;
        continue;
      }
      copy.remove();
      if (cur.rows === 0 && this.page.placed === 0) {
        // A row taller than a whole page: it stands alone, cut at the foot.
        add();
        cur.rows++;
        continue;
      }
      if (cur.rows === 0) cur.t.remove();
      this.newPage();
      cur = shell();
      add();
      cur.rows++;
    }
    this.page.placed++;
  }
}

// Lays the card out as pages inside a new paper root at the end of the body,
// and answers the root; it stays until it is removed.
export function layPaper(card: HTMLElement): HTMLElement {
  for (const old of [...document.querySelectorAll("body > .paper-root")]) old.remove();
  const root = el("div", "paper-root");
  root.dir = "rtl";
  const measure = el("div", "paper-measure");
  root.appendChild(measure);
  document.body.appendChild(root);

  const content = paperCopy(card);
  measure.appendChild(content);
  const footer = content.querySelector<HTMLElement>(".print-footer");
  footer?.remove();
  fitTables(content);

  const pages = new Paginator(root, footer);
  // The card's own box is the first container of every page.
  pages.place(content);
  measure.remove();

  const total = pages.pages.length;
  pages.pages.forEach((p, i) => {
    p.number.replaceChildren("صفحة ", bdi(String(i + 1)), " من ", bdi(String(total)));
  });
  return root;
}

function bdi(text: string): HTMLElement {
  const b = document.createElement("bdi");
  b.dir = "ltr";
  b.textContent = text;
  return b;
}
