import { Icon } from "../widgets/Icon";
import { stripButton, stripText, type UpdateState } from "./updater";

export function UpdateStrip({ state, onStart }: { state: UpdateState; onStart: () => void }) {
  if (state.phase === "none") return null;
  const text = stripText(state);
  const button = stripButton(state);
  return (
    <div className="update-strip no-print" title={text}>
      <Icon name="back" size={16} />
      <span className="update-text">{text}</span>
      {button ? (
        <button type="button" className="link" onClick={onStart}>
          {button}
        </button>
      ) : null}
    </div>
  );
}
