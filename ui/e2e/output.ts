// What a report leaves outside the window: the PDF the print call writes and
// the workbook the export writes, read back as text and rows.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Program } from "./harness";
import { waitFor } from "./harness";

// The folders a program needs for printing to a file and for exports: the
// print target and a home whose Downloads folder receives the workbooks.
export function outputEnv(): { dir: string; pdf: string; env: NodeJS.ProcessEnv } {
  const dir = mkdtempSync(join(tmpdir(), "varlo-ui-out-"));
  return { dir, pdf: join(dir, "print.pdf"), env: { VARLO_PRINT_TO: join(dir, "print.pdf"), HOME: join(dir, "home") } };
}

const BIDI_MARKS = /[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

// A text's skeleton as it survives printing. The web font builds many letters
// from a dotless base and separate dot marks, and writes ligatures of lam and
// alef, so that the text read back from a PDF keeps an isolated or final
// letter as its dotless base, loses a medial dotted letter, a hamza's alef
// and a lam-alef altogether, and gains blanks where they stood: "ميزان
// المراجعة" reads back as "م راں المراحعه". The skeleton keeps only the
// letters that always survive, each under the form it shares with the
// letters that differ from it by dots alone.
const DROPPED = new Set([..."بتثنيىئیٮںفقڡٯاأإآٱلءؤ"]);
const SHARED: Record<string, string> = {};
for (const [group, key] of [
  ["جحخ", "ح"],
  ["دذ", "د"],
  ["رز", "ر"],
  ["سش", "س"],
  ["صض", "ص"],
  ["طظ", "ط"],
  ["عغ", "ع"],
  ["هةە", "ه"],
  ["كک", "ك"],
] as const) {
  for (const ch of group) SHARED[ch] = key;
}

export function rasm(text: string): string {
  return [...text.normalize("NFKC")]
    .filter((ch) => !/[\p{M}\p{Cf}\p{Z}\p{Cc}\p{P}\u0640]/u.test(ch) && !/\s/.test(ch) && !DROPPED.has(ch))
    .map((ch) => SHARED[ch] ?? ch)
    .join("");
}

// The page's text after compatibility normalisation, as printed.
export function pdfText(pdf: string): string {
  const raw = execFileSync("pdftotext", ["-enc", "UTF-8", pdf, "-"]).toString("utf8");
  return raw.normalize("NFKC").replace(BIDI_MARKS, "");
}

export function pdfHolds(text: string, wanted: string): boolean {
  const w = wanted.normalize("NFKC");
  return text.includes(w) || rasm(text).includes(rasm(w));
}

// Presses the card's print button and waits for the whole file.
export async function printCard(p: Program, pdf: string): Promise<string> {
  rmSync(pdf, { force: true });
  await p.clickText(".report-card button", "طباعة / PDF");
  let size = -1;
  await waitFor(
    "the printed PDF",
    async () => {
      if (!existsSync(pdf)) return false;
      const now = statSync(pdf).size;
      const done = now > 0 && now === size;
      size = now;
      return done;
    },
    30_000,
  );
  return pdfText(pdf);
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
