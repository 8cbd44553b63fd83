import { describe, expect, it } from "vitest";
import { MAX_PAGES, PageCache } from "./pageCache";

describe("the list's page cache", () => {
  it("asks for a page once while it is on its way or held, and again after a failure", () => {
    const c = new PageCache<number>();
    const gen = c.begin(3)!;
    expect(c.begin(3)).toBeNull();
    expect(c.failed(gen, 3)).toBe(true);
    const again = c.begin(3)!;
    expect(c.store(again, 3, [300, 301])).toBe(true);
    expect(c.begin(3)).toBeNull();
    expect(c.row(301)).toBe(301);
    expect(c.row(302)).toBeUndefined();
  });

  it("holds at most twenty pages, dropping the one stored first", () => {
    const c = new PageCache<number>();
    for (let n = 0; n <= MAX_PAGES; n++) c.store(c.begin(n)!, n, [n * 100]);
    expect(c.size).toBe(MAX_PAGES);
    expect(c.row(0)).toBeUndefined();
    expect(c.row(100)).toBe(100);
    expect(c.row(2000)).toBe(2000);
  });

  it("drops the answers of an earlier search and lets the new one ask for the same page", () => {
    const c = new PageCache<string>();
    const old = c.begin(0)!;
    c.reset();
    const now = c.begin(0)!;
    expect(c.store(old, 0, ["old"])).toBe(false);
    expect(c.failed(old, 0)).toBe(false);
    expect(c.begin(0)).toBeNull();
    c.store(now, 0, ["new"]);
    expect(c.row(0)).toBe("new");
  });
});
