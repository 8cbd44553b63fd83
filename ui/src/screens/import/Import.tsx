// Bringing outside data in: one file picker for spreadsheets, CSV files and
// the older shop program's Access files; below it the list import, the ERP
// takeover or the Access takeover, whichever the file is for.
import { useEffect, useRef, useState } from "react";
import { accessImportApi, importApi, isAccessFile, type AccessSummary, type OpenedFile } from "../../client/commands";
import { errorText } from "../../client/invoke";
import type { ScreenProps } from "../../shell/screens";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { BusyBar } from "./BusyBar";
import { ListPanel } from "./ListPanel";
import { uploadText } from "./texts";
import { AccessPanel, ErpPanel } from "./WholePanels";

const FILE_TYPES = ".xlsx,.xls,.xlsb,.ods,.csv,.txt,.accdb,.mdb";

// An upload on its way: the bytes sent so far (null until the engine says).
interface Sending {
  sent: number | null;
  size: number;
}

// The back end forgets the uploaded file and any Access data.
function closeSessions() {
  importApi.close().catch(() => {});
  accessImportApi.close().catch(() => {});
}

export function ImportScreen({ reload }: ScreenProps) {
  const [opened, setOpened] = useState<OpenedFile | null>(null);
  const [access, setAccess] = useState<AccessSummary | null>(null);
  const [fileName, setFileName] = useState("");
  const [mode, setMode] = useState<"list" | "erp">("list");
  const [reading, setReading] = useState<Sending | null>(null);
  const [error, setError] = useState("");
  const [panelBusy, setPanelBusy] = useState(false);
  // Every new file starts the panels afresh.
  const [generation, setGeneration] = useState(0);
  const seq = useRef(0);
  const uploading = useRef<Promise<unknown> | null>(null);

  useEffect(
    () => () => {
      closeSessions();
      // An upload still on its way would fill a session after the close.
      uploading.current?.then(closeSessions, closeSessions);
    },
    [],
  );

  const locked = reading !== null || panelBusy;

  const choose = async (file: File) => {
    const mine = ++seq.current;
    setError("");
    setOpened(null);
    setAccess(null);
    setFileName(file.name);
    setReading({ sent: null, size: file.size });
    setGeneration((g) => g + 1);
    const onSent = (sent: number, total: number) => {
      if (mine === seq.current) setReading({ sent, size: total });
    };
    const job = isAccessFile(file.name)
      ? accessImportApi.open(file, onSent).then((summary) => {
          if (mine === seq.current) setAccess(summary);
        })
      : importApi.open(file, onSent).then((o) => {
          if (mine !== seq.current) return;
          setOpened(o);
          setMode(o.kind === "erp" ? "erp" : "list");
        });
    uploading.current = job;
    try {
      await job;
    } catch (e) {
      if (mine === seq.current) setError(errorText(e));
    } finally {
      if (uploading.current === job) uploading.current = null;
      if (mine === seq.current) setReading(null);
    }
  };

  const panelProps = { locked, onBusy: setPanelBusy, done: reload };

  return (
    <div className="screen import-screen">
      <div className="card form-grid import-head">
        <h2 className="card-title">استيراد البيانات</h2>
        <div className="muted import-help">
          <div>ملف Excel أو CSV، أو ملف برنامج المحل القديم (ملف Access بامتداد accdb أو mdb) بكل فواتيره ومدفوعاته.</div>
          <div>
            لو ملف Access مش بيفتح هنا: افتح الجدول في Access واعمل <b>Export ← Excel</b> (أو Text File)، وبعدين استورده كقايمة.
          </div>
          <div>أول صف في الشيت لازم يكون العناوين، زي: الاسم، التليفون، العنوان، الحد الائتماني (أو الوحدة، السعر، حد الطلب للأصناف).</div>
        </div>
        <div className="toolbar">
          <label className={locked ? "file-pick disabled" : "file-pick"}>
            <Icon name="excel" />
            <span>اختار ملف Excel أو CSV أو Access</span>
            <input
              type="file"
              accept={FILE_TYPES}
              disabled={locked}
              onChange={(e) => {
                const file = e.target.files?.[0];
                // The same file chosen again is a new choice.
                e.target.value = "";
                if (file) void choose(file);
              }}
            />
          </label>
          {reading === null && (opened !== null || access !== null) ? (
            <span className="muted file-name" dir="auto">
              {fileName}
            </span>
          ) : null}
          <Message tone="error" className="open-error" text={error} />
        </div>
        {reading !== null ? <Reading sending={reading} /> : null}
        {opened?.kind === "erp" ? (
          <div className="toolbar erp-mode">
            <Message tone="ok" text="الملف ده ملف ERP كامل." />
            <button type="button" className={mode === "erp" ? "active" : undefined} disabled={locked} onClick={() => setMode("erp")}>
              استيراد كل حاجة
            </button>
            <button type="button" className={mode === "list" ? "active" : undefined} disabled={locked} onClick={() => setMode("list")}>
              استيراد قايمة بس
            </button>
          </div>
        ) : null}
      </div>
      {opened !== null && mode === "list" ? <ListPanel key={generation} sheets={opened.sheets} {...panelProps} /> : null}
      {opened !== null && mode === "erp" ? <ErpPanel key={generation} {...panelProps} /> : null}
      {access !== null ? <AccessPanel key={generation} summary={access} {...panelProps} /> : null}
    </div>
  );
}

// The bytes going out, then the program reading them.
function Reading({ sending }: { sending: Sending }) {
  const { sent, size } = sending;
  if (sent !== null && sent >= size) return <BusyBar text="جاري قراءة الملف…" />;
  return <BusyBar text={uploadText(sent, size)} done={sent === null || size === 0 ? null : sent / size} />;
}
