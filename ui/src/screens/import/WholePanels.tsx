// Taking a whole company over, from an ERP workbook or from the older shop
// program's Access file: a preview builds everything in a separate copy and
// reports it; only the apply puts that copy in place of the live data.
import { useState, type ReactNode } from "react";
import {
  accessImportApi,
  importApi,
  type AccessReport,
  type AccessSummary,
  type ErpReport,
} from "../../client/commands";
import { errorText } from "../../client/invoke";
import { Message } from "../../widgets/Message";
import { BusyBar } from "./BusyBar";
import { accessPairs, accessSummaryPairs, accessTitle, erpPairs, type Pair } from "./texts";
import { Mixed } from "../../widgets/Mixed";

export interface WholePanelProps {
  locked: boolean;
  onBusy: (busy: boolean) => void;
  // The data were replaced: the shell reloads the session and the company.
  done: () => Promise<void>;
}

const FIRST_RUN_NOTE =
  "الاستيراد الكامل بيتعمل على بيانات فاضية بس (أول تشغيل). المعاينة بتسجل كل حاجة في نسخة منفصلة الأول، ومفيش حاجة بتتغير في بياناتك غير لما توافق.";
const ACCESS_NOTE =
  " Access مكانش فيه ضريبة، فالفواتير القديمة بتتسجل من غير ضريبة وبنفس إجماليها. الأرصدة عندنا بتتحسب من الحركة، فرصيد العميل بيشمل كل مدفوعاته حتى اللي ما اتوزعتش.";
const FAILED_HEAD = "مرفوضة (هتحتاج تتسجل يدوي بعد التصحيح):";
const SKIPPED_HEAD = "متخطية:";
const WARNINGS_HEAD = "تنبيهات:";

export function ErpPanel(props: WholePanelProps) {
  return (
    <div className="card form-grid import-whole erp-panel">
      <div className="muted">{FIRST_RUN_NOTE}</div>
      <WholeImport
        {...props}
        preview={importApi.erpPreview}
        apply={importApi.erpApply}
        report={(r: ErpReport) => (
          <>
            <Pairs pairs={erpPairs(r)} />
            <TextList head={FAILED_HEAD} texts={r.failed} className="failed" tone="error" />
            <TextList head={SKIPPED_HEAD} texts={r.skipped} className="skipped" />
          </>
        )}
      />
    </div>
  );
}

export function AccessPanel({ summary, ...props }: WholePanelProps & { summary: AccessSummary }) {
  return (
    <div className="card form-grid import-whole access-panel">
      <Message tone="ok" block className="access-title" text={accessTitle(summary.shop)} />
      <Pairs pairs={accessSummaryPairs(summary)} />
      <div className="muted">
        {FIRST_RUN_NOTE}
        {ACCESS_NOTE}
      </div>
      <WholeImport
        {...props}
        preview={accessImportApi.preview}
        apply={accessImportApi.apply}
        report={(r: AccessReport) => (
          <>
            <Pairs pairs={accessPairs(r)} />
            <TextList head={FAILED_HEAD} texts={r.failed} className="failed" tone="error" />
            <TextList head={SKIPPED_HEAD} texts={r.skipped} className="skipped" />
            <TextList head={WARNINGS_HEAD} texts={r.warnings} className="warnings" tone="muted" />
          </>
        )}
      />
    </div>
  );
}

interface Report {
  opening_error: string | null;
}

function WholeImport<R extends Report>({
  locked,
  onBusy,
  done,
  preview,
  apply,
  report: show,
}: WholePanelProps & { preview: () => Promise<R>; apply: () => Promise<unknown>; report: (r: R) => ReactNode }) {
  const [report, setReport] = useState<R | null>(null);
  const [running, setRunning] = useState<"preview" | "apply" | null>(null);
  const [previewError, setPreviewError] = useState("");
  const [applyError, setApplyError] = useState("");
  const [applied, setApplied] = useState(false);

  const step = async (which: "preview" | "apply", work: () => Promise<void>, fail: (text: string) => void) => {
    setRunning(which);
    onBusy(true);
    try {
      await work();
    } catch (e) {
      fail(errorText(e));
    } finally {
      setRunning(null);
      onBusy(false);
    }
  };

  const doPreview = () =>
    step(
      "preview",
      async () => {
        setPreviewError("");
        setReport(await preview());
      },
      setPreviewError,
    );

  const doApply = () =>
    step(
      "apply",
      async () => {
        setApplyError("");
        await apply();
        setApplied(true);
        void done();
      },
      setApplyError,
    );

  if (report === null)
    return (
      <>
        <div className="toolbar">
          <button type="button" className="primary preview-btn" disabled={locked} onClick={() => void doPreview()}>
            {running === "preview" ? "جاري التسجيل…" : "معاينة"}
          </button>
          <Message tone="error" className="preview-error" text={previewError} />
        </div>
        {running === "preview" ? <BusyBar /> : null}
      </>
    );

  return (
    <>
      {show(report)}
      {applied ? (
        <Message tone="ok" block className="import-message" text="اتنقلت البيانات. اتعملت نسخة احتياطية من الوضع اللي كان قبلها." />
      ) : (
        <>
          <div className="toolbar">
            <button
              type="button"
              className="primary apply-btn"
              disabled={locked || report.opening_error !== null}
              onClick={() => void doApply()}
            >
              اعتماد الاستيراد
            </button>
            <Message tone="error" className="apply-error" text={applyError} />
          </div>
          {running === "apply" ? <BusyBar text="جاري نقل البيانات…" /> : null}
        </>
      )}
    </>
  );
}

function Pairs({ pairs }: { pairs: Pair[] }) {
  return (
    <div className="import-report">
      {pairs.map((p) => (
        <div className="pair" key={p.label}>
          <span className="pair-label">{p.label}</span>
          <span className={p.tone ? `pair-value ${p.tone}` : "pair-value"}>
            <Mixed text={String(p.value)} />
          </span>
        </div>
      ))}
    </div>
  );
}

function TextList({ head, texts, className, tone }: { head: string; texts: string[]; className: string; tone?: "error" | "muted" }) {
  if (texts.length === 0) return null;
  return (
    <div className={`import-texts ${className}`}>
      <h4>{head}</h4>
      <ul className={tone}>
        {/* An Arabic line, whatever document number it starts with. */}
        {texts.map((t, i) => (
          <li key={i}>
            <Mixed text={t} />
          </li>
        ))}
      </ul>
    </div>
  );
}
