import { useLayoutEffect, type RefObject } from "react";

// How tightly a report's table is set so that all its columns show in the
// card without scrolling sideways: 0 as drawn; 1 closer cells, with heads
// and names that wrap; 2 the figures in smaller print; 3 everything smaller.
// The loosest that fits is taken, again whenever the card changes width.
export const TIGHTEST = 3;

export function useFitColumns(box: RefObject<HTMLElement | null>, content: unknown): void {
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const fit = () => {
      for (let level = 0; level <= TIGHTEST; level++) {
        el.dataset.fit = String(level);
        if (el.scrollWidth <= el.clientWidth + 1) return;
      }
    };
    fit();
    if (typeof ResizeObserver === "undefined") return;
    let width = el.clientWidth;
    const watch = new ResizeObserver(() => {
      // Only a change of the card's width can change the level.
      if (el.clientWidth === width) return;
      width = el.clientWidth;
      fit();
    });
    watch.observe(el);
    return () => watch.disconnect();
  }, [box, content]);
}
