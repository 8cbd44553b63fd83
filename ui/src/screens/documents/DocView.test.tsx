// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { DocAnswer, Info } from "../../client/commands";
import type { Permission } from "../../permissions";
import type { ScreenProps } from "../../shell/screens";
import { byText, click, ltrPieces, mount, settle, typeInto, type Mounted } from "../../testing/render";
import { DocView } from "./DocView";

let m: Mounted | null = null;
afterEach(() => {
  m?.unmount();
  m = null;
  vi.unstubAllGlobals();
});

const receipt = (unallocated: number, vtype = "customer_receipt"): DocAnswer => ({
  doc: {
    id: 9,
    kind: "receipt",
    number: 3,
    date: "2026-03-01",
    party_id: 4,
    party: "أحمد",
    payment: null,
    voucher_type: vtype,
    ref_doc_id: null,
    note: "",
    voided_by: null,
    discount: 0,
    subtotal: 100000,
    vat: 0,
    total: 100000,
    lines: [],
  },
  status: null,
  entry: [],
  allocations: [],
  unallocated,
});

// A back end of canned answers that records what it was sent.
function backend(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const sent: [string, Record<string, unknown>][] = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const cmd = url.replace("/ipc/", "");
    const args = JSON.parse(String(init.body));
    sent.push([cmd, args]);
    try {
      return new Response(JSON.stringify(answers[cmd](args) ?? null));
    } catch (e) {
      return new Response(JSON.stringify(String(e)), { status: 400 });
    }
  });
  return sent;
}

function view(perms: Permission[] | "all", extra: Partial<ScreenProps> = {}) {
  const props: ScreenProps = {
    screen: { s: "view", id: 9, back: { s: "list", kind: "receipt" } },
    session: { users_exist: true, user: { id: 1, name: "x", role: "admin", active: true } },
    info: { vat_bp: 1400 } as Info,
    companyName: "",
    can: (p) => perms === "all" || perms.includes(p),
    go: () => {},
    openDoc: () => {},
    openNew: () => {},
    posted: () => {},
    back: () => {},
    reload: async () => {},
    ...extra,
  };
  m = mount(<DocView {...props} />);
  return m;
}

const invoices = [
  { id: 21, number: 1, date: "2026-01-05", total: 60000, outstanding: 60000 },
  { id: 22, number: 2, date: "2026-02-05", total: 70000, outstanding: 70000 },
];

describe("the allocation panel", () => {
  it("reloads the document after a run that a later allocation refused", async () => {
    let left = 100000;
    const sent = backend({
      doc_get: () => receipt(left),
      open_invoices: () => (left === 100000 ? invoices : [invoices[1]]),
      allocate: ({ invoiceId, amount }) => {
        if (invoiceId === 22) throw "الفترة مقفولة لحد 2026-03-01. التصحيح يكون بحركة بتاريخ بعده.";
        left -= amount as number;
        return null;
      },
    });
    view("all");
    await settle();
    expect([...m!.container.querySelectorAll<HTMLInputElement>(".alloc-amount")].map((i) => i.value)).toEqual(["600.00", "400.00"]);
    click(byText(m!.container, "button", "حفظ التوزيع (1,000.00)"));
    await settle();
    await settle();
    expect(sent.filter(([c]) => c === "allocate").map(([, a]) => a)).toEqual([
      { paymentId: 9, invoiceId: 21, amount: 60000 },
      { paymentId: 9, invoiceId: 22, amount: 40000 },
    ]);
    expect(sent.filter(([c]) => c === "doc_get")).toHaveLength(2);
    expect(m!.container.querySelector(".doc-totals")!.textContent).toContain("مش موزع400.00");
    expect(m!.container.querySelector(".allocation-panel")!.textContent).toContain("الفترة مقفولة لحد 2026-03-01.");
    expect(ltrPieces(m!.container.querySelector(".allocation-panel .error"))).toEqual(["2026-03-01"]);
    expect([...m!.container.querySelectorAll<HTMLInputElement>(".alloc-amount")].map((i) => i.value)).toEqual(["400.00"]);
  });
});

describe("who sees what in a document", () => {
  it.each([
    ["a cashier, on a customer receipt", ["sales", "receipts"], "customer_receipt", false, true],
    ["a cashier, on a supplier payment", ["sales", "receipts"], "supplier_payment", false, false],
    ["an accountant, on a supplier payment", "all", "supplier_payment", true, true],
  ] as [string, Permission[] | "all", string, boolean, boolean][])("%s: void %j, allocation %j", async (_, perms, vtype, voidButton, panel) => {
    backend({ doc_get: () => receipt(5000, vtype), open_invoices: () => invoices });
    view(perms);
    await settle();
    expect(m!.container.querySelector(".void-btn") !== null).toBe(voidButton);
    expect(m!.container.querySelector(".allocation-panel") !== null).toBe(panel);
  });
});

describe("the view's keys", () => {
  it("prints with Ctrl+P whatever the layout types on the key, and goes back with Esc unless the void box is open", async () => {
    backend({ doc_get: () => receipt(0) });
    const print = vi.fn();
    vi.stubGlobal("print", print);
    const back = vi.fn();
    view("all", { back });
    await settle();
    const press = (init: KeyboardEventInit) => {
      const e = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
      act(() => {
        window.dispatchEvent(e);
      });
      return e;
    };
    expect(press({ ctrlKey: true, key: "ح", code: "KeyP" }).defaultPrevented).toBe(true);
    expect(press({ ctrlKey: true, key: "P", code: "KeyP" }).defaultPrevented).toBe(true);
    expect(press({ key: "p", code: "KeyP" }).defaultPrevented).toBe(false);
    expect(print).toHaveBeenCalledTimes(2);

    click(byText(m!.container, "button", "إلغاء المستند"));
    press({ key: "Escape" });
    expect(back).not.toHaveBeenCalled();
    click(byText(m!.container, "button", "تراجع"));
    press({ key: "Escape" });
    expect(back).toHaveBeenCalledTimes(1);
  });
});

describe("a refused void", () => {
  it("keeps the box open and shows the refusal with its date in its own direction", async () => {
    const sent = backend({
      doc_get: () => receipt(0),
      doc_void: () => {
        throw "الفترة مقفولة لحد 2026-03-31. التصحيح يكون بحركة بتاريخ بعده.";
      },
    });
    view("all");
    await settle();
    click(byText(m!.container, "button", "إلغاء المستند"));
    typeInto(m!.container.querySelector<HTMLInputElement>(".void-reason")!, "مكرر");
    click(byText(m!.container, ".void-box button", "تأكيد الإلغاء"));
    await settle();
    expect(sent.filter(([c]) => c === "doc_void")).toHaveLength(1);
    const refusal = m!.container.querySelector(".void-box div.error");
    expect(refusal!.textContent).toBe("الفترة مقفولة لحد 2026-03-31. التصحيح يكون بحركة بتاريخ بعده.");
    expect(ltrPieces(refusal)).toEqual(["2026-03-31"]);
  });
});
