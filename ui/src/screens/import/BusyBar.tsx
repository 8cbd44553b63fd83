// A step that takes a while, named, over a bar: filled as far as the part
// done when that is known (an upload's bytes), else running to and fro.
export function BusyBar({ text, done }: { text?: string; done?: number | null }) {
  const known = done !== undefined && done !== null;
  const percent = known ? Math.max(0, Math.min(100, Math.round(done * 100))) : null;
  return (
    <div className="busy-bar" role="status">
      {text ? <span className="busy-text muted">{text}</span> : null}
      <div
        className={percent === null ? "busy-track running" : "busy-track"}
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent ?? undefined}
      >
        <span style={percent === null ? undefined : { width: `${percent}%` }} />
      </div>
    </div>
  );
}
