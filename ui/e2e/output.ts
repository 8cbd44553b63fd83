// What a report leaves outside the window: the PDF the print call writes and
// the workbook the export writes, read back as text and rows.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Program } from "./harness";
import { printDone, printedText, textOfPrint, waitFor } from "./harness";

// The folders a program needs for printing to a file and for exports: the
// print target and a home whose Downloads folder receives the workbooks.
export function outputEnv(): { dir: string; pdf: string; env: NodeJS.ProcessEnv } {
  const dir = mkdtempSync(join(tmpdir(), "varlo-ui-out-"));
  return { dir, pdf: join(dir, "print.pdf"), env: { VARLO_PRINT_TO: join(dir, "print.pdf"), HOME: join(dir, "home") } };
}

// Presses the card's print button and answers the printed text (as
// printedText of the harness reads it).
export async function printCard(p: Program, pdf: string): Promise<string> {
  rmSync(pdf, { force: true });
  await p.clickText(".report-card button", "طباعة / PDF");
  return printedText(pdf);
}

export interface PrintedWord {
  page: number;
  text: string;
  xMin: number;
  xMax: number;
}

// A printed PDF read back: its text whole and page by page (as printedText
// reads it), its number of pages, the page's width and where each word
// stands on its page, in points from the left edge.
export interface Printed {
  text: string;
  pages: string[];
  count: number;
  width: number;
  words: PrintedWord[];
}

export async function printedPages(path: string): Promise<Printed> {
  await printDone(path);
  const count = Number(/^Pages:\s+([0-9]+)/m.exec(execFileSync("pdfinfo", [path]).toString())?.[1] ?? 0);
  const box = execFileSync("pdftotext", ["-enc", "UTF-8", "-bbox", path, "-"]).toString();
  const words: PrintedWord[] = [];
  let width = 0;
  box.split("<page ").slice(1).forEach((page, i) => {
    width = Number(/width="([0-9.]+)"/.exec(page)?.[1] ?? 0);
    for (const m of page.matchAll(/<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)<\/word>/g)) {
      words.push({ page: i, text: xmlText(m[3]).normalize("NFKC"), xMin: Number(m[1]), xMax: Number(m[2]) });
    }
  });
  const text = textOfPrint(path);
  const pages = text.split("\f");
  if (pages.length > count && pages[pages.length - 1].trim() === "") pages.pop();
  return { text, pages, count, width, words };
}

// Whether a printed text holds a line of the page. The text read back from
// the PDF puts a parenthesis or colon that stands between an Arabic run and
// a number by where its glyph is drawn, not where it is written ("دفتر أستاذ:
// 1101 الخزينة" reads back as "دفتر أستاذ 1101 :الخزينة"), so those marks and
// the blanks around them are left out of both before they are compared.
export function printedHolds(printed: string, line: string): boolean {
  const plain = (t: string) => t.normalize("NFKC").replace(/[():]/g, " ").replace(/\s+/g, " ").trim();
  return plain(printed).includes(plain(line));
}

function xmlText(s: string): string {
  return s
    .replace(/&lt;/g, "<")
    .replace(/&gt;/g, ">")
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, "&");
}

// The first sheet's rows as texts, with shared strings resolved and empty
// cells as "" (numbers as the workbook stores them).
export function workbookRows(path: string): string[][] {
  const part = (name: string) => {
    try {
      return execFileSync("unzip", ["-p", path, name]).toString("utf8");
    } catch {
      return "";
    }
  };
  const strings = [...part("xl/sharedStrings.xml").matchAll(/<si>([\s\S]*?)<\/si>/g)].map((m) =>
    xmlText([...m[1].matchAll(/<t[^>]*>([\s\S]*?)<\/t>/g)].map((t) => t[1]).join("")),
  );
  const sheet = part("xl/worksheets/sheet1.xml");
  const col = (ref: string) => [...ref.replace(/[0-9]/g, "")].reduce((n, c) => n * 26 + c.charCodeAt(0) - 64, 0) - 1;
  const rows: string[][] = [];
  for (const row of sheet.matchAll(/<row r="([0-9]+)"[^>]*>([\s\S]*?)<\/row>/g)) {
    const cells: string[] = [];
    for (const c of row[2].matchAll(/<c r="([A-Z]+[0-9]+)"([^>]*?)(?:\/>|>([\s\S]*?)<\/c>)/g)) {
      const v = /<v>([\s\S]*?)<\/v>/.exec(c[3] ?? "")?.[1];
      const inline = /<is>[\s\S]*?<t[^>]*>([\s\S]*?)<\/t>/.exec(c[3] ?? "")?.[1];
      let text = "";
      if (/t="s"/.test(c[2]) && v !== undefined) text = strings[Number(v)] ?? "";
      else if (inline !== undefined) text = xmlText(inline);
      else if (v !== undefined) text = xmlText(v);
      const at = col(c[1]);
      while (cells.length < at) cells.push("");
      cells[at] = text;
    }
    // Rows without a cell (the blank one under the subtitle) are left out of the file.
    const at = Number(row[1]) - 1;
    while (rows.length < at) rows.push([]);
    rows[at] = cells;
  }
  return rows;
}

// Presses the card's export button and answers the path it reports.
export async function exportCard(p: Program): Promise<string> {
  // The click clears the card's last message before the request goes out.
  await p.clickText(".report-card button", "تصدير Excel");
  const said = (await waitFor("the export's answer", () => p.text(".report-card .ok, .report-card .error"))) as string;
  if (!said.startsWith("اتحفظ: ")) throw new Error(`export refused: ${said}`);
  return said.slice("اتحفظ: ".length);
}
