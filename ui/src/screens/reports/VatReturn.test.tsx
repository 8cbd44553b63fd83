// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { VatReturn } from "../../client/commands";
import type { ScreenProps } from "../../shell/screens";
import { byText, click, ltrPieces, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { VatReturnScreen } from "./VatReturn";

let m: Mounted | null = null;
let posted: unknown[] = [];
const year = new Date().getFullYear() - 1;

function answer(): VatReturn {
  const months = Array.from({ length: 12 }, (_, i) => ({
    month: `${year}-${String(i + 1).padStart(2, "0")}`,
    sales: 0,
    output: 0,
    purchases: 0,
    input: 0,
    net: 0,
    start: 0,
    paid: 0,
    end: i === 9 ? 123450 : i === 10 ? -500 : 0,
  }));
  return { year, months, vat_out_account: 10 };
}

beforeEach(() => {
  posted = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const cmd = url.replace("/ipc/", "");
    const args = JSON.parse(init.body as string);
    if (cmd === "vat_return") return new Response(JSON.stringify({ ...answer(), year: args.year }), { status: 200 });
    if (cmd === "accounts")
      return new Response(JSON.stringify([{ id: 1, code: "1101", name: "الخزينة", type: "asset", category: "", is_cash: true, active: true }]), { status: 200 });
    if (cmd === "voucher_post") {
      posted.push(args.voucher);
      return new Response(JSON.stringify({ id: 99, number: 4 }), { status: 200 });
    }
    return new Response(JSON.stringify("?"), { status: 400 });
  });
});

afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

async function start(treasury: boolean, opened: number[] = []) {
  const props = { can: (p: string) => treasury || p !== "treasury", openDoc: (id: number) => opened.push(id) } as unknown as ScreenProps;
  m = mount(<VatReturnScreen {...props} />);
  await settle();
  const select = m.container.querySelector("select")!;
  select.value = String(year);
  select.dispatchEvent(new Event("change", { bubbles: true }));
  await settle();
}

describe("the VAT payment", () => {
  it("is not offered without the treasury permission", async () => {
    await start(false);
    expect(m!.container.querySelector(".report-title")!.textContent).toBe(`إقرار ضريبة القيمة المضافة ${year}`);
    expect(m!.container.querySelector(".vat-pay")).toBeNull();
  });

  it("asks for an amount, then posts it against the output VAT naming the month due", async () => {
    const opened: number[] = [];
    await start(true, opened);
    expect(m!.container.querySelector(".vat-pay .muted")!.textContent).toBe(`المستحق عن أكتوبر ${year}: 1,234.50`);
    expect(ltrPieces(m!.container.querySelector(".vat-pay .muted"))).toEqual([String(year), "1,234.50"]);
    click(byText(m!.container, "button", "تسجيل سداد للمصلحة"));
    await settle();
    const amount = byText(m!.container, "label.field", "المبلغ").querySelector("input")!;
    expect(amount.value).toBe("1234.50");
    typeInto(amount, "0");
    click(byText(m!.container, "button", "تسجيل السداد"));
    await settle();
    expect(m!.container.querySelector(".vat-pay .error")!.textContent).toBe("اكتب المبلغ");
    expect(posted).toEqual([]);
    typeInto(amount, "1000");
    click(byText(m!.container, "button", "تسجيل السداد"));
    await settle();
    expect(posted).toEqual([
      expect.objectContaining({ vtype: "expense", party_id: null, account_id: 10, cash_account_id: 1, amount: 100000, note: `سداد ضريبة القيمة المضافة عن أكتوبر ${year}` }),
    ]);
    expect(opened).toEqual([99]);
  });
});
