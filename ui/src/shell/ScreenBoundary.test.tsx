// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../testing/render";
import { ScreenBoundary } from "./ScreenBoundary";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.restoreAllMocks();
});

describe("a screen that fails while it draws", () => {
  it.each([
    ["an error", new Error("Cannot read properties of null"), "Cannot read properties of null"],
    ["an empty text", "", "خطأ"],
    ["nothing", undefined, "خطأ"],
  ])("says what was thrown, or that it failed, for %s", (_, thrown, shown) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const Failing = () => {
      throw thrown;
    };
    m = mount(
      <ScreenBoundary>
        <Failing />
      </ScreenBoundary>,
    );
    const box = m.container.querySelector(".screen > div.error.screen-failed");
    expect(box?.textContent).toBe(shown);
  });
});
