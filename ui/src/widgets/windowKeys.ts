import { useEffect, useRef } from "react";

// A screen's keys, heard from the whole window while the screen is shown, so
// they work wherever the focus is (also on nothing at all). Keys a picker
// keeps for itself (its arrows and Enter) never arrive here.
export function useWindowKeys(onKey: (e: KeyboardEvent) => void): void {
  const ref = useRef(onKey);
  ref.current = onKey;
  useEffect(() => {
    const listener = (e: KeyboardEvent) => ref.current(e);
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, []);
}
