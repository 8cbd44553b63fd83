import { describe, expect, it } from "vitest";
import { hasPermission, type Permission, type Session } from "./permissions";

const ALL: Permission[] = ["sales", "purchases", "receipts", "treasury", "inventory", "journals", "voiding", "reports", "admin"];

const signedIn = (role: string): Session => ({ users_exist: true, user: { id: 1, name: "x", role, active: true } });

describe("hasPermission", () => {
  it.each([
    ["no users yet", { users_exist: false, user: null }, ALL],
    ["admin", signedIn("admin"), ALL],
    ["accountant", signedIn("accountant"), ALL.filter((p) => p !== "admin")],
    ["cashier", signedIn("cashier"), ["sales", "receipts"]],
    ["viewer", signedIn("viewer"), ["reports"]],
    ["an unknown role", signedIn("owner"), []],
    ["nobody signed in", { users_exist: true, user: null }, []],
  ] as [string, Session, Permission[]][])("%s holds exactly its permissions", (_, session, granted) => {
    expect(ALL.filter((p) => hasPermission(session, p))).toEqual(granted);
  });

  it("grants nothing before the session is known", () => {
    expect(hasPermission(null, "sales")).toBe(false);
  });
});
