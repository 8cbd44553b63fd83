// @vitest-environment jsdom
import { act, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installHostEvents } from "../client/host";
import { ADMIN, CASHIER, fakeBackend } from "../testing/fakeBackend";
import { byText, click, ltrPieces, mount, settle, typeInto, type Mounted } from "../testing/render";
import { App } from "./App";
import { BACKUP_POLL_MS, BACKUP_TEXT } from "./BackupStrip";
import { SCREENS } from "./screens";
import { saveShortcut, usePostAction } from "../widgets/saveAction";
import { useUnsaved } from "../widgets/unsaved";
import { useWindowKeys } from "../widgets/windowKeys";

let m: Mounted | null = null;

beforeEach(() => {
  localStorage.clear();
  installHostEvents();
});

afterEach(() => {
  m?.unmount();
  m = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

async function start(): Promise<Mounted> {
  m = mount(<App />);
  await settle();
  return m;
}

const q = (sel: string) => m!.container.querySelector(sel);
const all = (sel: string) => [...m!.container.querySelectorAll(sel)].map((e) => e.textContent);
// The current screen, by the menu entry the breadcrumb names.
const title = () => q(".crumb-title")?.textContent;

function key(init: KeyboardEventInit): KeyboardEvent {
  const e = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  act(() => {
    (document.activeElement ?? document.body).dispatchEvent(e);
  });
  return e;
}

async function signIn(user: typeof ADMIN, password = user.password) {
  typeInto(q('input[name="name"]') as HTMLInputElement, user.name);
  typeInto(q('input[name="password"]') as HTMLInputElement, password);
  click(byText(m!.container, "button", "دخول"));
  await settle();
}

describe("the shell", () => {
  it("opens everything, without a login, while no user exists", async () => {
    fakeBackend();
    await start();
    expect(q(".login-card")).toBeNull();
    expect(all(".group-name")).toEqual(["الرئيسية", "المبيعات", "المشتريات", "الخزينة", "المخزون", "الموظفين", "التقارير", "الحسابات"]);
    expect(q(".user-box")).toBeNull();
    expect(title()).toBe("لوحة المؤشرات");
    expect(q(".version")!.textContent).toBe("Varlo 0.1.1");
    expect(q(".brand-company")!.textContent).toBe("شركة النور");
  });

  it("asks for a login, shows a refusal as the back end words it, and signs a cashier into the cashier's menu", async () => {
    const b = fakeBackend([ADMIN, CASHIER]);
    await start();
    expect(q(".login-card")).not.toBeNull();
    expect(q(".sidebar")).toBeNull();
    expect(b.calls).not.toContain("ipc:info");

    const button = byText(m!.container, "button", "دخول") as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    await signIn(CASHIER, "wrong");
    expect(q(".login-card .error")!.textContent).toBe("الاسم أو كلمة السر غلط");
    expect((q('input[name="name"]') as HTMLInputElement).value).toBe("mona");

    await signIn(CASHIER);
    expect(all(".group-name")).toEqual(["المبيعات", "الخزينة", "المخزون"]);
    expect(title()).toBe("فواتير البيع");
    expect(q(".user-name")!.textContent).toBe("mona");
    expect(q(".user-role")!.textContent).toBe("كاشير (بيع وقبض)");
    expect(q(".badge")!.textContent).toBe("M");
  });

  it("opens with function keys only what the user may see", async () => {
    const b = fakeBackend([ADMIN, CASHIER]);
    b.signedIn = CASHIER;
    await start();
    const f1 = key({ key: "F1", code: "F1" });
    expect(f1.defaultPrevented).toBe(false);
    expect(title()).toBe("فواتير البيع");
    const f4 = key({ key: "F4", code: "F4", shiftKey: true });
    expect(f4.defaultPrevented).toBe(true);
    expect(title()).toBe("سندات القبض");
    expect(key({ key: "F5", code: "F5" }).defaultPrevented).toBe(false);
    expect(title()).toBe("سندات القبض");
  });

  it("folds the sidebar with Ctrl+B, also from inside a field, and keeps the choice", async () => {
    fakeBackend();
    await start();
    const input = document.createElement("input");
    document.body.appendChild(input);
    input.focus();
    const e = key({ key: "b", code: "KeyB", ctrlKey: true });
    expect(e.defaultPrevented).toBe(true);
    expect(q(".sidebar")!.classList.contains("collapsed")).toBe(true);
    expect(localStorage.getItem("menu.collapsed")).toBe("1");
    expect(q(".version")).toBeNull();
    expect(q(".sidebar-btn")!.getAttribute("title")).toBe("فتح القائمة (Ctrl+B)");
    input.remove();

    // Arabic keyboard layout: the physical B key still counts.
    key({ key: "لا", code: "KeyB", ctrlKey: true });
    expect(localStorage.getItem("menu.collapsed")).toBe("0");
    expect(q(".sidebar-btn")!.getAttribute("title")).toBe("قفل القائمة (Ctrl+B)");
  });

  it("keeps the open groups in storage, and the current screen's group open whatever it says", async () => {
    fakeBackend();
    localStorage.setItem("menu.open", JSON.stringify(["التقارير"]));
    await start();
    const open = () => [...m!.container.querySelectorAll(".menu-group.open")].map((g) => g.getAttribute("data-group"));
    expect(open()).toEqual(["الرئيسية", "التقارير"]);

    click(byText(m!.container, ".group-title", "الخزينة"));
    expect(JSON.parse(localStorage.getItem("menu.open")!)).toEqual(["التقارير", "الخزينة"]);
    click(byText(m!.container, ".group-title", "التقارير"));
    expect(JSON.parse(localStorage.getItem("menu.open")!)).toEqual(["الخزينة"]);
    // The group of the current screen neither closes nor enters the list.
    click(byText(m!.container, ".group-title", "الرئيسية"));
    expect(JSON.parse(localStorage.getItem("menu.open")!)).toEqual(["الخزينة"]);
    expect(open()).toEqual(["الرئيسية", "الخزينة"]);

    click(byText(m!.container, ".menu-item", "سندات الدفع"));
    expect(title()).toBe("سندات الدفع");
    expect(q(".menu-item.active")!.textContent).toContain("سندات الدفع");
    expect(q(".menu-item.active .kbd")!.textContent).toBe("F5");
    expect(all(".crumbs .crumb-part")).toEqual(["الخزينة", "سندات الدفع"]);
  });

  it("opens a folded sidebar from a group icon and opens that group", async () => {
    fakeBackend();
    localStorage.setItem("menu.collapsed", "1");
    await start();
    click(q('.menu-group[data-group="المخزون"] .group-title')!);
    expect(q(".sidebar")!.classList.contains("collapsed")).toBe(false);
    expect(JSON.parse(localStorage.getItem("menu.open")!)).toEqual(["المبيعات", "المخزون"]);
  });

  it("returns to the login screen on logout", async () => {
    const b = fakeBackend([ADMIN]);
    b.signedIn = ADMIN;
    await start();
    expect(q(".badge")!.textContent).toBe("SA");
    click(q(".logout-btn")!);
    await settle();
    expect(q(".login-card")).not.toBeNull();
    expect(b.signedIn).toBeNull();
  });

  it("keeps the user signed in and says why when the logout is refused", async () => {
    const b = fakeBackend([ADMIN]);
    b.signedIn = ADMIN;
    b.fail.logout = "خطأ في قاعدة البيانات: database is locked";
    await start();
    click(q(".logout-btn")!);
    await settle();
    expect(q(".screen.error")).toBeNull();
    expect(q(".sidebar")).not.toBeNull();
    expect(q(".logout-error")!.textContent).toBe("خطأ في قاعدة البيانات: database is locked");
    expect(ltrPieces(q(".logout-error"))).toEqual(["database", "is", "locked"]);
    delete b.fail.logout;
    click(q(".logout-btn")!);
    await settle();
    expect(q(".login-card")).not.toBeNull();
  });

  it("shows a screen's failure in the screen's place and keeps the menu working", async () => {
    fakeBackend();
    const quiet = vi.spyOn(console, "error").mockImplementation(() => {});
    const prices = SCREENS.prices;
    SCREENS.prices = () => {
      throw new TypeError("Cannot convert undefined to a BigInt");
    };
    try {
      await start();
      click(byText(m!.container, ".menu-item", "قائمة الأسعار"));
      expect(q(".screen-failed")!.textContent).toBe("TypeError: Cannot convert undefined to a BigInt");
      expect(ltrPieces(q(".screen-failed"))).toEqual(["TypeError", "Cannot", "convert", "undefined", "to", "a", "BigInt"]);
      expect(q(".crumb-title")!.textContent).toBe("قائمة الأسعار");
      click(byText(m!.container, ".menu-item", "فواتير البيع"));
      expect(q(".screen-failed")).toBeNull();
      expect(q(".crumb-title")!.textContent).toBe("فواتير البيع");
    } finally {
      SCREENS.prices = prices;
      quiet.mockRestore();
    }
  });

  it("asks before leaving a form that holds typed work, and not when it is empty or has posted", async () => {
    const b = fakeBackend([ADMIN]);
    b.signedIn = ADMIN;
    let posts = 0;
    function Holding() {
      const action = usePostAction();
      const [text, setText] = useState("");
      useUnsaved(text !== "", action);
      const post = () => void action.run(() => void posts++);
      useWindowKeys((e) => void saveShortcut(post)(e));
      return (
        <div className="screen">
          <input className="work" value={text} onChange={(e) => setText(e.target.value)} />
          <button type="button" className="post" onClick={post}>
            post
          </button>
        </div>
      );
    }
    const prices = SCREENS.prices;
    SCREENS.prices = Holding;
    const openForm = () => click(byText(m!.container, ".menu-item", "قائمة الأسعار"));
    const asked = () => q(".leave-dialog .leave-question")?.textContent ?? null;
    try {
      await start();
      openForm();
      key({ key: "F2", code: "F2" });
      expect(asked()).toBeNull();
      expect(title()).toBe("فواتير البيع");

      openForm();
      typeInto(q(".work") as HTMLInputElement, "شاي");
      expect(key({ key: "F2", code: "F2" }).defaultPrevented).toBe(true);
      expect(asked()).toBe("فيه بيانات لسه ما اتسجلتش. تسيبها؟");
      expect(all(".leave-dialog button")).toEqual(["أيوه، سيبها", "لا، ارجع"]);
      expect(document.activeElement!.textContent).toBe("لا، ارجع");
      // While asked, nothing underneath hears the keys.
      expect(key({ key: "s", code: "KeyS", ctrlKey: true }).defaultPrevented).toBe(true);
      key({ key: "F4", code: "F4" });
      expect(posts).toBe(0);
      expect(title()).toBe("قائمة الأسعار");
      key({ key: "Escape", code: "Escape" });
      expect(asked()).toBeNull();
      expect(title()).toBe("قائمة الأسعار");
      expect((q(".work") as HTMLInputElement).value).toBe("شاي");

      click(byText(m!.container, ".menu-item", "العملاء"));
      click(byText(m!.container, ".leave-dialog button", "لا، ارجع"));
      expect(title()).toBe("قائمة الأسعار");
      click(q(".logout-btn")!);
      expect(asked()).not.toBeNull();
      click(byText(m!.container, ".leave-dialog button", "لا، ارجع"));
      expect(b.signedIn).toBe(ADMIN);

      click(q(".post")!);
      await settle();
      expect(posts).toBe(1);
      key({ key: "F2", code: "F2" });
      expect(asked()).toBeNull();
      expect(title()).toBe("فواتير البيع");

      openForm();
      typeInto(q(".work") as HTMLInputElement, "سكر");
      click(q(".logout-btn")!);
      click(byText(m!.container, ".leave-dialog button", "أيوه، سيبها"));
      await settle();
      expect(q(".login-card")).not.toBeNull();
    } finally {
      SCREENS.prices = prices;
    }
  });

  it("replaces the page by the error when the session cannot be read", async () => {
    const b = fakeBackend();
    b.fail.session = "خطأ في قاعدة البيانات: disk I/O error";
    await start();
    expect(q(".screen.error")!.textContent).toBe("خطأ في قاعدة البيانات: disk I/O error");
    expect(ltrPieces(q(".screen.error"))).toEqual(["disk", "I/O", "error"]);
    expect(q(".sidebar")).toBeNull();
  });
});

describe("the backup strip", () => {
  it("says that the automatic backup is being made until the session says it is done", async () => {
    vi.useFakeTimers();
    const b = fakeBackend();
    b.backupRunning = true;
    await start();
    expect(q(".backup-text")!.textContent).toBe(BACKUP_TEXT);
    const asked = b.calls.filter((c) => c === "ipc:session").length;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(BACKUP_POLL_MS);
    });
    await settle();
    expect(b.calls.filter((c) => c === "ipc:session").length).toBe(asked + 1);
    expect(q(".backup-strip")).not.toBeNull();
    b.backupRunning = false;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(BACKUP_POLL_MS);
    });
    await settle();
    expect(q(".backup-strip")).toBeNull();
    // Then nothing more is asked.
    const done = b.calls.filter((c) => c === "ipc:session").length;
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3 * BACKUP_POLL_MS);
    });
    expect(b.calls.filter((c) => c === "ipc:session").length).toBe(done);
  });

  it("is not shown when no backup is being made", async () => {
    fakeBackend();
    await start();
    expect(q(".backup-strip")).toBeNull();
  });
});

