import { afterEach, describe, expect, it, vi } from "vitest";
import { errorText, invoke, periodArgs } from "./invoke";

afterEach(() => vi.unstubAllGlobals());

function answer(status: number, body: string) {
  vi.stubGlobal("fetch", async () => new Response(body, { status }));
}

describe("invoke", () => {
  it("resolves with the JSON answer", async () => {
    answer(200, '{"users_exist":false,"user":null}');
    await expect(invoke("session")).resolves.toEqual({ users_exist: false, user: null });
    answer(200, "null");
    await expect(invoke("logout")).resolves.toBeNull();
  });

  it("rejects with the back end's text", async () => {
    answer(400, JSON.stringify("الاسم أو كلمة السر غلط"));
    await expect(invoke("login", { name: "a", password: "b" })).rejects.toBe("الاسم أو كلمة السر غلط");
  });

  it("rejects with the body or the status when the error is not a JSON text", async () => {
    answer(404, "unknown command");
    await expect(invoke("nope")).rejects.toBe("unknown command");
    answer(500, "");
    await expect(invoke("nope")).rejects.toBe("500");
  });
});

describe("errorText", () => {
  it.each([
    ["لازم تسجّل الدخول الأول", "لازم تسجّل الدخول الأول"],
    [new Error("فيه رقم مكتوب غلط"), "فيه رقم مكتوب غلط"],
    ["Error:   x", "x"],
    ["Error: Error: x", "Error: x"],
    [new TypeError("Load failed"), "TypeError: Load failed"],
  ])("%j shows as %j", (err, text) => {
    expect(errorText(err)).toBe(text);
  });
});

describe("periodArgs", () => {
  it("turns empty bounds into null", () => {
    expect(periodArgs("", "2026-01-31")).toEqual({ from: null, to: "2026-01-31" });
    expect(periodArgs("2026-01-01", "")).toEqual({ from: "2026-01-01", to: null });
  });
});
