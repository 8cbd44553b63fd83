// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setCompany, type Company } from "../company";
import { byText, click, mount, settle, type Mounted } from "../testing/render";
import { cellText, textColumnMinWidth } from "./cells";
import { printPage } from "./print";
import { PrintHeader } from "./PrintHeader";
import { ReportCard } from "./ReportCard";
import type { ReportSpec } from "./spec";

const spec: ReportSpec = {
  title: "دفتر الأستاذ",
  subtitle: "Acme",
  columns: [
    { title: "التاريخ", kind: "date" },
    { title: "البيان", kind: "text", width: 80 },
    { title: "الكمية", kind: "qty" },
    { title: "مدين", kind: "money" },
    { title: "رقم", kind: "text" },
  ],
  rows: [
    { style: "head", cells: [null, "رصيد أول المدة", null, 0, ""] },
    { style: "line", cells: ["2026-12-21", "فاتورة بيع", 1500, 123456, 7], docId: 41 },
    { style: "line", cells: ["2026-12-22", "سند قبض", 0, -5, "x"] },
    { style: "total", cells: [null, "الإجمالي", 1500, 123451, null] },
  ],
};

let m: Mounted | null = null;
let calls: { url: string; body: unknown }[] = [];
let reply: () => Response;

beforeEach(() => {
  calls = [];
  reply = () => new Response(JSON.stringify("/home/u/Downloads/Varlo/دفتر الأستاذ.xlsx"), { status: 200 });
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    calls.push({ url, body: JSON.parse(init.body as string) });
    return reply();
  });
});

afterEach(() => {
  m?.unmount();
  m = null;
  setCompany(null);
  vi.unstubAllGlobals();
});

const cells = (row: Element) => [...row.querySelectorAll("td")].map((td) => td.textContent);

describe("the report card", () => {
  it("draws each row with its style and the cells as the column kinds say", () => {
    m = mount(<ReportCard spec={spec} />);
    const rows = m.container.querySelectorAll("tbody tr");
    expect([...rows].map((r) => r.className)).toEqual(["r-head", "r-line", "r-line", "r-total"]);
    expect(cells(rows[0])).toEqual(["", "رصيد أول المدة", "", "", ""]);
    expect(cells(rows[1])).toEqual(["21/12/2026", "فاتورة بيع", "1.5", "1,234.56", "7"]);
    expect(cells(rows[2])).toEqual(["22/12/2026", "سند قبض", "", "-0.05", "x"]);
    const heads = [...m.container.querySelectorAll("th")].map((th) => th.className);
    expect(heads).toEqual(["", "", "num-h", "num-h", ""]);
    expect(m.container.querySelector("h2")!.textContent).toBe("دفتر الأستاذ");
    expect(m.container.querySelector(".report-subtitle")!.textContent).toBe("Acme");
  });

  it("gives text columns their width in characters, capped", () => {
    expect(textColumnMinWidth({ title: "", kind: "text", width: 80 })).toBe(320);
    expect(textColumnMinWidth({ title: "", kind: "text", width: 20 })).toBe(120);
    expect(textColumnMinWidth({ title: "", kind: "text" })).toBe(180);
    m = mount(<ReportCard spec={spec} />);
    const first = m.container.querySelectorAll("tbody tr")[0].querySelectorAll("td");
    expect((first[1] as HTMLElement).style.minWidth).toBe("320px");
    expect((first[4] as HTMLElement).style.minWidth).toBe("180px");
    expect(first[3].className).toBe("cell-num");
  });

  it("opens a row's document on double-click only when the screen passes the callback", () => {
    const opened: number[] = [];
    m = mount(<ReportCard spec={spec} onOpenDoc={(id) => opened.push(id)} />);
    const rows = m.container.querySelectorAll("tbody tr");
    expect(rows[1].classList.contains("clickable")).toBe(true);
    expect(rows[2].classList.contains("clickable")).toBe(false);
    click(rows[1], "dblclick");
    click(rows[2], "dblclick");
    expect(opened).toEqual([41]);
    m.unmount();
    m = mount(<ReportCard spec={spec} />);
    const plain = m.container.querySelectorAll("tbody tr")[1];
    expect(plain.classList.contains("clickable")).toBe(false);
  });

  it("exports the spec without document references and shows only the latest outcome", async () => {
    m = mount(<ReportCard spec={spec} />);
    const exportButton = byText(m.container, "button", "تصدير Excel");
    click(exportButton);
    await settle();
    expect(calls[0].url).toBe("/ipc/export_xlsx");
    const sent = calls[0].body as { spec: ReportSpec };
    expect(sent.spec.rows.every((r) => !("docId" in r))).toBe(true);
    expect(sent.spec.rows[0].cells).toEqual([null, "رصيد أول المدة", null, 0, ""]);
    expect(m.container.querySelector(".ok")!.textContent).toBe("اتحفظ: /home/u/Downloads/Varlo/دفتر الأستاذ.xlsx");

    reply = () => new Response(JSON.stringify("مش قادر أكتب الملف"), { status: 500 });
    click(exportButton);
    await settle();
    expect(m.container.querySelector(".ok")).toBeNull();
    expect(m.container.querySelector(".error")!.textContent).toBe("مش قادر أكتب الملف");

    reply = () => new Response(JSON.stringify("/tmp/x.xlsx"), { status: 200 });
    click(exportButton);
    await settle();
    expect(m.container.querySelector(".error")).toBeNull();
    expect(m.container.querySelector(".ok")!.textContent).toBe("اتحفظ: /tmp/x.xlsx");
  });

  it("prints the whole page", () => {
    const print = vi.fn();
    vi.stubGlobal("print", print);
    m = mount(<ReportCard spec={spec} />);
    click(byText(m.container, "button", "طباعة / PDF"));
    expect(print).toHaveBeenCalledTimes(1);
  });
});

