// The faces printed pages use for Arabic. The screen's face draws a dotted
// letter as a dotless base glyph and separate dot glyphs, and a PDF maps each
// glyph back to one character at most, so the text copied or searched out of
// a printed page lost most of its letters ("قسيمة مرتب" read back as "س مه
// مر"). Almarai draws each letter in each joined form as a glyph of its own,
// reached from the letter's presentation form, which folds back to the letter
// itself; its spacing also keeps the words whole where a letter does not join
// the next. Latin letters and figures stay with the screen's face.
import ranges from "@fontsource/almarai/unicode.json";
import regular from "@fontsource/almarai/files/almarai-arabic-400-normal.woff2";
import bold from "@fontsource/almarai/files/almarai-arabic-700-normal.woff2";
import extrabold from "@fontsource/almarai/files/almarai-arabic-800-normal.woff2";

// The page's semibold (600) is printed bold: the face has no weight between.
const FACES: [weight: string, url: string][] = [
  ["400", regular],
  ["700", bold],
  ["800", extrabold],
];

// A face is fetched only when some text needs it, and laying out the pages
// to print does not wait for a fetch: a face first needed on paper would
// print blank. So the faces are fetched when the program starts. One that
// fails to load leaves the page printing in the screen's face.
export function loadPrintFaces(): void {
  for (const [weight, url] of FACES) {
    const face = new FontFace("Almarai", `url(${url}) format("woff2")`, { weight, unicodeRange: ranges.arabic });
    document.fonts.add(face);
    face.load().catch(() => undefined);
  }
}
