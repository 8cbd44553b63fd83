import { useCallback, useEffect, useRef, useState } from "react";
import { api, type CheckRow } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { Message } from "../../widgets/Message";
import { Mixed } from "../../widgets/Mixed";

export function ChecksScreen() {
  const [rows, setRows] = useState<CheckRow[] | null>(null);
  const [error, setError] = useState("");
  const seq = useRef(0);

  const run = useCallback(() => {
    const mine = ++seq.current;
    setRows(null);
    setError("");
    api.checks().then(
      (r) => {
        if (mine === seq.current) setRows(r);
      },
      (e) => {
        if (mine === seq.current) setError(errorText(e));
      },
    );
  }, []);

  useEffect(() => {
    run();
    return () => {
      seq.current++;
    };
  }, [run]);

  const failed = rows ? rows.filter((r) => !r.ok).length : 0;
  return (
    <div className="screen">
      <div className="toolbar">
        <h1 className="screen-title">فحوصات السلامة</h1>
        <button type="button" onClick={run}>
          إعادة الفحص
        </button>
        {rows ? failed > 0 ? <Message tone="error" text={`${failed} فحص فاشل`} /> : <Message tone="ok" text="كل الفحوصات سليمة" /> : null}
      </div>
      <Message tone="error" block text={error} />
      {rows ? (
        <div className="card checks">
          {rows.map((r, i) => (
            <div key={i} className="check-row">
              {r.ok ? <span className="ok">✓</span> : <span className="error">✗</span>}
              <span className="check-name">{r.name}</span>
              <span className="muted">
                <Mixed text={r.detail} />
              </span>
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}
