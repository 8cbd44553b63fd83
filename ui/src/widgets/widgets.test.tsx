// @vitest-environment jsdom
import { act, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { click, ltrPieces, mount, settle, typeInto, type Mounted } from "../testing/render";
import { accountList, activeAccounts } from "./accounts";
import { AccountSelect } from "./AccountSelect";
import { AmountInput } from "./AmountInput";
import { DateInput } from "./DateInput";
import { Message } from "./Message";
import { Picker, PICKER_DELAY_MS } from "./Picker";
import { saveShortcut, usePostAction, useSaveAction, type PostAction, type SaveAction } from "./saveAction";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function blur(el: HTMLElement) {
  act(() => el.blur());
}

describe("the date field", () => {
  function Host({ start, seen }: { start: string; seen: string[] }) {
    const [v, setV] = useState(start);
    return (
      <>
        <DateInput
          value={v}
          onChange={(x) => {
            seen.push(x);
            setV(x);
          }}
        />
        <button type="button" onClick={() => setV("2026-03-04")}>
          set
        </button>
      </>
    );
  }

  it("reports what it reads, keeps what it cannot, and rewrites a read date on leaving", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 5, 1));
    const seen: string[] = [];
    m = mount(<Host start="2026-12-21" seen={seen} />);
    const input = m.container.querySelector("input")!;
    expect(input.value).toBe("21/12/2026");
    expect(input.placeholder).toBe("يوم/شهر/سنة");
    expect(input.title).toBe("مثلاً 21/12/2026 أو 21/12");
    expect(input.className).toBe("num date");

    act(() => input.focus());
    typeInto(input, "31/4");
    expect(input.classList.contains("bad")).toBe(true);
    typeInto(input, "1/2");
    expect(input.value).toBe("1/2");
    expect(input.classList.contains("bad")).toBe(false);
    typeInto(input, " ");
    expect(input.classList.contains("bad")).toBe(false);
    expect(seen).toEqual(["31/4", "2026-02-01", ""]);

    typeInto(input, "1/2");
    blur(input);
    expect(input.value).toBe("01/02/2026");

    click(m.container.querySelector("button")!);
    expect(input.value).toBe("04/03/2026");
  });

  it("takes its whole text when a click brings the focus, and places the caret on a later click", () => {
    m = mount(<Host start="2026-12-21" seen={[]} />);
    const input = m.container.querySelector("input")!;
    const press = () => {
      const e = new MouseEvent("mousedown", { bubbles: true, cancelable: true, button: 0 });
      act(() => {
        input.dispatchEvent(e);
      });
      return e.defaultPrevented;
    };
    expect(press()).toBe(true);
    expect(document.activeElement).toBe(input);
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, input.value.length]);
    expect(press()).toBe(false);
  });
});

describe("the amount input", () => {
  it.each([
    ["12.5", false, false],
    ["", false, false],
    ["12.345", false, true],
    ["-5", false, true],
    ["-5", true, false],
  ])("%j (negatives %j) is bad: %j", (text, neg, bad) => {
    m = mount(<AmountInput value={text} onChange={() => {}} allowNegative={neg} />);
    expect(m.container.querySelector("input")!.classList.contains("bad")).toBe(bad);
  });
});

