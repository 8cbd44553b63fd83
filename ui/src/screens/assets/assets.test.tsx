// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AssetRegister, AssetRow } from "../../client/assets";
import type { Info } from "../../client/commands";
import type { ScreenProps } from "../../shell/screens";
import { stubCommands } from "../../testing/commands";
import { byText, click, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { AssetForm } from "./AssetForm";
import { AssetsScreen } from "./Assets";
import { depreciationMonths, lifeMonths, lifeText, presetDepreciationMonth, registerTotals, scheduleSpec, yearsText } from "./assets";
import { DisposalForm } from "./DisposalForm";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const asset = (over: Partial<AssetRow> = {}): AssetRow => ({
  id: 1,
  code: "FA-1",
  name: "لابتوب",
  category: "",
  acquired: "2026-01-10",
  cost: 3000000,
  salvage: 0,
  life_months: 30,
  start_month: "2026-01",
  same_month: true,
  monthly: 100000,
  accumulated: 200000,
  book_value: 2800000,
  booked: 200000,
  unposted: 0,
  status: "active",
  disposed_on: null,
  disposal_doc_id: null,
  proceeds: 0,
  ...over,
});

describe("the useful life", () => {
  it.each([
    [30, "2.5 سنة", "2.5"],
    [36, "3 سنة", "3"],
    [31, "2.6 سنة", "2.58"],
    [1, "0.1 سنة", "0.08"],
  ])("%d months show as %j and fill the form with %j", (months, shown, typed) => {
    expect(lifeText(months)).toBe(shown);
    expect(yearsText(months)).toBe(typed);
  });

  it.each([
    ["2.5", 30],
    ["٣", 36],
    ["0.04", 0],
    ["", 0],
    ["abc", 0],
    ["-1", 0],
  ])("%j years are %d months", (typed, months) => {
    expect(lifeMonths(typed)).toBe(months);
  });
});

describe("posting depreciation", () => {
  it.each([
    ["2026-12-31", "2026-12"],
    ["2026-12-30", "2026-11"],
    ["2028-02-29", "2028-02"],
    ["2026-02-28", "2026-02"],
    ["2026-01-01", "2025-12"],
  ])("on %s starts on %s", (today, month) => {
    expect(presetDepreciationMonth(today)).toBe(month);
  });

  it("offers 49 months from a year ahead down to three years back", () => {
    const months = depreciationMonths("2026-06-15");
    expect(months).toHaveLength(49);
    expect([months[0], months[12], months[48]]).toEqual(["2027-06", "2026-06", "2023-06"]);
  });
});

describe("the register's totals", () => {
  it("leaves disposed assets out, and takes only active instalments", () => {
    const t = registerTotals([
      asset({ cost: 1000, monthly: 10, accumulated: 100, book_value: 900, unposted: 20 }),
      asset({ status: "fully", cost: 500, monthly: 5, accumulated: 500, book_value: 0, salvage: 0 }),
      asset({ status: "disposed", cost: 7000, monthly: 70, accumulated: 700, book_value: 6300, salvage: 100, unposted: 3 }),
    ]);
    expect(t).toEqual({ cost: 1500, monthly: 10, accumulated: 600, bookValue: 900, unposted: 23, anyKept: true, anySalvage: true });
  });

  it("writes the schedule as a report with a row of monthly sums", () => {
    const months = Array.from({ length: 12 }, (_, i) => (i < 2 ? 0 : 100));
    const spec = scheduleSpec(2026, [{ asset_id: 1, code: "FA-1", name: "لابتوب", months, total: 1000 }, { asset_id: 2, code: "FA-2", name: "مكتب", months, total: 1000 }], "شركة النور");
    expect(spec.title).toBe("جدول الإهلاك الشهري 2026");
    expect(spec.columns.map((c) => c.title).slice(0, 3)).toEqual(["الكود", "الأصل", "يناير"]);
    expect(spec.columns).toHaveLength(15);
    expect(spec.rows.at(-1)).toEqual({ style: "total", cells: ["", "الإجمالي", 0, 0, ...Array(10).fill(200), 2000] });
    expect(scheduleSpec(2026, [], "").rows).toEqual([]);
  });
});

const input = (name: string) => m!.container.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;

describe("the asset form", () => {
  it("saves the years typed as months", async () => {
    const sent = stubCommands({ asset_save: () => 1 });
    const saved = vi.fn();
    m = mount(<AssetForm asset={null} onSaved={saved} onDispose={() => {}} openDoc={() => {}} />);
    expect(input("years").value).toBe("5");
    typeInto(input("name"), "مكتب");
    typeInto(input("cost"), "1500");
    typeInto(input("years"), "2.5");
    expect(m.container.querySelector(".life-line")!.textContent).toBe("30 شهر");
    click(byText(m.container, "button", "حفظ"));
    await settle();
    expect(sent[0].args).toMatchObject({ id: null, asset: { name: "مكتب", cost: 150000, salvage: 0, life_months: 30 } });
    expect(saved).toHaveBeenCalled();
  });

  it.each([
    ["cost", "1.234", "التكلفة أو الخردة مكتوبة غلط"],
    ["years", "0", "العمر الإنتاجي مكتوب غلط"],
    ["years", "خمسة", "العمر الإنتاجي مكتوب غلط"],
  ])("refuses %s %j with %j", async (name, text, error) => {
    const sent = stubCommands({});
    m = mount(<AssetForm asset={asset()} onSaved={() => {}} onDispose={() => {}} openDoc={() => {}} />);
    typeInto(input(name), text);
    click(byText(m.container, "button", "حفظ"));
    await settle();
    expect(m.container.querySelector(".error")!.textContent).toBe(error);
    expect(sent).toHaveLength(0);
  });

  it("tells from when an existing asset depreciates", () => {
    m = mount(<AssetForm asset={asset({ same_month: false, start_month: "2026-02" })} onSaved={() => {}} onDispose={() => {}} openDoc={() => {}} />);
    expect(m.container.querySelector(".life-line")!.textContent).toBe("30 شهر — الإهلاك من فبراير 2026 (الشهر التالي للشراء)");
  });
});

describe("the disposal", () => {
  const cash = [{ id: 7, code: "1101", name: "الخزينة", type: "asset", category: "", is_cash: true, active: true }];

  it("scraps without asking for a cash account, and sells into the first one", async () => {
    const sent = stubCommands({ asset_dispose: () => ({ id: 30, number: 4 }) });
    const posted: number[] = [];
    m = mount(<DisposalForm asset={asset()} cashAccounts={cash} onBack={() => {}} onPosted={(id) => posted.push(id)} />);
    expect(m.container.querySelector("select")).toBeNull();
    click(byText(m.container, "button", "ترحيل الاستبعاد"));
    await settle();
    expect(sent[0].args).toMatchObject({ disposal: { asset_id: 1, proceeds: 0, cash_account_id: null } });
    // A posted form posts nothing more; the next disposal is a form of its own.
    click(byText(m.container, "button", "ترحيل الاستبعاد"));
    await settle();
    expect(sent).toHaveLength(1);
    m.unmount();
    m = mount(<DisposalForm asset={asset()} cashAccounts={cash} onBack={() => {}} onPosted={(id) => posted.push(id)} />);
    typeInto(input("proceeds"), "900");
    expect(m.container.querySelector("select")).not.toBeNull();
    click(byText(m.container, "button", "ترحيل الاستبعاد"));
    await settle();
    expect(sent[1].args).toMatchObject({ disposal: { proceeds: 90000, cash_account_id: 7 } });
    expect(posted).toEqual([30, 30]);
  });
});

const props = (over: Partial<ScreenProps> = {}): ScreenProps => ({
  screen: { s: "assets" },
  session: { users_exist: false, user: null },
  info: {} as Info,
  companyName: "شركة النور",
  can: () => true,
  go: () => {},
  openDoc: () => {},
  openNew: () => {},
  posted: () => {},
  back: () => {},
  reload: async () => {},
  ...over,
});

const register = (over: Partial<AssetRegister> = {}): AssetRegister => ({
  as_of: "2026-03-31",
  rows: [asset()],
  register_cost: 3000000,
  books_cost: 3000000,
  register_booked: 200000,
  books_accumulated: 200000,
  ...over,
});

describe("the register", () => {
  it("shows no salvage column when no asset has one, and says when it agrees with the books", async () => {
    stubCommands({ assets_register: () => register(), accounts: () => [] });
    m = mount(<AssetsScreen {...props()} />);
    await settle();
    expect([...m.container.querySelectorAll("table.register th")].map((t) => t.textContent)).not.toContain("الخردة");
    expect([...m.container.querySelectorAll("table.register tr.r-total td")]).toHaveLength(7);
    expect(m.container.querySelector(".asset-alert")).toBeNull();
    expect(m.container.querySelector("td.life")!.textContent).toBe("2.5 سنة");
  });

  it("warns of a register that differs from the books and of depreciation due", async () => {
    stubCommands({
      assets_register: () => register({ books_cost: 2500000, rows: [asset({ unposted: 100000 })] }),
      accounts: () => [],
    });
    m = mount(<AssetsScreen {...props()} />);
    await settle();
    const alerts = [...m.container.querySelectorAll(".asset-alert")].map((a) => a.textContent);
    expect(alerts[0]).toContain("السجل مش مطابق للدفاتر");
    expect(alerts[0]).toContain("فرق التكلفة 5,000.00");
    expect(alerts[0]).not.toContain("فرق المجمع");
    expect(alerts[1]).toContain("إهلاك مستحق ما اترحّلش: 1,000.00");
  });

  it("opens the one journal posted, and none when several or nothing were due", async () => {
    let answer = [{ id: 50, number: 1 }];
    const sent = stubCommands({ assets_register: () => register(), accounts: () => [], depreciation_post: () => answer });
    const opened: number[] = [];
    m = mount(<AssetsScreen {...props({ openDoc: (id) => opened.push(id) })} />);
    await settle();
    const post = byText(m.container, "button", "ترحيل الإهلاك");
    click(post);
    await settle();
    expect(m.container.querySelector(".asset-status .ok")!.textContent).toBe("اترحّل 1 قيد إهلاك");
    // The same months post once; another month chosen posts again.
    const through = m.container.querySelector<HTMLSelectElement>(".through-select")!;
    const choose = (i: number) =>
      act(() => {
        through.value = through.options[i].value;
        through.dispatchEvent(new Event("change", { bubbles: true }));
      });
    click(post);
    await settle();
    expect(sent.filter((c) => c.cmd === "depreciation_post")).toHaveLength(1);
    answer = [
      { id: 51, number: 2 },
      { id: 52, number: 3 },
      { id: 53, number: 4 },
    ];
    choose(0);
    click(post);
    await settle();
    expect(m.container.querySelector(".asset-status .ok")!.textContent).toBe("اترحّل 3 قيد إهلاك");
    answer = [];
    choose(1);
    click(post);
    await settle();
    expect(m.container.querySelector(".asset-status .ok")!.textContent).toBe("مفيش إهلاك ناقص لحد الشهر ده");
    expect(opened).toEqual([50]);
  });

  // After a posting the button stays held through the posting's own reload,
  // and is freed by the next change of the register that is not that reload,
  // whatever became of the reload.
  it.each([
    ["the reload brings the register", "brings"],
    ["the reload fails", "fails"],
    ["an answer for another date overtakes the reload", "overtaken"],
  ])("frees the posting on the next other change of the register when %s", async (_, reload) => {
    let calls = 0;
    let slow: ((r: AssetRegister) => void) | null = null;
    stubCommands({
      assets_register: (args) => {
        calls += 1;
        if (calls === 2 && reload === "fails") throw "تعذر قراءة السجل";
        if (calls === 2 && reload === "overtaken") return new Promise<AssetRegister>((done) => (slow = done));
        return register({ as_of: String(args.asOf) });
      },
      accounts: () => [],
      depreciation_post: () => [],
    });
    m = mount(<AssetsScreen {...props()} />);
    await settle();
    const post = byText(m.container, "button", "ترحيل الإهلاك") as HTMLButtonElement;
    click(post);
    await settle();
    expect(calls).toBe(2);
    expect(post.disabled).toBe(true);
    click(post);
    await settle();
    typeInto(m.container.querySelector<HTMLInputElement>('input[name="as_of"]')!, "15/11/2026");
    await settle();
    expect(calls).toBe(3);
    expect(m.container.querySelector<HTMLInputElement>(".assets .error")?.textContent ?? "").toBe("");
    expect(post.disabled).toBe(false);
    // The overtaken reload's late answer is not taken for the posting's.
    if (slow) {
      act(() => slow!(register({ as_of: "2026-03-31" })));
      await settle();
      expect(post.disabled).toBe(false);
    }
    click(post);
    await settle();
    expect(post.disabled).toBe(true);
    expect(calls).toBe(4);
  });
});
