// The day's automatic backup of a large book in the real window: copied
// beside the commands while the shell says so in its strip, then a sound copy
// in the backups folder beside yesterday's.
import { execFileSync } from "node:child_process";
import { readdirSync, utimesSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { must } from "./book";
import { Program, waitFor } from "./harness";
import { shot } from "./screens";

const STRIP_TEXT = "بنعمل النسخة الاحتياطية اليومية… تقدر تكمل شغلك عادي.";

// Well past the 256 MiB from which the copy is made beside the commands:
// zeroed blobs copy at about half a GiB a second on a quiet machine, and the
// copy must outlast the page's start and a screen opened during it.
const SCRATCH_MIB = 3072;

let p: Program;
let backups: string;
let yesterdays: string;

// Python's sqlite3 module on a file of the test; prints what the script prints.
function python(script: string, file: string): string {
  return execFileSync("python3", ["-c", script, file]).toString().trim();
}

const session = async () => (await p.call("session")).ok as { backup_running?: boolean };

beforeAll(async () => {
  p = new Program();
  const db = p.env.ACCOUNTING_DB!;
  backups = join(db, "..", "backups");
  await p.open();
  await waitFor("the frame", () => p.exists(".app"));
  await must(p, "party_save", { kind: "customer", id: null, party: { name: "شركة النور", phone: null, address: null, credit_limit: 0 } });
  await p.close();

  // The book grows by a table the program never reads. Its pages are written
  // without a journal or a sync (a fixture, not books to keep), and the book
  // goes back to the journal mode the program left it in.
  python(
    `import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("PRAGMA journal_mode = DELETE")
c.execute("PRAGMA synchronous = OFF")
c.execute("CREATE TABLE scratch (b BLOB)")
c.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${SCRATCH_MIB}) INSERT INTO scratch SELECT zeroblob(1048576) FROM n")
c.commit()
c.execute("PRAGMA journal_mode = WAL")
c.close()`,
    db,
  );
  // The first start copied the small book at once; that copy is made
  // yesterday's, so today's is due at the next start.
  [yesterdays] = readdirSync(backups);
  const dayAgo = new Date(Date.now() - 26 * 3600_000);
  utimesSync(join(backups, yesterdays), dayAgo, dayAgo);
  await p.open();
});

afterAll(async () => {
  await p?.stop();
});

describe("the automatic backup of a large book", () => {
  it("shows the strip while the copy is made, and the window answers meanwhile", async () => {
    await waitFor("the strip", () => p.exists(".backup-strip"));
    expect(await p.text(".backup-strip")).toBe(STRIP_TEXT);
    expect(await session()).toMatchObject({ backup_running: true });
    await shot(p, "backup-strip");

    await p.menu("المبيعات", "العملاء");
    await waitFor("the customers", async () => (await p.texts(".party-name")).some((t) => t.includes("شركة النور")));
    await shot(p, "backup-strip-customers");
    expect(await p.exists(".backup-strip")).toBe(true);
    // The list was read while the copy still ran.
    expect(await session()).toMatchObject({ backup_running: true });
  });

  it("takes the strip away once the copy is done, and leaves a sound copy beside yesterday's", async () => {
    await waitFor("the strip to go", async () => !(await p.exists(".backup-strip")), 100_000);
    expect((await session()).backup_running).toBeUndefined();
    expect(await p.text(".crumb-title")).toBe("العملاء");

    const files = readdirSync(backups).sort();
    expect(files).toHaveLength(2);
    const today = files.find((f) => f !== yesterdays)!;
    expect(today).toMatch(/^varlo-\d{8}-\d{6}-auto(-\d+)?\.db$/);
    expect(files).toContain(yesterdays);

    const found = python(
      `import sqlite3, sys
c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(c.execute("PRAGMA integrity_check").fetchone()[0])
print(c.execute("SELECT count(*) FROM scratch").fetchone()[0])
print(c.execute("SELECT name FROM parties WHERE kind = 'customer'").fetchone()[0])`,
      join(backups, today),
    );
    expect(found.split("\n")).toEqual(["ok", String(SCRATCH_MIB), "شركة النور"]);
  });
});
