import { useCallback, useRef, useState } from "react";
import { errorText } from "../client/invoke";

export interface SaveAction {
  busy: boolean;
  error: string;
  run: (work: () => Promise<unknown> | unknown) => Promise<void>;
  setError: (text: string) => void;
}

export interface PostAction extends SaveAction {
  // Whether the work has succeeded and the action is held for good.
  posted: () => boolean;
  // Frees a held action, for a form that stays on screen after posting and
  // has become a new form (another month chosen, say).
  release: () => void;
}

// One piece of work that never runs twice at once; its failure becomes the
// screen's error line.
export function useSaveAction(): SaveAction {
  return useAction(false);
}

// A posting. Once its work has succeeded the action stays busy as long as the
// form lives: the form is on its way out, and a key or a click that arrives
// before it has gone (a second Ctrl+S of a quick chain, a held key, the
// second click of a double click) must not post the same document again.
export function usePostAction(): PostAction {
  return useAction(true);
}

function useAction(hold: boolean): PostAction {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const running = useRef(false);
  const done = useRef(false);
  const run = useCallback(
    async (work: () => Promise<unknown> | unknown) => {
      if (running.current) return;
      running.current = true;
      setBusy(true);
      setError("");
      let ok = false;
      try {
        await work();
        ok = true;
      } catch (e) {
        setError(errorText(e));
      } finally {
        if (ok && hold) {
          done.current = true;
        } else {
          running.current = false;
          setBusy(false);
        }
      }
    },
    [hold],
  );
  const posted = useCallback(() => done.current, []);
  const release = useCallback(() => {
    if (!done.current) return;
    done.current = false;
    running.current = false;
    setBusy(false);
  }, []);
  return { busy, error, run, setError, posted, release };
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
