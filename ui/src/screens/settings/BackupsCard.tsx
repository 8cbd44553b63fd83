// The backups of the database: the daily automatic ones, one made now, and
// putting a copy back in place of the current data.
import { useCallback, useEffect, useRef, useState } from "react";
import { backupsApi } from "../../client/commands";
import type { BackupEntry } from "../../client/backups";
import { Message } from "../../widgets/Message";
import { Ltr, Mixed } from "../../widgets/Mixed";
import { useSaveAction } from "../../widgets/saveAction";
import { backupKind, backupSize, backupTime } from "./backups";

// What a restore says, in the card and on the login screen it leads to.
export const restoredText = (safety: string) => `اترجعت النسخة. الوضع اللي كان قبلها اتحفظ في ${safety}`;

export function BackupsCard({ reload }: { reload: (notice?: string) => Promise<void> }) {
  const [folder, setFolder] = useState("");
  const [list, setList] = useState<BackupEntry[]>([]);
  // The message and the backup file it names, set apart from the Arabic.
  const [message, setMessage] = useState<{ text: string; file: string } | null>(null);
  const [restoring, setRestoring] = useState<string | null>(null);
  // Making a copy and restoring one share the busy state and the error.
  const work = useSaveAction();
  const seq = useRef(0);

  const load = useCallback(() => {
    const mine = ++seq.current;
    backupsApi.list().then(
      (l) => {
        if (mine === seq.current) setList(l);
      },
      () => {},
    );
  }, []);

  useEffect(() => {
    backupsApi.folder().then(setFolder, () => {});
    load();
  }, [load]);

  const doBackup = () =>
    work.run(async () => {
      setMessage(null);
      const made = await backupsApi.now();
      setMessage({ text: "اتعملت نسخة: ", file: made });
      load();
    });

  const doRestore = (name: string) =>
    work.run(async () => {
      setMessage(null);
      const safety = await backupsApi.restore(name);
      setRestoring(null);
      setMessage({ text: restoredText(""), file: safety });
      load();
      // Every screen now shows the restored books, and whoever was signed
      // in is signed out: the login screen says what happened.
      await reload(restoredText(safety));
    });

  return (
    <div className="card form-grid backups-card">
      <h2 className="card-title">النسخ الاحتياطي</h2>
      <div className="muted">
        البرنامج بياخد نسخة تلقائي كل يوم أول ما يفتح، وبيحتفظ بآخر 30 نسخة في:{" "}
        <Ltr text={folder} className="backup-folder" />
        <br />
        انسخ المجلد ده على فلاشة أو Drive من وقت للتاني، عشان لو الجهاز نفسه باظ.
      </div>
      <div className="toolbar">
        <button type="button" className="primary" disabled={work.busy} onClick={() => void doBackup()}>
          نسخة دلوقتي
        </button>
        {message ? (
          <span className="ok">
            <Mixed text={message.text} />
            <Ltr text={message.file} className="backup-name" />
          </span>
        ) : null}
        <Message tone="error" text={work.error} />
      </div>
      {restoring !== null ? (
        <div className="warn-box restore-confirm">
          <div>
            هترجّع البيانات لنسخة{" "}
            <b>
              <Ltr text={restoring} className="backup-name" />
            </b>
            . أي حاجة اتسجلت بعدها هتختفي من البرنامج، بس الوضع الحالي هيتحفظ كنسخة الأول.
          </div>
          <div className="toolbar">
            <button type="button" className="danger" disabled={work.busy} onClick={() => void doRestore(restoring)}>
              استرجاع
            </button>
            <button type="button" onClick={() => setRestoring(null)}>
              تراجع
            </button>
          </div>
        </div>
      ) : null}
      <table className="lines backups">
        <thead>
          <tr>
            <th>الوقت</th>
            <th>النوع</th>
            <th>الحجم</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {list.length === 0 ? (
            <tr>
              <td colSpan={4} className="muted">
                مفيش نسخ لسه.
              </td>
            </tr>
          ) : (
            list.map((b) => (
              <tr key={b.name} data-name={b.name}>
                <td className="cell-num">{backupTime(b.modified)}</td>
                <td>{backupKind(b.name)}</td>
                <td className="size">{backupSize(b.size)}</td>
                <td>
                  <button type="button" onClick={() => setRestoring(b.name)}>
                    استرجاع…
                  </button>
                </td>
              </tr>
            ))
          )}
        </tbody>
      </table>
    </div>
  );
}
