// The update strip's states and texts.
import type { DownloadEvent } from "../client/host";

export type UpdateState =
  | { phase: "none" }
  | { phase: "waiting"; version: string }
  | { phase: "busy"; version: string; total: number; received: number; percent: number }
  | { phase: "failed"; version: string };

export const UPDATE_CHECK_DELAY_MS = 4000;

export function busyState(version: string): UpdateState {
  return { phase: "busy", version, total: 0, received: 0, percent: 0 };
}

export function onDownloadEvent(state: UpdateState, e: DownloadEvent): UpdateState {
  if (state.phase !== "busy") return state;
  if (e.event === "started") return { ...state, total: e.contentLength, received: 0, percent: 0 };
  if (e.event === "progress") {
    const received = state.received + e.chunkLength;
    const percent = state.total > 0 ? Math.round((received * 100) / state.total) : state.percent;
    return { ...state, received, percent };
  }
  return state;
}

export function stripText(state: UpdateState): string {
  switch (state.phase) {
    case "waiting":
      return `فيه نسخة جديدة من Varlo (${state.version}). بياناتك مش هتتأثر.`;
    case "busy":
      return `بينزّل التحديث… ${state.percent > 0 ? state.percent + "%" : ""} البرنامج هيقفل ويفتح لوحده.`;
    case "failed":
      return "التحديث ماكملش. اتأكد من النت وجرّب تاني.";
    default:
      return "";
  }
}

export function stripButton(state: UpdateState): string | null {
  if (state.phase === "waiting") return "حدّث دلوقتي";
  if (state.phase === "failed") return "جرّب تاني";
  return null;
}
