import { createContext, useContext, useEffect, useRef } from "react";

// Typed work that the form on screen holds and has not posted. The shell
// asks before it takes the user elsewhere while a form holds some; the
// form's own way on after posting never asks.
export type HoldsWork = () => boolean;

// Set by the shell: a form tells it how to ask, and is forgotten when it goes.
export const UnsavedContext = createContext<(check: HoldsWork) => () => void>(() => () => {});

// `holds` is whether the form holds typed work now; once its posting action
// has posted, the form holds none, also before it has gone from the screen.
export function useUnsaved(holds: boolean, action: { posted: () => boolean }): void {
  const register = useContext(UnsavedContext);
  const state = useRef({ holds, action });
  state.current = { holds, action };
  useEffect(() => register(() => state.current.holds && !state.current.action.posted()), [register]);
}
