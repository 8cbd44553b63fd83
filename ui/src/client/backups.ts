// One backup file of the backups folder, newest first in the list.
export interface BackupEntry {
  name: string;
  size: number;
  // Seconds since 1970.
  modified: number;
}
