// The one way the page reaches the program: POST /ipc/<command> with the
// argument object as JSON (or an upload's raw bytes). The program answers 200
// with the JSON answer, or an error status with the error text as a JSON
// string; the promise then rejects with that text.

export type Args = Record<string, unknown>;
export type Body = Args | Uint8Array | ArrayBuffer;

export interface RequestOptions {
  headers?: Record<string, string>;
}

function answerOfText(status: number, statusText: string, text: string): unknown {
  if (status >= 200 && status < 300) return text === "" ? null : JSON.parse(text);
  let message: unknown = text;
  try {
    message = JSON.parse(text);
  } catch {
    // Not JSON: the status line's own text is all there is.
  }
  throw typeof message === "string" && message !== "" ? message : `${status} ${statusText}`.trim();
}

async function answerOf(res: Response): Promise<unknown> {
  return answerOfText(res.status, res.statusText, await res.text());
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

// Bytes sent of an upload so far, as the engine reports them; total is the
// whole body's size.
export type SentBytes = (sent: number, total: number) => void;

// An upload is sent through XMLHttpRequest rather than fetch: only it tells
// the page how much of the body has gone out. The answer is read as post
// reads it.
export function postBytes(path: string, bytes: Uint8Array, headers: Record<string, string>, onSent?: SentBytes): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open("POST", path);
    xhr.setRequestHeader("content-type", "application/octet-stream");
    for (const [name, value] of Object.entries(headers)) xhr.setRequestHeader(name, value);
    if (onSent) xhr.upload.onprogress = (e) => onSent(e.loaded, e.lengthComputable ? e.total : bytes.byteLength);
    xhr.onload = () => {
      // Status 0 is a request the engine gave up on: no answer came.
      if (xhr.status === 0) {
        reject(new TypeError("Load failed"));
        return;
      }
      try {
        resolve(answerOfText(xhr.status, xhr.statusText, xhr.responseText));
      } catch (e) {
        reject(e);
      }
    };
    xhr.onerror = () => reject(new TypeError("Load failed"));
    xhr.onabort = () => reject(new TypeError("Load failed"));
    xhr.send(bytes as unknown as XMLHttpRequestBodyInit);
  });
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
