import { useEffect, useRef } from "react";

// The question asked before typed work is dropped. While it is asked the
// keys are its own: nothing underneath hears them, so a Ctrl+S cannot post
// the form, a function key cannot go elsewhere and no text lands in a field.
// The focus starts on staying, and Escape stays.
export function LeaveDialog({ onLeave, onStay }: { onLeave: () => void; onStay: () => void }) {
  const stayRef = useRef<HTMLButtonElement>(null);
  const leaveRef = useRef<HTMLButtonElement>(null);
  const answers = useRef({ onStay });
  answers.current = { onStay };

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    stayRef.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      e.stopPropagation();
      const onButton = e.target === stayRef.current || e.target === leaveRef.current;
      if (e.key === "Escape") {
        e.preventDefault();
        answers.current.onStay();
      } else if (e.key === "Tab") {
        e.preventDefault();
        (document.activeElement === stayRef.current ? leaveRef : stayRef).current?.focus();
      } else if (!(onButton && (e.key === "Enter" || e.key === " "))) {
        e.preventDefault();
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      // Back where the user was, when the answer was to stay.
      if (before?.isConnected) before.focus();
    };
  }, []);

  return (
    <div className="leave-backdrop">
      <div className="leave-dialog" role="alertdialog" aria-modal="true" aria-labelledby="leave-question">
        <div className="leave-question" id="leave-question">
          فيه بيانات لسه ما اتسجلتش. تسيبها؟
        </div>
        <div className="toolbar">
          <button type="button" className="danger leave-yes" ref={leaveRef} onClick={onLeave}>
            أيوه، سيبها
          </button>
          <button type="button" className="primary leave-no" ref={stayRef} onClick={onStay}>
            لا، ارجع
          </button>
        </div>
      </div>
    </div>
  );
}
