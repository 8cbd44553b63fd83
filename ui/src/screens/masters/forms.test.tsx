// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ScreenProps } from "../../shell/screens";
import { byText, click, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { ItemsScreen } from "./Items";
import { PartiesScreen } from "./Parties";

let m: Mounted | null = null;
let calls: { cmd: string; args: Record<string, unknown> }[] = [];
let answers: Record<string, unknown>;

beforeEach(() => {
  calls = [];
  answers = {
    party_balances: [{ id: 7, code: "C0001", name: "شركة النور", balance: 0, credit_limit: 0, over_limit: false }],
    party_get: { id: 7, kind: "supplier", code: "S0001", name: "مورد الدلتا", phone: null, address: null, credit_limit: 123450 },
    party_save: 7,
    items: [],
    item_save: 3,
    open_payments: [],
    party_statement: { opening: 0, rows: [], closing: 0 },
  };
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const cmd = url.replace("/ipc/", "");
    calls.push({ cmd, args: JSON.parse(init.body as string) });
    return new Response(JSON.stringify(answers[cmd] ?? null), { status: 200 });
  });
});

afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

const input = (label: string) => byText(m!.container, "label.field", label).querySelector("input, select") as HTMLInputElement;
const sent = (cmd: string) => calls.filter((c) => c.cmd === cmd).map((c) => c.args);

describe("the party form", () => {
  it("refuses an unreadable credit limit and sends empty phone and address as null", async () => {
    m = mount(<PartiesScreen {...({ screen: { s: "parties", kind: "customer" }, openDoc: () => {} } as unknown as ScreenProps)} />);
    await settle();
    click(byText(m.container, "button", "+ عميل"));
    typeInto(input("الاسم"), "مكتبة السلام");
    typeInto(input("الحد الائتماني"), "12.345");
    click(byText(m.container, "button", "حفظ (Ctrl+S)"));
    await settle();
    expect(m.container.querySelector(".party-form .error")!.textContent).toBe("الحد الائتماني مكتوب غلط");
    expect(sent("party_save")).toEqual([]);
    typeInto(input("الحد الائتماني"), "");
    click(byText(m.container, "button", "حفظ (Ctrl+S)"));
    await settle();
    expect(sent("party_save")).toEqual([
      { kind: "customer", id: null, party: { name: "مكتبة السلام", phone: null, address: null, credit_limit: 0 } },
    ]);
  });

  it("sends a supplier's stored credit limit back unchanged", async () => {
    m = mount(<PartiesScreen {...({ screen: { s: "parties", kind: "supplier" }, openDoc: () => {} } as unknown as ScreenProps)} />);
    await settle();
    click(byText(m.container, ".party-row", "شركة النور"));
    click(byText(m.container, "button", "البيانات"));
    await settle();
    expect(m.container.textContent).not.toContain("الحد الائتماني");
    click(byText(m.container, "button", "حفظ (Ctrl+S)"));
    await settle();
    expect(sent("party_save")[0]).toEqual({ kind: "supplier", id: 7, party: { name: "مورد الدلتا", phone: null, address: null, credit_limit: 123450 } });
    expect(m.container.querySelector(".party-form .ok")!.textContent).toBe("اتحفظ");
  });
});

describe("the item form", () => {
  it("refuses an unreadable price or reorder level, and sends a service without one", async () => {
    m = mount(<ItemsScreen />);
    await settle();
    click(byText(m.container, "button", "+ صنف"));
    expect(input("الوحدة").value).toBe("قطعة");
    typeInto(input("الاسم"), "تركيب");
    typeInto(input("حد إعادة الطلب"), "x");
    click(byText(m.container, ".item-form button", "حفظ"));
    await settle();
    expect(m.container.querySelector(".item-form .error")!.textContent).toBe("السعر أو حد الطلب مكتوب غلط");
    typeInto(input("حد إعادة الطلب"), "2.5");
    const kind = input("النوع") as unknown as HTMLSelectElement;
    kind.value = "service";
    kind.dispatchEvent(new Event("change", { bubbles: true }));
    await settle();
    typeInto(input("سعر البيع"), "30");
    click(byText(m.container, ".item-form button", "حفظ"));
    await settle();
    expect(sent("item_save")).toEqual([{ id: null, item: { name: "تركيب", unit: "قطعة", sale_price: 3000, reorder_milli: 0, is_service: true } }]);
    expect(m.container.querySelector(".item-form")).toBeNull();
  });
});
