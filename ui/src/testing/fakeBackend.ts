// A stand-in for the program behind /ipc/ and /host/, with the session rules
// of the real one, for the shell's tests.
import { vi } from "vitest";
import type { SessionUser } from "../permissions";

export interface FakeUser extends SessionUser {
  password: string;
}

export interface FakeBackend {
  users: FakeUser[];
  signedIn: FakeUser | null;
  calls: string[];
  host: Record<string, (body: unknown) => unknown>;
  fail: Record<string, string>;
  // The session answer says that the automatic backup is being made.
  backupRunning?: boolean;
}

const EMPTY_COMPANY = { name: "", activity: "", phone: "", address: "", tax_id: "", commercial_reg: "", footer: "" };

export function fakeBackend(users: FakeUser[] = []): FakeBackend {
  const b: FakeBackend = { users, signedIn: null, calls: [], host: {}, fail: {} };
  const commands: Record<string, (args: Record<string, string>) => unknown> = {
    session: () => ({
      users_exist: b.users.length > 0,
      user: b.signedIn && strip(b.signedIn),
      ...(b.backupRunning ? { backup_running: true } : {}),
    }),
    info: () => {
      if (b.users.length > 0 && !b.signedIn) throw "لازم تسجّل الدخول الأول";
      return { company: { ...EMPTY_COMPANY, name: "شركة النور" }, vat_bp: 1400, lock_date: null, opening_id: null, dep_same_month: true };
    },
    login: ({ name, password }) => {
      const u = b.users.find((x) => x.name === name && x.password === password);
      if (!u) throw "الاسم أو كلمة السر غلط";
      b.signedIn = u;
      return strip(u);
    },
    logout: () => {
      b.signedIn = null;
      return null;
    },
  };
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const body = typeof init.body === "string" ? JSON.parse(init.body) : init.body;
    const [, kind, name] = /^\/(ipc|host)\/(.*)$/.exec(url) ?? [];
    b.calls.push(`${kind}:${name}`);
    try {
      if (b.fail[name]) throw b.fail[name];
      const handler = kind === "ipc" ? commands[name] : b.host[name];
      if (!handler) throw `unknown ${url}`;
      const answer = await handler(body);
      return new Response(JSON.stringify(answer ?? null), { status: 200 });
    } catch (e) {
      return new Response(JSON.stringify(String(e)), { status: 400 });
    }
  });
  return b;
}

function strip(u: FakeUser): SessionUser {
  return { id: u.id, name: u.name, role: u.role, active: u.active };
}

export const ADMIN: FakeUser = { id: 1, name: "sara ahmed", role: "admin", active: true, password: "secret1" };
export const CASHIER: FakeUser = { id: 2, name: "mona", role: "cashier", active: true, password: "secret2" };