describe("cell text", () => {
  it.each([
    ["money", 0, ""],
    ["qty", 0, ""],
    ["text", 0, "0"],
    ["date", 0, "0"],
    ["money", null, ""],
    ["text", "", ""],
    ["date", "2026-01-05", "05/01/2026"],
    ["text", "2026-01-05", "2026-01-05"],
    ["money", 100, "1.00"],
    ["qty", 1234567, "1,234.567"],
  ] as const)("%s %j shows %j", (kind, value, text) => {
    expect(cellText(kind, value)).toBe(text);
  });
});

describe("the print header", () => {
  const company: Company = {
    name: "شركة النور",
    activity: "تجارة أدوات منزلية",
    phone: "0100",
    address: "شبرا",
    tax_id: "123-456",
    commercial_reg: "",
    footer: "شكراً لتعاملكم",
  };

  it("holds only the product word without a company name", () => {
    setCompany({ ...company, name: "" });
    m = mount(<PrintHeader />);
    expect(m.container.textContent).toBe("Varlo");
  });

  it("prints the contact line and only the numbers that exist", () => {
    setCompany(company);
    m = mount(<PrintHeader />);
    expect(m.container.querySelector(".ph-name")!.textContent).toBe("شركة النور");
    expect([...m.container.querySelectorAll(".ph-line")].map((e) => e.textContent)).toEqual([
      "تجارة أدوات منزلية",
      "شبرا — ت: 0100",
    ]);
    expect([...m.container.querySelectorAll(".ph-numbers div")].map((e) => e.textContent)).toEqual([
      "رقم التسجيل الضريبي: 123-456",
    ]);
  });

  it("leaves the numbers block out when there are none", () => {
    setCompany({ ...company, tax_id: "", commercial_reg: "", phone: "" });
    m = mount(<PrintHeader />);
    expect(m.container.querySelector(".ph-numbers")).toBeNull();
    expect([...m.container.querySelectorAll(".ph-line")].map((e) => e.textContent)).toEqual(["تجارة أدوات منزلية", "شبرا"]);
  });
});

describe("printing", () => {
  it("keeps a print mark on the page until the web view has printed", async () => {
    // The window's print function returns at once and prints later.
    vi.stubGlobal("print", vi.fn());
    let done = false;
    const printed = printPage(null, "print-slip").then(() => (done = true));
    expect(window.print).toHaveBeenCalledTimes(1);
    await Promise.resolve();
    expect(document.body.classList.contains("print-slip")).toBe(true);
    expect(done).toBe(false);
    window.dispatchEvent(new Event("beforeprint"));
    window.dispatchEvent(new Event("afterprint"));
    await printed;
    expect(document.body.classList.contains("print-slip")).toBe(false);
  });
});
