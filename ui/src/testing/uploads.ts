// A stand-in for the engine's XMLHttpRequest, which carries the uploads:
// every upload is kept with its headers and bytes, and answered by the
// test's function, which may report the bytes sent on the way.
import { vi } from "vitest";

export interface SentUpload {
  url: string;
  headers: Record<string, string>;
  body: Uint8Array;
}

export interface UploadAnswer {
  status: number;
  body: string;
}

export type Progress = (loaded: number, total: number) => void;

export function stubUploads(answer: (u: SentUpload, progress: Progress) => UploadAnswer | Promise<UploadAnswer>): SentUpload[] {
  const sent: SentUpload[] = [];
  class FakeXhr {
    upload: { onprogress: ((e: { loaded: number; total: number; lengthComputable: boolean }) => void) | null } = {
      onprogress: null,
    };
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    onabort: (() => void) | null = null;
    status = 0;
    statusText = "";
    responseText = "";
    private url = "";
    private headers: Record<string, string> = {};

    open(_method: string, url: string) {
      this.url = url;
    }

    setRequestHeader(name: string, value: string) {
      this.headers[name] = value;
    }

    send(body: Uint8Array) {
      const u = { url: this.url, headers: this.headers, body };
      sent.push(u);
      const progress: Progress = (loaded, total) => this.upload.onprogress?.({ loaded, total, lengthComputable: true });
      Promise.resolve(answer(u, progress)).then(
        (r) => {
          this.status = r.status;
          this.responseText = r.body;
          this.onload?.();
        },
        () => this.onerror?.(),
      );
    }
  }
  vi.stubGlobal("XMLHttpRequest", FakeXhr);
  return sent;
}

export const answerJson = (value: unknown, status = 200): UploadAnswer => ({ status, body: JSON.stringify(value) });
