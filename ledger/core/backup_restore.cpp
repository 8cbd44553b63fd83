#include <chrono>
#include <thread>

#include "ledger/core/audit.h"
#include "ledger/core/backup.h"
#include "ledger/core/read_aids.h"
#include "ledger/core/schema.h"
#include "ledger/core/session.h"
#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

const char* kNotADatabase = "الملف ده مش قاعدة بيانات";

// The checks that a file is a sound copy of this program's books.
Status check_copy(Conn& src) {
  std::optional<std::string> verdict;
  {
    auto st = src.prepare("PRAGMA integrity_check");
    if (!st) return invalid(kNotADatabase);
    auto row = st->step();
    if (!row || !*row) return invalid(kNotADatabase);
    auto text = st->text(0);
    if (!text) return invalid(kNotADatabase);
    verdict = std::move(*text);
  }
  if (*verdict != "ok") return invalid("النسخة دي تالفة: " + *verdict);
  std::int64_t version = TRY(schema_version(src));
  std::int64_t has_entries =
      TRY(sql_i64(src, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE name = 'journal_entries')"));
  if (version >= 1 && has_entries) {
    if (version > kSchemaVersion) return invalid("النسخة دي من إصدار أحدث من البرنامج. حدّث البرنامج الأول.");
    return {};
  }
  return invalid("الملف ده مش نسخة من بيانات البرنامج");
}

// SQLite's online backup, 100 pages a step. Busy answers come from other
// processes holding the live file: wait 100 ms after each of the first two and
// give up at the third. A copy that stops early is rolled back by SQLite.
Status copy_over(Conn& live, Conn& src) {
  sqlite3_backup* b = sqlite3_backup_init(live.raw(), "main", src.raw(), "main");
  if (!b) return fail(error_from_sqlite(live.raw()));
  int busy = 0;
  int rc;
  for (;;) {
    rc = sqlite3_backup_step(b, 100);
    if (rc == SQLITE_OK) continue;
    if (rc == SQLITE_BUSY && ++busy < 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    break;
  }
  int finish = sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) {
    if (finish != SQLITE_OK) return fail(error_from_sqlite(live.raw()));
    return {};
  }
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return fail(error_from_sqlite(sqlite3_errstr(rc)));
  return fail(error_from_sqlite(live.raw()));
}

}  // namespace

Result<std::string> backup_restore_file(Conn& c, const fs::path& folder, const fs::path& chosen) {
  return backup_restore_file(c, folder, chosen, nullptr);
}

Result<std::string> backup_restore_file(Conn& c, const fs::path& folder, const fs::path& chosen,
                                        const RestoreAccept& accept) {
  // The chosen file is opened once, read-only and never created: what is
  // checked is what is copied, even if the name is removed or replaced later.
  auto opened = Conn::open(chosen.string(), /*create=*/false, /*read_only=*/true);
  if (!opened) return invalid(kNotADatabase);
  Conn src = std::move(*opened);
  if (accept) TRYV(accept(src));
  TRYV(check_copy(src));

  // The pruning of the safety copy must not take the chosen file away.
  std::string safety = TRY(backup_make_keeping(c, folder, "before-restore", chosen));

  Status copied = copy_over(c, src);
  src.close();
  TRYV(copied);

  TRYV(session_set(c, std::nullopt));
  TRYV(schema_migrate(c));
  TRYV(read_aids_make(c));
  TRYV(audit_log_write(c, audit_action::restore, std::nullopt, chosen.string()));
  return safety;
}
