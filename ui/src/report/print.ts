import { layPaper } from "./paper";

// Printing through the web view's print function. A card to print is laid
// out as pages of its own (report/paper.ts), and only they are printed. Some
// web views return from window.print() at once and print later, so the page
// waits for the after-print event before it takes the pages and a print mark
// off the body again.
export function printPage(card?: HTMLElement | null, bodyMark?: string): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    let paper: HTMLElement | null = null;
    const finish = () => {
      if (done) return;
      done = true;
      window.removeEventListener("afterprint", finish);
      if (bodyMark) document.body.classList.remove(bodyMark);
      paper?.remove();
      resolve();
    };
    if (bodyMark) document.body.classList.add(bodyMark);
    try {
      if (card) paper = layPaper(card);
    } catch {
      // Without its pages the screen prints as it stands.
      for (const left of document.querySelectorAll("body > .paper-root")) left.remove();
      paper = null;
    }
    window.addEventListener("afterprint", finish);
    try {
      window.print();
    } catch {
      finish();
    }
  });
}