describe("the account select", () => {
  it("offers an empty choice first and answers ids as numbers", () => {
    const picked: (number | null)[] = [];
    const accounts = [
      { id: 3, code: "1101", name: "الخزينة", type: "asset", category: "", is_cash: true, active: true },
      { id: 9, code: "1102", name: "البنك", type: "asset", category: "", is_cash: true, active: true },
    ];
    m = mount(<AccountSelect accounts={accounts} value={null} onChange={(id) => picked.push(id)} />);
    const select = m.container.querySelector("select")!;
    expect([...select.options].map((o) => o.textContent)).toEqual(["— اختار —", "1101 — الخزينة", "1102 — البنك"]);
    act(() => {
      select.value = "9";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    act(() => {
      select.value = "";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    expect(picked).toEqual([9, null]);
  });
});

describe("the account list", () => {
  it("asks once, again on refresh, and again after a failure", async () => {
    let calls = 0;
    let failNext = false;
    vi.stubGlobal("fetch", async () => {
      calls++;
      if (failNext) return new Response(JSON.stringify("لازم تسجّل الدخول الأول"), { status: 400 });
      return new Response(
        JSON.stringify([
          { id: 1, code: "1101", name: "a", type: "asset", category: "", is_cash: true, active: true },
          { id: 2, code: "1102", name: "b", type: "asset", category: "", is_cash: false, active: true },
          { id: 3, code: "1103", name: "c", type: "asset", category: "", is_cash: true, active: false },
        ]),
      );
    });
    await accountList(true);
    await accountList();
    expect(calls).toBe(1);
    expect((await activeAccounts((a) => a.is_cash)).map((a) => a.id)).toEqual([1]);
    expect(calls).toBe(1);
    failNext = true;
    await expect(accountList(true)).rejects.toBe("لازم تسجّل الدخول الأول");
    failNext = false;
    await accountList();
    expect(calls).toBe(3);
  });
});

describe("a screen's message", () => {
  // A refusal or a result as the screens get it, and the pieces that must
  // read left to right inside it.
  it.each([
    ["error", "الفترة مقفولة لحد 2025-12-31. التصحيح يكون بحركة بتاريخ بعده.", ["2025-12-31"]],
    ["error", "النقدية المحسوبة مختلفة عن الدفاتر بـ -1,500.50. شغّل فحوصات السلامة.", ["-1,500.50"]],
    ["error", '"كابل 3-5 متر" رصيده صفر، فلازم تكتب تكلفة الوحدة للزيادة', ["3-5"]],
    ["error", '"HP-305 حبر" رصيده صفر، فلازم تكتب تكلفة الوحدة للزيادة', ["HP-305"]],
    ["error", "خطأ في قاعدة البيانات: database is locked", ["database", "is", "locked"]],
    ["ok", "اتقفلت الفترة لحد 2020-12-31", ["2020-12-31"]],
    ["error", "لازم يفضل مدير واحد نشط على الأقل", []],
  ] as const)("%s %j", (tone, text, pieces) => {
    m = mount(
      <>
        <Message tone={tone} text={text} className="save-error" />
        <Message tone={tone} text={text} block />
      </>,
    );
    const [line, box] = [...m.container.children] as HTMLElement[];
    expect([line.tagName, line.className, box.tagName, box.className]).toEqual(["SPAN", `${tone} save-error`, "DIV", tone]);
    for (const el of [line, box]) {
      expect(el.textContent).toBe(text);
      expect(ltrPieces(el)).toEqual(pieces);
    }
  });

  it("draws nothing while there is no text", () => {
    m = mount(
      <>
        <Message tone="error" text="" />
        <Message tone="ok" text={null} block />
      </>,
    );
    expect(m.container.innerHTML).toBe("");
  });
});

describe("the save action", () => {
  let action: SaveAction;
  function Host() {
    action = useSaveAction();
    return <div className="err">{action.error}</div>;
  }

  it("refuses a second run while busy and shows a failure as bare text", async () => {
    m = mount(<Host />);
    let release: () => void = () => {};
    const work = vi.fn(() => new Promise<void>((r) => (release = r)));
    let first: Promise<void>;
    act(() => {
      first = action.run(work);
    });
    expect(action.busy).toBe(true);
    await act(() => action.run(work));
    expect(work).toHaveBeenCalledTimes(1);
    release();
    await act(() => first);
    expect(action.busy).toBe(false);

    await act(() =>
      action.run(() => {
        throw new Error("فيه رقم مكتوب غلط");
      }),
    );
    expect(m.container.querySelector(".err")!.textContent).toBe("فيه رقم مكتوب غلط");
    await act(() => action.run(() => Promise.reject("الفترة مقفولة")));
    expect(action.error).toBe("الفترة مقفولة");
    await act(() => action.run(() => undefined));
    expect(action.error).toBe("");
  });

  it("a posting stays held once it has posted, and is free again after a failure or a release", async () => {
    let post: PostAction | null = null;
    function Poster() {
      post = usePostAction();
      return null;
    }
    m = mount(<Poster />);
    const work = vi.fn(async () => {});
    await act(() => post!.run(() => Promise.reject("الفترة مقفولة")));
    expect(post!.busy).toBe(false);
    expect(post!.posted()).toBe(false);
    await act(() => post!.run(work));
    await act(() => post!.run(work));
    expect(work).toHaveBeenCalledTimes(1);
    expect(post!.busy).toBe(true);
    expect(post!.posted()).toBe(true);
    act(() => post!.release());
    expect(post!.busy).toBe(false);
    await act(() => post!.run(work));
    expect(work).toHaveBeenCalledTimes(2);
  });

  it.each([
    [{ ctrlKey: true, key: "s", code: "KeyS" }, true],
    [{ ctrlKey: true, key: "S", code: "KeyS" }, true],
    [{ metaKey: true, key: "s", code: "KeyS" }, true],
    [{ ctrlKey: true, key: "س", code: "KeyS" }, true],
    [{ ctrlKey: true, key: "s", code: "" }, true],
    [{ ctrlKey: true, shiftKey: true, key: "S", code: "KeyS" }, false],
    [{ ctrlKey: true, altKey: true, key: "s", code: "KeyS" }, false],
    [{ key: "s", code: "KeyS" }, false],
    [{ ctrlKey: true, key: "d", code: "KeyD" }, false],
  ])("the save shortcut on %j runs: %j", (init, runs) => {
    const save = vi.fn();
    const e = new KeyboardEvent("keydown", { cancelable: true, ...init });
    expect(saveShortcut(save)(e)).toBe(runs);
    expect(save).toHaveBeenCalledTimes(runs ? 1 : 0);
    expect(e.defaultPrevented).toBe(runs);
  });
});

describe("the picker", () => {
  type M = { id: number; name: string };
  const names = (c: HTMLElement) => [...c.querySelectorAll(".picker-list [role=option]")].map((e) => e.textContent);

  function setup(search: (q: string) => Promise<M[]>, picked: M[]) {
    function Host() {
      const [v, setV] = useState("أحمد");
      return (
        <Picker<M>
          value={v}
          search={search}
          nameOf={(x) => x.name}
          keyOf={(x) => x.id}
          renderMatch={(x) => x.name}
          onPick={(x) => {
            picked.push(x);
            setV(x.name);
          }}
        />
      );
    }
    m = mount(<Host />);
    return m.container.querySelector("input")!;
  }

  async function wait(ms = PICKER_DELAY_MS) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
  }

  // A key pressed in the field; the event, to see whether the picker took it.
  function press(input: HTMLInputElement, key: string) {
    const e = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
    act(() => {
      input.dispatchEvent(e);
    });
    return e;
  }

  it("searches after the pause with the typed text, or none while the text is the value", async () => {
    vi.useFakeTimers();
    const queries: string[] = [];
    const input = setup(async (q) => {
      queries.push(q);
      return [{ id: 1, name: q + "1" }];
    }, []);
    act(() => input.focus());
    await wait();
    expect(queries).toEqual([""]);
    typeInto(input, "م");
    typeInto(input, "مح");
    await wait(PICKER_DELAY_MS - 1);
    expect(queries).toEqual([""]);
    await wait(1);
    expect(queries).toEqual(["", "مح"]);
    expect(names(m!.container)).toEqual(["مح1"]);
  });

  it("says there is no match only once a search found none, and not after the list closed", async () => {
    vi.useFakeTimers();
    const none = () => m!.container.querySelector(".picker-none")?.textContent ?? null;
    const input = setup(async (q) => (q.startsWith("x") ? [] : [{ id: 1, name: "one" }]), []);
    act(() => input.focus());
    expect(none()).toBeNull();
    typeInto(input, "x");
    expect(none()).toBeNull();
    await wait();
    expect(none()).toBe("مفيش نتيجة");
    expect(names(m!.container)).toEqual([]);
    typeInto(input, "o");
    await wait();
    expect(none()).toBeNull();
    expect(names(m!.container)).toEqual(["one"]);
    typeInto(input, "xy");
    await wait();
    expect(none()).toBe("مفيش نتيجة");
    blur(input);
    expect(none()).toBeNull();
    act(() => input.focus());
    expect(none()).toBeNull();
  });

  it("keeps only the answer of the latest search and ignores a failed one", async () => {
    vi.useFakeTimers();
    const pending: ((v: M[]) => void)[] = [];
    let fail = false;
    const input = setup(
      (q) =>
        fail
          ? Promise.reject("boom")
          : new Promise<M[]>((r) => pending.push(() => r([{ id: q.length, name: "ans " + q }]))),
      [],
    );
    act(() => input.focus());
    typeInto(input, "a");
    await wait();
    typeInto(input, "ab");
    await wait();
    await act(async () => pending[1]([]));
    await act(async () => pending[0]([]));
    expect(names(m!.container)).toEqual(["ans ab"]);
    fail = true;
    typeInto(input, "abc");
    await wait();
    await settle();
    expect(names(m!.container)).toEqual(["ans ab"]);
  });

  it("moves with the arrows, picks with Enter, and drops an unpicked text on leaving", async () => {
    vi.useFakeTimers();
    const picked: M[] = [];
    const input = setup(async () => [
      { id: 1, name: "one" },
      { id: 2, name: "two" },
      { id: 3, name: "three" },
    ], picked);
    act(() => input.focus());
    await wait();
    expect(press(input, "ArrowDown").defaultPrevented).toBe(true);
    press(input, "ArrowDown");
    press(input, "ArrowDown");
    press(input, "ArrowUp");
    expect(m!.container.querySelector(".hi")!.textContent).toBe("two");
    expect(press(input, "Enter").defaultPrevented).toBe(true);
    expect(picked.map((p) => p.name)).toEqual(["two"]);
    expect(input.value).toBe("two");
    expect(m!.container.querySelector(".picker-list")).toBeNull();
    expect(press(input, "Enter").defaultPrevented).toBe(false);

    typeInto(input, "tw");
    blur(input);
    expect(input.value).toBe("two");

    act(() => input.focus());
    typeInto(input, "x");
    await wait();
    expect(press(input, "Escape").defaultPrevented).toBe(false);
    expect(input.value).toBe("two");
    expect(m!.container.querySelector(".picker-list")).toBeNull();
  });

  describe("Enter before the typed text's search has answered", () => {
    const items = [
      { id: 1, name: "أرز الضحى" },
      { id: 2, name: "شاي العروسة" },
      { id: 3, name: "شاي ليبتون" },
    ];
    // A search that answers only when told to, so that Enter can come first.
    function held() {
      const asked: { q: string; answer: () => void }[] = [];
      const search = (q: string) =>
        new Promise<M[]>((r) => asked.push({ q, answer: () => r(items.filter((i) => i.name.includes(q))) }));
      return { asked, search };
    }

    it.each([
      ["before the wait is over", "شاي", false, ["شاي العروسة"]],
      ["while the search is on its way", "شاي", true, ["شاي العروسة"]],
      ["for a text that matches nothing", "ززز", false, []],
    ])("%s picks the first match of what was typed", async (_when, typed, started, expected) => {
      vi.useFakeTimers();
      const picked: M[] = [];
      const { asked, search } = held();
      const input = setup(search, picked);
      act(() => input.focus());
      await wait();
      await act(async () => asked[0].answer());
      expect(names(m!.container)[0]).toBe("أرز الضحى");
      typeInto(input, typed);
      if (started) await wait();
      expect(press(input, "Enter").defaultPrevented).toBe(true);
      const last = asked[asked.length - 1];
      expect(last.q).toBe(typed);
      await act(async () => last.answer());
      await wait();
      expect(picked.map((p) => p.name)).toEqual(expected);
      expect(asked.filter((a) => a.q === typed).length).toBe(started ? 2 : 1);
    });

    it("drops the pick when more is typed or Escape pressed before the answer, and keeps it when the focus moved on", async () => {
      vi.useFakeTimers();
      const picked: M[] = [];
      const { asked, search } = held();
      const input = setup(search, picked);
      act(() => input.focus());
      typeInto(input, "شاي");
      press(input, "Enter");
      typeInto(input, "شاي ل");
      await act(async () => asked[asked.length - 1].answer());
      expect(picked).toEqual([]);

      press(input, "Enter");
      press(input, "Escape");
      await act(async () => asked[asked.length - 1].answer());
      expect(picked).toEqual([]);

      act(() => input.focus());
      typeInto(input, "ليبتون");
      press(input, "Enter");
      blur(input);
      await act(async () => asked[asked.length - 1].answer());
      expect(picked.map((p) => p.name)).toEqual(["شاي ليبتون"]);
      expect(input.value).toBe("شاي ليبتون");
    });

    it("with nothing typed, leaves Enter to the page and picks nothing", async () => {
      vi.useFakeTimers();
      const picked: M[] = [];
      const { asked, search } = held();
      const input = setup(search, picked);
      act(() => input.focus());
      expect(press(input, "Enter").defaultPrevented).toBe(false);
      await wait();
      await act(async () => asked[0].answer());
      expect(picked).toEqual([]);
    });
  });

  it("picks with the mouse without leaving the input", async () => {
    vi.useFakeTimers();
    const picked: M[] = [];
    const input = setup(async () => [
      { id: 1, name: "one" },
      { id: 2, name: "two" },
    ], picked);
    act(() => input.focus());
    await wait();
    const second = m!.container.querySelectorAll("[role=option]")[1];
    act(() => {
      second.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    });
    expect(second.classList.contains("hi")).toBe(true);
    const down = new MouseEvent("mousedown", { bubbles: true, cancelable: true });
    act(() => {
      second.dispatchEvent(down);
    });
    expect(down.defaultPrevented).toBe(true);
    expect(picked.map((p) => p.name)).toEqual(["two"]);
    expect(document.activeElement).toBe(input);
  });
});
