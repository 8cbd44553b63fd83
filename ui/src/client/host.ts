// The host's own facilities (updater and process restart) and the events the
// host sends into the page.
import { post } from "./invoke";

export interface UpdateOffer {
  version: string;
  notes?: string;
  pub_date?: string;
}

export type DownloadEvent =
  | { event: "started"; contentLength: number }
  | { event: "progress"; chunkLength: number }
  | { event: "finished" };

type Listener = (name: string, payload: unknown) => void;
const listeners = new Set<Listener>();

declare global {
  interface Window {
    __varloHostEvent?: (name: string, payload: unknown) => void;
  }
}

export function installHostEvents(): void {
  window.__varloHostEvent = (name, payload) => {
    let p = payload;
    if (typeof p === "string") {
      try {
        p = JSON.parse(p);
      } catch {
        // A plain text payload stays a text.
      }
    }
    for (const l of [...listeners]) l(name, p);
  };
}

export function onHostEvent(l: Listener): () => void {
  listeners.add(l);
  return () => listeners.delete(l);
}

function num(v: unknown): number {
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

// null when there is no newer version.
export async function updaterCheck(): Promise<UpdateOffer | null> {
  const answer = await post("/host/updater.check", {});
  if (answer && typeof answer === "object" && typeof (answer as UpdateOffer).version === "string") {
    return answer as UpdateOffer;
  }
  return null;
}

export async function updaterDownloadAndInstall(onEvent: (e: DownloadEvent) => void): Promise<void> {
  const off = onHostEvent((name, payload) => {
    const p = (payload ?? {}) as Record<string, unknown>;
    if (name === "started") onEvent({ event: "started", contentLength: num(p.content_length) });
    else if (name === "progress") onEvent({ event: "progress", chunkLength: num(p.chunk_length) });
    else if (name === "finished") onEvent({ event: "finished" });
  });
  try {
    await post("/host/updater.download_and_install", {});
  } finally {
    off();
  }
}

export async function processRestart(): Promise<void> {
  await post("/host/process.restart", {});
}
