// A stand-in for the program behind /ipc/ for a screen's tests: each command
// answers through its handler (a thrown text is the refusal), and every call
// is kept with its arguments.
import { vi } from "vitest";

export type Handler = (args: Record<string, unknown>) => unknown;

export interface Sent {
  cmd: string;
  args: Record<string, unknown>;
}

export function stubCommands(handlers: Record<string, Handler>): Sent[] {
  const sent: Sent[] = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const cmd = url.replace(/^\/ipc\//, "");
    const args = typeof init.body === "string" ? JSON.parse(init.body) : {};
    sent.push({ cmd, args });
    try {
      const handler = handlers[cmd];
      if (!handler) throw `unknown command ${cmd}`;
      return new Response(JSON.stringify((await handler(args)) ?? null), { status: 200 });
    } catch (e) {
      return new Response(JSON.stringify(String(e)), { status: 400 });
    }
  });
  return sent;
}
