// Figures, codes, dates and Latin words inside an Arabic line. The web view
// sets such a piece in the line's right-to-left order wherever it holds a
// separator: "123-456-789" showed as "789-456-123", "2024-01-15" as
// "15-01-2024", a path's "2026.xlsx" as "xlsx.2026". So each piece is cut
// out of the text and set apart in its own left-to-right direction (the
// caller wraps it in <bdi dir="ltr">).

export interface Run {
  text: string;
  ltr: boolean;
}

// A piece starts with a Latin letter or a digit (a sign just before a digit,
// or the slash that opens a path, goes with it), runs on through letters,
// digits and the marks that join them inside a code, date, time, figure,
// file name or address, and may end in a percent sign. Blanks end it: Latin
// words with a blank between read in their order without help.
const PIECE = /(?<![A-Za-z0-9])(?:[-+\u2212](?=[0-9])|[/\\~](?=[A-Za-z0-9]))?[A-Za-z0-9]+(?:[-/._:,@#&+\\][A-Za-z0-9]+)*%?/g;

export function ltrRuns(text: string): Run[] {
  const out: Run[] = [];
  let at = 0;
  for (const m of text.matchAll(PIECE)) {
    const start = m.index ?? 0;
    if (start > at) out.push({ text: text.slice(at, start), ltr: false });
    out.push({ text: m[0], ltr: true });
    at = start + m[0].length;
  }
  if (at < text.length) out.push({ text: text.slice(at), ltr: false });
  return out;
}
