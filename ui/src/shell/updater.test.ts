import { describe, expect, it } from "vitest";
import { busyState, onDownloadEvent, stripButton, stripText, type UpdateState } from "./updater";

function run(events: Parameters<typeof onDownloadEvent>[1][]): UpdateState {
  return events.reduce(onDownloadEvent, busyState("0.2.0"));
}

describe("the update strip", () => {
  it("counts the percentage of a download of known length", () => {
    const s = run([
      { event: "started", contentLength: 3000 },
      { event: "progress", chunkLength: 1000 },
      { event: "progress", chunkLength: 5 },
    ]);
    expect(s).toMatchObject({ percent: 34, received: 1005 });
    expect(stripText(s)).toBe("بينزّل التحديث… 34% البرنامج هيقفل ويفتح لوحده.");
    expect(stripButton(s)).toBeNull();
  });

  it("shows no percentage while the length is unknown, keeping both blanks", () => {
    const s = run([
      { event: "started", contentLength: 0 },
      { event: "progress", chunkLength: 4096 },
    ]);
    expect(stripText(s)).toBe("بينزّل التحديث…  البرنامج هيقفل ويفتح لوحده.");
  });

  it("offers the version and a retry after a failure", () => {
    const waiting: UpdateState = { phase: "waiting", version: "0.2.0" };
    expect(stripText(waiting)).toBe("فيه نسخة جديدة من Varlo (0.2.0). بياناتك مش هتتأثر.");
    expect(stripButton(waiting)).toBe("حدّث دلوقتي");
    const failed: UpdateState = { phase: "failed", version: "0.2.0" };
    expect(stripText(failed)).toBe("التحديث ماكملش. اتأكد من النت وجرّب تاني.");
    expect(stripButton(failed)).toBe("جرّب تاني");
  });

  it("ignores download events outside a download", () => {
    const waiting: UpdateState = { phase: "waiting", version: "0.2.0" };
    expect(onDownloadEvent(waiting, { event: "progress", chunkLength: 10 })).toBe(waiting);
  });
});
