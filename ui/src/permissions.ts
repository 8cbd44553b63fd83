// Who may see what. The back end checks every command again; this only
// hides what a user may not do.

export type Role = "admin" | "accountant" | "cashier" | "viewer";

export interface SessionUser {
  id: number;
  name: string;
  role: Role | string;
  active: boolean;
}

export interface Session {
  users_exist: boolean;
  user: SessionUser | null;
  // Present, and true, only while the automatic backup is being made.
  backup_running?: boolean;
}

export type Permission =
  | "sales"
  | "purchases"
  | "receipts"
  | "treasury"
  | "inventory"
  | "journals"
  | "voiding"
  | "reports"
  | "admin";

export function hasPermission(session: Session | null | undefined, perm: Permission): boolean {
  if (!session) return false;
  if (!session.users_exist) return true;
  switch (session.user?.role) {
    case "admin":
      return true;
    case "accountant":
      return perm !== "admin";
    case "cashier":
      return perm === "sales" || perm === "receipts";
    case "viewer":
      return perm === "reports";
    default:
      return false;
  }
}
