// @vitest-environment jsdom
import { act, useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { mount, type Mounted } from "../../testing/render";
import { useReport, type ReportState } from "./loader";
import { ReportBody } from "./ReportBody";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
});

// Each request waits until the test answers it.
function pending() {
  const calls: { input: string; resolve: (v: string) => void; reject: (e: unknown) => void }[] = [];
  const run = (input: string) => new Promise<string>((resolve, reject) => calls.push({ input, resolve, reject }));
  return { calls, run };
}

function setup(run: (input: string) => Promise<string>) {
  const seen: ReportState<string, string>[] = [];
  const ctl: { set?: (v: string) => void; valid?: (v: boolean) => void } = {};
  function Host() {
    const [input, setInput] = useState("a");
    const [valid, setValid] = useState(true);
    ctl.set = setInput;
    ctl.valid = setValid;
    const { state } = useReport(input, run, valid);
    seen.push(state);
    return <ReportBody state={state} build={(answer, asked) => ({ title: `${asked}:${answer}`, columns: [], rows: [] })} />;
  }
  m = mount(<Host />);
  return ctl;
}

const title = () => m!.container.querySelector(".report-title")?.textContent ?? null;
const error = () => m!.container.querySelector("div.error")?.textContent ?? null;

describe("the report loader", () => {
  it("keeps the last statement while the next is asked, and drops an answer overtaken by a later request", async () => {
    const { calls, run } = pending();
    const ctl = setup(run);
    await act(async () => calls[0].resolve("1"));
    expect(title()).toBe("a:1");
    act(() => ctl.set!("b"));
    act(() => ctl.set!("c"));
    expect(title()).toBe("a:1");
    await act(async () => calls[2].resolve("3"));
    await act(async () => calls[1].resolve("2"));
    expect(title()).toBe("c:3");
  });

  it("shows a failure in place of the statement, never the statement before", async () => {
    const { calls, run } = pending();
    const ctl = setup(run);
    await act(async () => calls[0].resolve("1"));
    act(() => ctl.set!("b"));
    await act(async () => calls[1].reject("مش مسموح لك تعمل ده. كلم المدير."));
    expect(title()).toBeNull();
    expect(error()).toBe("مش مسموح لك تعمل ده. كلم المدير.");
    act(() => ctl.set!("c"));
    expect(error()).toBeNull();
    await act(async () => calls[2].resolve("3"));
    expect(title()).toBe("c:3");
  });

  it("asks nothing while a date is not understood, and drops what was on its way", async () => {
    const { calls, run } = pending();
    const ctl = setup(run);
    await act(async () => calls[0].resolve("1"));
    act(() => ctl.set!("b"));
    act(() => ctl.valid!(false));
    await act(async () => calls[1].resolve("2"));
    expect(calls).toHaveLength(2);
    expect(title()).toBeNull();
    expect(error()).toBe("التاريخ مش مفهوم");
    act(() => ctl.valid!(true));
    expect(calls).toHaveLength(3);
    await act(async () => calls[2].resolve("3"));
    expect(title()).toBe("b:3");
  });

});
