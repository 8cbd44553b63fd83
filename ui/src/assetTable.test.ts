// The window embeds exactly the files of one build; the page and the style
// sheet must name them by the keys the window serves them under.
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

const root = fileURLToPath(new URL("..", import.meta.url));
const out = mkdtempSync(join(tmpdir(), "varlo-dist-"));

function walk(dir: string): string[] {
  return readdirSync(dir).flatMap((n) => {
    const p = join(dir, n);
    return statSync(p).isDirectory() ? walk(p) : [relative(out, p)];
  });
}

let files: string[] = [];

beforeAll(async () => {
  await build({ root, logLevel: "silent", build: { outDir: out, emptyOutDir: true } });
  files = walk(out).sort();
}, 60_000);

afterAll(() => rmSync(out, { recursive: true, force: true }));

const FONT = /^assets\/noto-sans-arabic-(arabic-400|arabic-600|arabic-700|latin-400|latin-600)-normal-[A-Za-z0-9_-]+\.(woff2|woff)$/;
// The faces for Arabic on paper, which the script loads.
const PRINT_FONT = /^assets\/almarai-arabic-(400|700|800)-normal-[A-Za-z0-9_-]+\.woff2$/;

describe("the built interface", () => {
  it("is exactly the page, one script, one style sheet, ten font files for the screen and three for paper", () => {
    expect(files).toHaveLength(16);
    expect(files).toContain("index.html");
    expect(files.filter((f) => /^assets\/index-[A-Za-z0-9_-]+\.js$/.test(f))).toHaveLength(1);
    expect(files.filter((f) => /^assets\/index-[A-Za-z0-9_-]+\.css$/.test(f))).toHaveLength(1);
    const faces = files.filter((f) => FONT.test(f)).map((f) => FONT.exec(f)!.slice(1, 3).join("."));
    expect(faces.sort()).toEqual(
      ["arabic-400", "arabic-600", "arabic-700", "latin-400", "latin-600"].flatMap((s) => [`${s}.woff`, `${s}.woff2`]).sort(),
    );
    expect(files.filter((f) => PRINT_FONT.test(f)).map((f) => PRINT_FONT.exec(f)![1]).sort()).toEqual(["400", "700", "800"]);
  });

  it("has a page that loads the script and the sheet by their keys and runs nothing inline", () => {
    const html = readFileSync(join(out, "index.html"), "utf8");
    const js = files.find((f) => f.endsWith(".js"))!;
    const css = files.find((f) => f.endsWith(".css"))!;
    expect(html).toMatch(/<html lang="ar" dir="rtl">/);
    expect(html).toMatch(/<meta charset="UTF-8"/);
    expect(html).toMatch(/<meta name="viewport" content="width=device-width, initial-scale=1.0"/);
    expect(html).toMatch(/<title>Varlo<\/title>/);
    expect(html).toMatch(/<div id="root"><\/div>/);
    expect(html).toContain(`<script type="module" crossorigin src="/${js}"></script>`);
    expect(html).toMatch(new RegExp(`<link rel="stylesheet" crossorigin href="/${css}">`));
    expect(html.match(/<script/g)).toHaveLength(1);
    expect(html).not.toMatch(/https?:/);
  });

  it("has a style sheet that names every font file by its key and nothing outside", () => {
    const css = readFileSync(join(out, files.find((f) => f.endsWith(".css"))!), "utf8");
    const urls = [...css.matchAll(/url\(([^)]*)\)/g)].map((m) => m[1].replace(/["']/g, ""));
    expect(urls.sort()).toEqual(files.filter((f) => FONT.test(f)).map((f) => "/" + f).sort());
    expect(css).not.toMatch(/data:font|https?:/);
  });

  it("has a script that names every face for paper by its key", () => {
    const js = readFileSync(join(out, files.find((f) => f.endsWith(".js"))!), "utf8");
    const urls = [...js.matchAll(/"(\/assets\/[^"]+\.woff2?)"/g)].map((m) => m[1]);
    expect([...new Set(urls)].sort()).toEqual(files.filter((f) => PRINT_FONT.test(f)).map((f) => "/" + f).sort());
  });
});
