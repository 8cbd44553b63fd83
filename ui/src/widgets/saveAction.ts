import { useCallback, useRef, useState } from "react";
import { errorText } from "../client/invoke";

export interface SaveAction {
  busy: boolean;
  error: string;
  run: (work: () => Promise<unknown> | unknown) => Promise<void>;
  setError: (text: string) => void;
}

// One piece of work that never runs twice at once; its failure becomes the
// screen's error line.
export function useSaveAction(): SaveAction {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const running = useRef(false);
  const run = useCallback(async (work: () => Promise<unknown> | unknown) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setError("");
    try {
      await work();
    } catch (e) {
      setError(errorText(e));
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, error, run, setError };
}

interface KeyLike {
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  key: string;
  code: string;
  preventDefault: () => void;
}

// Ctrl+S (or Command+S), never with Alt or Shift. Answers whether it handled
// the key.
export function saveShortcut(save: () => void): (e: KeyLike) => boolean {
  return (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey) return false;
    if (e.code !== "KeyS" && e.key !== "s" && e.key !== "S") return false;
    e.preventDefault();
    save();
    return true;
  };
}
