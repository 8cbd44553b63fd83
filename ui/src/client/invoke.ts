// The one way the page reaches the program: POST /ipc/<command> with the
// argument object as JSON (or an upload's raw bytes). The program answers 200
// with the JSON answer, or an error status with the error text as a JSON
// string; the promise then rejects with that text.

export type Args = Record<string, unknown>;
export type Body = Args | Uint8Array | ArrayBuffer;

export interface RequestOptions {
  headers?: Record<string, string>;
}

async function answerOf(res: Response): Promise<unknown> {
  const text = await res.text();
  if (res.ok) return text === "" ? null : JSON.parse(text);
  let message: unknown = text;
  try {
    message = JSON.parse(text);
  } catch {
    // Not JSON: the status line's own text is all there is.
  }
  throw typeof message === "string" && message !== "" ? message : `${res.status} ${res.statusText}`.trim();
}

export async function post(path: string, body: Body, options?: RequestOptions): Promise<unknown> {
  const raw = body instanceof Uint8Array || body instanceof ArrayBuffer;
  const headers: Record<string, string> = {
    "content-type": raw ? "application/octet-stream" : "application/json",
    ...options?.headers,
  };
  const res = await fetch(path, {
    method: "POST",
    headers,
    body: raw ? (body as BodyInit) : JSON.stringify(body),
  });
  return answerOf(res);
}

export function invoke<T = unknown>(cmd: string, args: Body = {}, options?: RequestOptions): Promise<T> {
  return post(`/ipc/${cmd}`, args, options) as Promise<T>;
}

// A failure as the screen shows it: the back end's text as it is, and a
// screen's own Error without the "Error: " that the script puts before it.
export function errorText(err: unknown): string {
  return String(err).replace(/^Error:\s*/, "");
}

// {from, to} with an empty text turned into null.
export function periodArgs(from: string | null | undefined, to: string | null | undefined): { from: string | null; to: string | null } {
  return { from: from ? from : null, to: to ? to : null };
}
