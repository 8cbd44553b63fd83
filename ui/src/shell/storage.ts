// The menu choices that survive a restart, in the web view's local storage.
import { SALES_GROUP } from "./menu";

export const OPEN_KEY = "menu.open";
export const COLLAPSED_KEY = "menu.collapsed";

function store(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function readOpenGroups(): string[] {
  const raw = store()?.getItem(OPEN_KEY);
  if (raw === null || raw === undefined) return [SALES_GROUP];
  try {
    const v: unknown = JSON.parse(raw);
    if (Array.isArray(v)) return v.filter((x): x is string => typeof x === "string");
  } catch {
    // A damaged value counts as none.
  }
  return [SALES_GROUP];
}

export function writeOpenGroups(groups: string[]): void {
  store()?.setItem(OPEN_KEY, JSON.stringify(groups));
}

export function readCollapsed(): boolean {
  return store()?.getItem(COLLAPSED_KEY) === "1";
}

export function writeCollapsed(collapsed: boolean): void {
  store()?.setItem(COLLAPSED_KEY, collapsed ? "1" : "0");
}
