// Runs the real program under WebKitWebDriver for the end-to-end tests: one
// driver, one set of data folders and one fresh database per test file.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Capabilities, Key, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";

export { Key };

export const PROGRAM = process.env.VARLO_PROGRAM ?? "";
const DRIVER = process.env.VARLO_WEBDRIVER ?? "WebKitWebDriver";

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const port = (s.address() as { port: number }).port;
      s.close(() => resolve(port));
    });
  });
}

export async function waitFor<T>(what: string, probe: () => Promise<T>, timeoutMs = 20_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  let last: unknown;
  while (Date.now() < end) {
    try {
      const v = await probe();
      if (v) return v;
      last = v;
    } catch (e) {
      last = e;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`gave up waiting for ${what} (last: ${String(last)})`);
}

// Waits until the PDF that the window prints to (VARLO_PRINT_TO) is there
// and has stopped growing, so that what reads it reads the whole print.
export async function printDone(path: string): Promise<void> {
  let size = -1;
  await waitFor(`the PDF ${path}`, async () => {
    if (!existsSync(path)) return false;
    const now = statSync(path).size;
    const still = now > 0 && now === size;
    size = now;
    return still;
  }, 30_000);
}

// The text of a whole print (see printDone), as a reader copying or
// searching it gets it: after compatibility normalisation, which folds the
// letters' joined forms back to the letters, and without the direction marks
// pdftotext adds around right-to-left runs. The file is removed, so the next
// print is new.
export function textOfPrint(path: string): string {
  const text = execFileSync("pdftotext", ["-enc", "UTF-8", path, "-"]).toString();
  rmSync(path);
  return text.normalize("NFKC").replace(/[\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, "");
}

// The text of the PDF that the window prints to, once it is whole.
export async function printedText(path: string): Promise<string> {
  await printDone(path);
  return textOfPrint(path);
}

export class Program {
  readonly dir = mkdtempSync(join(tmpdir(), "varlo-ui-e2e-"));
  readonly env: NodeJS.ProcessEnv;
  readonly program: string;
  private driver: ChildProcess | null = null;
  private url = "";
  session: WebDriver | null = null;

  // `copy` runs a copy of the program, for tests that let it replace itself.
  constructor(extraEnv: NodeJS.ProcessEnv = {}, copy = false) {
    if (!PROGRAM) throw new Error("VARLO_PROGRAM names the program to test");
    this.env = {
      ...process.env,
      XDG_DATA_HOME: join(this.dir, "data"),
      XDG_CACHE_HOME: join(this.dir, "cache"),
      XDG_CONFIG_HOME: join(this.dir, "config"),
      ACCOUNTING_DB: join(this.dir, "db", "accounting.db"),
      ...extraEnv,
    };
    mkdirSync(join(this.dir, "db"), { recursive: true });
    this.program = PROGRAM;
    if (copy) {
      this.program = join(this.dir, "bin", "varlo");
      mkdirSync(join(this.dir, "bin"));
      copyFileSync(PROGRAM, this.program);
    }
  }

  private async startDriver(): Promise<void> {
    const port = await freePort();
    this.driver = spawn(DRIVER, [`--port=${port}`], { env: this.env, stdio: "ignore" });
    this.url = `http://127.0.0.1:${port}`;
    await waitFor("WebKitWebDriver", async () => {
      const r = await fetch(this.url + "/status");
      return r.ok;
    });
  }

  // Starts the program and waits until the page has drawn something.
  async open(): Promise<WebDriver> {
    if (!this.driver) await this.startDriver();
    const caps = new Capabilities();
    caps.set("webkitgtk:browserOptions", { binary: this.program, args: ["--automation"] });
    const d = WebDriver.createSession(new Executor(new HttpClient(this.url)), caps);
    this.session = d;
    await waitFor("the page", () => d.executeScript<boolean>("return document.querySelector('#root > *') !== null"));
    return d;
  }

  async close(): Promise<void> {
    const d = this.session;
    this.session = null;
    if (d) await d.quit().catch(() => {});
  }

  async restart(): Promise<WebDriver> {
    await this.close();
    return this.open();
  }

  async stop(): Promise<void> {
    await this.close();
    const driver = this.driver;
    this.driver = null;
    if (driver && driver.exitCode === null) {
      const exited = new Promise((r) => driver.once("exit", r));
      driver.kill();
      await exited;
    }
    // The web view's helper processes may still be writing their last files
    // for a while after the window has gone; a temporary folder that cannot be
    // removed yet is left behind rather than failing the tests that ran.
    try {
      rmSync(this.dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) {
      console.warn(`left ${this.dir} behind: ${(e as Error).message}`);
    }
  }

  get d(): WebDriver {
    if (!this.session) throw new Error("the program is not open");
    return this.session;
  }

  js<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.d.executeScript<T>(script, ...args);
  }

  // A command as the page sends it; resolves with {ok} or {err}.
  call(cmd: string, args: Record<string, unknown> = {}): Promise<{ ok?: unknown; err?: string }> {
    return this.d.executeAsyncScript(
      `const [cmd, args, done] = arguments;
       fetch('/ipc/' + cmd, {method: 'POST', headers: {'content-type': 'application/json'}, body: JSON.stringify(args)})
         .then(async (r) => { const v = JSON.parse(await r.text()); done(r.ok ? {ok: v} : {err: v}); })
         .catch((e) => done({err: String(e)}));`,
      cmd,
      args,
    );
  }

  texts(selector: string): Promise<string[]> {
    return this.js(`return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent.trim());`, selector);
  }

  async text(selector: string): Promise<string | null> {
    const t = await this.texts(selector);
    return t.length ? t[0] : null;
  }

  exists(selector: string): Promise<boolean> {
    return this.js(`return document.querySelector(arguments[0]) !== null;`, selector);
  }

  // Clicks the first element of the selector whose text holds `text`.
  async clickText(selector: string, text: string): Promise<void> {
    const el = await waitFor(`${selector} "${text}"`, async () => {
      const els = await this.d.findElements({ css: selector });
      for (const e of els) if ((await e.getText()).includes(text)) return e;
      return null;
    });
    await el!.click();
  }

  async press(...keys: string[]): Promise<void> {
    await this.d.actions().sendKeys(...keys).perform();
  }

  async chord(modifier: string, key: string): Promise<void> {
    await this.d.actions().keyDown(modifier).sendKeys(key).keyUp(modifier).perform();
  }

  // Opens a screen from the sidebar, opening its group first when it is closed.
  async menu(group: string, item: string): Promise<void> {
    const shown = await this.js<boolean>(
      `return [...document.querySelectorAll('.menu-item')].some((e) => e.textContent.trim().startsWith(arguments[0]));`,
      item,
    );
    if (!shown) await this.clickText(".group-title", group);
    const el = await waitFor(`the menu item ${item}`, async () => {
      for (const e of await this.d.findElements({ css: ".menu-item" })) if ((await e.getText()).trim().startsWith(item)) return e;
      return null;
    });
    await el!.click();
  }

  // Moves the page's clock to 10:00 of a local date ("YYYY-MM-DD"), running
  // on from there; a screen opened afterwards starts from that day. A reload
  // brings the real clock back.
  async setToday(date: string): Promise<void> {
    await this.js(
      `const Real = window.__realDate ?? Date;
       window.__realDate = Real;
       const offset = new Real(arguments[0] + 'T10:00:00').getTime() - Real.now();
       function Shifted(...a) {
         if (!new.target) return Real();
         return a.length === 0 ? new Real(Real.now() + offset) : new Real(...a);
       }
       Shifted.prototype = Real.prototype;
       Shifted.now = () => Real.now() + offset;
       Shifted.parse = Real.parse;
       Shifted.UTC = Real.UTC;
       window.Date = Shifted;`,
      date,
    );
  }

  // A picture of the window as it is on the display. The web driver's own
  // screenshot does not come back from this web view under Xvfb, so the
  // display is captured (ImageMagick's import) and cut to the window.
  async screenshot(path: string): Promise<void> {
    const [w, h] = await this.js<[number, number]>("return [window.outerWidth, window.outerHeight];");
    execFileSync("import", ["-window", "root", "-crop", `${w}x${h}+0+0`, "+repage", path]);
  }

  async type(selector: string, text: string): Promise<void> {
    const el = await this.d.findElement({ css: selector });
    await el.clear();
    await el.sendKeys(text);
  }
}
