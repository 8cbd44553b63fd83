// Driving the entry forms in the real window: pickers, selects, inputs and
// the figures a screen shows.
import type { WebElement } from "selenium-webdriver";
import { type Program, waitFor } from "./harness";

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

// Picks, on the open return form, the invoice it is filled from (by its
// number, the match showing the customer) and answers what the fields of
// the invoice's two lines then hold.
export async function fillFromInvoice(p: Program, number: number, customer: string): Promise<string[][]> {
  await pick(p, ".source-picker", String(number), customer);
  await waitFor("the invoice's lines", async () => (await p.texts(".line-amount")).length === 2);
  return p.js<string[][]>(
    "return [...document.querySelectorAll('.trade-line')].map((r) => [...r.querySelectorAll('input')].map((i) => i.value))",
  );
}
