import { Mixed } from "./Mixed";

// A screen's result or refusal: the back end's own text or the screen's,
// whose dates, figures, codes and names in Latin letters must read in their
// own order inside the Arabic sentence. A line beside the button that caused
// it, or a box of its own (`block`); nothing while there is no text.
export function Message({
  tone,
  text,
  block = false,
  className,
}: {
  tone: "ok" | "error";
  text: string | null | undefined;
  block?: boolean;
  className?: string;
}) {
  if (!text) return null;
  const cls = className ? `${tone} ${className}` : tone;
  const inner = <Mixed text={text} />;
  return block ? <div className={cls}>{inner}</div> : <span className={cls}>{inner}</span>;
}
