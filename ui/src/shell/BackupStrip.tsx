import { Icon } from "../widgets/Icon";

// While the automatic backup of a large book is being made beside the work,
// the session answer says so; the shell asks again this often until it ends.
export const BACKUP_POLL_MS = 2000;
export const BACKUP_TEXT = "بنعمل النسخة الاحتياطية اليومية… تقدر تكمل شغلك عادي.";

export function BackupStrip() {
  return (
    <div className="update-strip backup-strip no-print" title={BACKUP_TEXT}>
      <Icon name="check" size={16} />
      <span className="backup-text">{BACKUP_TEXT}</span>
    </div>
  );
}
