// Driving the entry forms in the real window: the menu, pickers, selects and
// the figures a screen shows.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { WebElement } from "selenium-webdriver";
import { type Program, waitFor } from "./harness";

// Opens a menu entry, opening its group first when it is closed.
export async function openMenu(p: Program, group: string, item: string): Promise<void> {
  const open = await p.js<boolean>(
    `const g = document.querySelector('.menu-group[data-group="' + arguments[0] + '"]');
     return g !== null && g.classList.contains('open');`,
    group,
  );
  if (!open) await p.clickText(".group-title", group);
  await p.clickText(".menu-item", item);
}

async function within(p: Program, scope: string | WebElement, css: string): Promise<WebElement> {
  if (typeof scope === "string") return waitFor(`${scope} ${css}`, async () => (await p.d.findElements({ css: `${scope} ${css}` }))[0]);
  return waitFor(css, async () => (await scope.findElements({ css }))[0]);
}

// Types into a picker (the scope is the picker or holds it) and picks the
// match whose text holds `match`.
export async function pick(p: Program, scope: string | WebElement, text: string, match = text): Promise<void> {
  const input =
    typeof scope === "string"
      ? await waitFor(`the picker ${scope}`, async () => (await p.d.findElements({ css: `${scope} .picker input, ${scope}.picker > input` }))[0])
      : await within(p, scope, ".picker input");
  await input.clear();
  await input.sendKeys(text);
  const option = await waitFor(`the match "${match}"`, async () => {
    for (const o of await p.d.findElements({ css: ".picker-list [role=option]" })) if ((await o.getText()).includes(match)) return o;
    return null;
  });
  await option!.click();
  await waitFor("the picker to close", async () => !(await p.exists(".picker-list")));
}

// Chooses the option of a select by its visible text.
export async function choose(p: Program, scope: string | WebElement, css: string, text: string): Promise<void> {
  const select = await within(p, scope, css);
  for (const o of await select.findElements({ css: "option" })) {
    if ((await o.getText()).includes(text)) {
      await o.click();
      return;
    }
  }
  throw new Error(`no option "${text}" in ${css}`);
}

// Replaces an input's text and types the new one.
export async function fill(p: Program, scope: string | WebElement, css: string, text: string): Promise<void> {
  const input = await within(p, scope, css);
  await input.clear();
  await input.sendKeys(text);
}

// The label–value pairs of a totals block.
export async function totals(p: Program, css: string): Promise<Record<string, string>> {
  return p.js(
    `const kids = [...document.querySelector(arguments[0]).children];
     const out = {};
     for (let i = 0; i + 1 < kids.length; i += 2) {
       const v = kids[i + 1];
       const input = v.querySelector('input');
       out[kids[i].textContent.trim()] = input ? input.value : v.textContent.trim();
     }
     return out;`,
    css,
  );
}

// The window as PNG bytes. The driver's screenshot waits for the page's next
// paint, which an idle page (no caret blinking, nothing changing) never makes,
// so the page is made to repaint, invisibly, for a second first.
export async function windowShot(p: Program): Promise<Buffer> {
  await p.js(`let n = 0;
    const f = () => {
      document.body.style.opacity = n % 2 ? '1' : '0.999';
      if (++n < 60) requestAnimationFrame(f); else document.body.style.opacity = '';
    };
    requestAnimationFrame(f);`);
  return Buffer.from(await p.d.takeScreenshot(), "base64");
}

// Keeps a screenshot of the window where VARLO_SHOTS points, for the README.
export async function screenshot(p: Program, name: string): Promise<void> {
  const dir = process.env.VARLO_SHOTS;
  if (!dir) return;
  writeFileSync(join(dir, name), await windowShot(p));
}
