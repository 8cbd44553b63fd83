// A list of customers, suppliers or items from one sheet (or the CSV file):
// every row as the program checked it, and the rows added to the live data
// once none of them has a problem.
import { useCallback, useEffect, useRef, useState } from "react";
import { importApi, type ListKind, type ListPreview } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { BusyBar } from "./BusyBar";
import { addedMessage, addLabel, KIND_NAMES, LIST_KINDS, moreRowsNote, SHOWN_ROWS } from "./texts";
import { Mixed } from "../../widgets/Mixed";

export interface ListPanelProps {
  sheets: string[];
  // Another step of the screen is running: this panel waits.
  locked: boolean;
  onBusy: (busy: boolean) => void;
  // Rows were added: the shell reloads what depends on them.
  done: () => Promise<void>;
}

export function ListPanel({ sheets, locked, onBusy, done }: ListPanelProps) {
  const [kind, setKind] = useState<ListKind>("customers");
  const [sheet, setSheet] = useState<string | null>(sheets.length > 0 ? sheets[0] : null);
  const [preview, setPreview] = useState<ListPreview | null>(null);
  const [previewError, setPreviewError] = useState("");
  const [applyError, setApplyError] = useState("");
  const [message, setMessage] = useState("");
  const [running, setRunning] = useState<"preview" | "apply" | null>(null);
  const seq = useRef(0);

  const busy = (step: "preview" | "apply" | null) => {
    setRunning(step);
    onBusy(step !== null);
  };

  const askPreview = useCallback(() => {
    const mine = ++seq.current;
    setPreview(null);
    setPreviewError("");
    setRunning("preview");
    onBusy(true);
    importApi.listPreview(kind, sheet).then(
      (p) => {
        if (mine !== seq.current) return;
        setPreview(p);
        setRunning(null);
        onBusy(false);
      },
      (e) => {
        if (mine !== seq.current) return;
        setPreviewError(errorText(e));
        setRunning(null);
        onBusy(false);
      },
    );
  }, [kind, sheet, onBusy]);

  useEffect(() => {
    askPreview();
  }, [askPreview]);

  // The preview of the former choice goes in the same render as the new
  // choice: its add button must never show, or be clicked, under the new one.
  const changed = () => {
    setMessage("");
    setPreview(null);
  };

  const apply = async () => {
    setApplyError("");
    setMessage("");
    busy("apply");
    let added: number;
    try {
      added = await importApi.listApply(kind, sheet);
    } catch (e) {
      setApplyError(errorText(e));
      busy(null);
      return;
    }
    setMessage(addedMessage(added, kind));
    void done();
    // The rows just added now show as already present.
    askPreview();
  };

  // Rows with a problem are left out of the add and stay marked in the table.
  const blocked = preview !== null && preview.ok === 0;

  return (
    <div className="card form-grid import-list">
      <div className="form-row">
        <Field label="نوع البيانات">
          <select
            value={kind}
            disabled={locked}
            onChange={(e) => {
              changed();
              setKind(e.target.value as ListKind);
            }}
          >
            {LIST_KINDS.map((k) => (
              <option key={k} value={k}>
                {KIND_NAMES[k]}
              </option>
            ))}
          </select>
        </Field>
        {sheets.length > 0 ? (
          <Field label="الشيت">
            <select
              value={sheet ?? ""}
              disabled={locked}
              onChange={(e) => {
                changed();
                setSheet(e.target.value);
              }}
            >
              {sheets.map((s) => (
                <option key={s} value={s}>
                  {s}
                </option>
              ))}
            </select>
          </Field>
        ) : null}
        {preview !== null ? (
          <button type="button" className="primary" disabled={blocked || locked} onClick={() => void apply()}>
            {addLabel(preview.ok, kind)}
          </button>
        ) : null}
      </div>
      {running !== null ? <BusyBar text={running === "apply" ? "جاري الإضافة…" : "جاري فحص الصفوف…"} /> : null}
      <Message tone="ok" block className="import-message" text={message} />
      <Message tone="error" block className="preview-error" text={previewError} />
      <Message tone="error" block className="apply-error" text={applyError} />
      {preview !== null ? <PreviewRows preview={preview} /> : null}
    </div>
  );
}

function PreviewRows({ preview }: { preview: ListPreview }) {
  const { columns, rows, ok, bad } = preview;
  return (
    <>
      <div className="list-summary">
        <Message tone="ok" text={`${ok} سليم`} />
        {bad > 0 ? <Message tone="error" text={` — ${bad} فيهم مشكلة ومش هيتضافوا`} /> : null}
      </div>
      <div className="scroll import-rows">
        <table className="lines">
          <thead>
            <tr>
              <th>الصف</th>
              {columns.map((c) => (
                <th key={c}>{c}</th>
              ))}
              <th>الحالة</th>
            </tr>
          </thead>
          <tbody>
            {rows.slice(0, SHOWN_ROWS).map((r) => (
              <tr key={r.row} className={r.error !== null ? "bad" : undefined}>
                <td className="muted cell-num">{r.row}</td>
                {r.values.map((v, i) => (
                  <td key={i}>{v}</td>
                ))}
                <td className={r.error !== null ? "error" : "ok"}>{r.error !== null ? <Mixed text={r.error} /> : "✓"}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {rows.length > SHOWN_ROWS ? <div className="muted more-rows">{moreRowsNote(rows.length)}</div> : null}
    </>
  );
}