describe("the update strip", () => {
  it("is offered after the delay, shows progress, installs and restarts", async () => {
    vi.useFakeTimers();
    const b = fakeBackend();
    let finish: () => void = () => {};
    b.host["updater.check"] = () => ({ version: "0.2.0", notes: "" });
    b.host["updater.download_and_install"] = () =>
      new Promise<null>((resolve) => {
        finish = () => resolve(null);
      });
    b.host["process.restart"] = () => null;
    await start();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(3999);
    });
    expect(b.calls).not.toContain("host:updater.check");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    await settle();
    expect(q(".update-text")!.textContent).toBe("فيه نسخة جديدة من Varlo (0.2.0). بياناتك مش هتتأثر.");

    click(byText(m!.container, ".update-strip button", "حدّث دلوقتي"));
    await settle();
    act(() => {
      window.__varloHostEvent!("started", { content_length: 200 });
      window.__varloHostEvent!("progress", { chunk_length: 50 });
    });
    expect(q(".update-text")!.textContent).toBe("بينزّل التحديث… 25% البرنامج هيقفل ويفتح لوحده.");
    expect(q(".update-strip button")).toBeNull();
    act(() => window.__varloHostEvent!("finished", null));
    expect(b.calls).not.toContain("host:process.restart");
    finish();
    await settle();
    expect(b.calls).toContain("host:process.restart");
  });

  it("shows the failed text and tries again", async () => {
    vi.useFakeTimers();
    const b = fakeBackend();
    b.host["updater.check"] = () => ({ version: "0.2.0" });
    b.fail["updater.download_and_install"] = "signature mismatch";
    await start();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4000);
    });
    await settle();
    click(byText(m!.container, ".update-strip button", "حدّث دلوقتي"));
    await settle();
    expect(q(".update-text")!.textContent).toBe("التحديث ماكملش. اتأكد من النت وجرّب تاني.");
    delete b.fail["updater.download_and_install"];
    b.host["updater.download_and_install"] = () => null;
    b.host["process.restart"] = () => null;
    click(byText(m!.container, ".update-strip button", "جرّب تاني"));
    await settle();
    expect(b.calls.filter((c) => c === "host:updater.download_and_install")).toHaveLength(2);
    expect(b.calls).toContain("host:process.restart");
  });

  it("stays silent when the check fails or finds nothing", async () => {
    vi.useFakeTimers();
    const b = fakeBackend();
    b.host["updater.check"] = () => null;
    await start();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(4000);
    });
    await settle();
    expect(b.calls).toContain("host:updater.check");
    expect(q(".update-strip")).toBeNull();
  });
});
