import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { keyMatches, nameKey } from "./nameKey";

// The table the ledger's tests read: a name the screen finds in its list is
// one the back end's search finds too.
const cases = JSON.parse(readFileSync(new URL("../../../tests/name_key_cases.json", import.meta.url), "utf8")) as {
  search_key: [string, string][];
};

describe("the name key shared with the books", () => {
  it.each(cases.search_key)("nameKey(%j) = %j", (name, key) => {
    expect(nameKey(name)).toBe(key);
  });
});

describe("a list filtered by name", () => {
  it.each([
    ["احمد", ["أحمد علي"], true],
    ["ابريق", ["إبريق شاي"], true],
    ["كوبايه", ["كوباية زجاج"], true],
    ["مصطفي", ["مصطفى"], true],
    ["p0005", ["صنف", "P0005"], true],
    ["P٠٠٠٥", ["صنف", "P0005"], true],
    ["  ", ["أي حاجة"], true],
    ["حسين", ["حسن"], false],
    ["a_b", ["axb"], false],
  ] as [string, string[], boolean][])("%j in %j: %j", (typed, texts, found) => {
    expect(keyMatches(typed, ...texts)).toBe(found);
  });
});
