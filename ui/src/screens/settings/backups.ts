// How a backup file is listed: its kind read from its name, its size, and
// the time it was written.
const pad2 = (n: number) => String(n).padStart(2, "0");

export function backupKind(name: string): string {
  if (name.includes("-auto")) return "تلقائية";
  if (name.includes("before-restore")) return "قبل استرجاع";
  return "يدوية";
}

const MIB = 1024 * 1024;

// 512 → "1 كيلو"; 1,048,576 → "1024 كيلو"; 1,048,577 → "1.0 ميجا".
export function backupSize(bytes: number): string {
  if (bytes > MIB) return `${(bytes / MIB).toFixed(1)} ميجا`;
  return `${Math.max(1, Math.round(bytes / 1024))} كيلو`;
}

// Seconds since 1970 as the local "dd/mm/yyyy hh:mm".
export function backupTime(seconds: number): string {
  const d = new Date(seconds * 1000);
  return `${pad2(d.getDate())}/${pad2(d.getMonth() + 1)}/${d.getFullYear()} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}
