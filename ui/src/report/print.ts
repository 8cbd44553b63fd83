// Printing through the web view's print function. Some web views return from
// window.print() at once and print later, so the page waits for the
// after-print event before it takes a print-only mark off the body again.
export function printPage(bodyMark?: string): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      window.removeEventListener("afterprint", finish);
      if (bodyMark) document.body.classList.remove(bodyMark);
      resolve();
    };
    if (bodyMark) document.body.classList.add(bodyMark);
    window.addEventListener("afterprint", finish);
    try {
      window.print();
    } catch {
      finish();
    }
  });
}
