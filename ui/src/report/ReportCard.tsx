import { useRef, useState } from "react";
import { exportReport } from "../client/commands";
import { errorText } from "../client/invoke";
import { Icon } from "../widgets/Icon";
import { Message } from "../widgets/Message";
import { Ltr, Mixed } from "../widgets/Mixed";
import { cellText, textColumnMinWidth } from "./cells";
import { useFitColumns } from "./fit";
import { printPage } from "./print";
import { PrintFooter, PrintHeader } from "./PrintHeader";
import type { ReportSpec } from "./spec";

export function ReportCard({ spec, onOpenDoc }: { spec: ReportSpec; onOpenDoc?: (id: number) => void }) {
  // The path of the workbook last saved.
  const [saved, setSaved] = useState("");
  const [error, setError] = useState("");
  const card = useRef<HTMLDivElement>(null);
  const box = useRef<HTMLDivElement>(null);
  useFitColumns(box, spec);

  const doExport = async () => {
    setSaved("");
    setError("");
    try {
      setSaved(await exportReport(spec));
    } catch (e) {
      setError(errorText(e));
    }
  };

  return (
    <div className="card report-card" ref={card}>
      <div className="toolbar no-print">
        <button type="button" onClick={() => void printPage(card.current)}>
          <Icon name="print" /> طباعة / PDF
        </button>
        <button type="button" onClick={() => void doExport()}>
          <Icon name="excel" /> تصدير Excel
        </button>
        {saved ? (
          <span className="ok">
            {"اتحفظ: "}
            <Ltr text={saved} className="saved-path" />
          </span>
        ) : null}
        <Message tone="error" text={error} />
      </div>
      <div className="report-head">
        <PrintHeader />
        <h2 className="report-title">{spec.title}</h2>
        {spec.subtitle ? <div className="muted report-subtitle">{spec.subtitle}</div> : null}
      </div>
      <div className="scroll" ref={box}>
        <table className="lines report">
          <thead>
            <tr>
              {spec.columns.map((c, i) => (
                <th key={i} className={c.kind === "money" || c.kind === "qty" ? "num-h" : undefined}>
                  {c.title}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {spec.rows.map((r, ri) => {
              const opens = onOpenDoc !== undefined && r.docId !== undefined && r.docId !== null;
              return (
                <tr
                  key={ri}
                  className={opens ? `r-${r.style} clickable` : `r-${r.style}`}
                  onDoubleClick={opens ? () => onOpenDoc(r.docId as number) : undefined}
                >
                  {spec.columns.map((c, ci) =>
                    c.kind === "text" ? (
                      <td key={ci} className="cell-text" style={{ minWidth: textColumnMinWidth(c) }}>
                        <Mixed text={cellText(c.kind, r.cells[ci])} />
                      </td>
                    ) : (
                      <td key={ci} className="cell-num">
                        {cellText(c.kind, r.cells[ci])}
                      </td>
                    ),
                  )}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <PrintFooter />
    </div>
  );
}
