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

// SQLite's online backup from the chosen file, 100 pages a step. Its first
// step copies no page but takes the live file's write lock, which the
// backup then holds to its last step: nothing another program writes can
// come between what was read under it and the copy. Busy answers come from
// other processes holding the live file: wait 100 ms after each of the first
// two and give up at the third. A copy that stops early is rolled back by
// SQLite, and so is one never finished.
class CopyOver {
 public:
  CopyOver(Conn& live, Conn& src) : live_(live), src_(src) {}
  CopyOver(const CopyOver&) = delete;
  CopyOver& operator=(const CopyOver&) = delete;
  ~CopyOver() {
    if (b_) sqlite3_backup_finish(b_);
  }

  Status lock() {
    b_ = sqlite3_backup_init(live_.raw(), "main", src_.raw(), "main");
    if (!b_) return fail(error_from_sqlite(live_.raw()));
    TRY(step(0));
    return {};
  }

  Status finish() {
    while (!TRY(step(100))) {
    }
    const int rc = sqlite3_backup_finish(b_);
    b_ = nullptr;
    if (rc != SQLITE_OK) return fail(error_from_sqlite(live_.raw()));
    return {};
  }

 private:
  // True once the whole file is copied.
  Result<bool> step(int pages) {
    for (;;) {
      const int rc = sqlite3_backup_step(b_, pages);
      if (rc == SQLITE_OK) return false;
      if (rc == SQLITE_DONE) return true;
      if (rc == SQLITE_BUSY && ++busy_ < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      sqlite3_backup_finish(b_);
      b_ = nullptr;
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) return fail(error_from_sqlite(sqlite3_errstr(rc)));
      return fail(error_from_sqlite(live_.raw()));
    }
  }

  Conn& live_;
  Conn& src_;
  sqlite3_backup* b_ = nullptr;
  int busy_ = 0;
};

// A second connection to the live books, which reads them while the first
// holds their write lock for the copy. Only the write-ahead log lets reading
// go on beside a writer: books in memory (which no other program reads) or
// in another journal mode get none, and are read through the first
// connection before the lock is taken.
Result<std::optional<Conn>> reader_beside(Conn& c) {
  const std::optional<std::string> mode = TRY(sql_opt_text(c, "PRAGMA journal_mode"));
  const std::string file = c.filename();
  if (mode != std::optional<std::string>("wal") || file.empty()) return std::optional<Conn>{};
  // Not read-only: SQLite copies from a read-only connection several times
  // more slowly.
  Conn reader = TRY(Conn::open(file, /*create=*/false));
  return std::optional<Conn>(std::move(reader));
}

Result<std::string> restore(Conn& c, const fs::path& folder, Conn& src, const fs::path& chosen,
                            const RestoreComplete* complete) {
  TRYV(check_copy(src));
  std::optional<Conn> beside = TRY(reader_beside(c));
  auto under_lock = [&](Conn& live) -> Result<std::string> {
    if (complete) {
      // What the restore would otherwise do to the books after the copy.
      TRYV(schema_migrate(src));
      TRYV(read_aids_make(src));
      auto tx = TRY(Tx::begin(src));
      TRYV((*complete)(live, src));
      TRYV(audit_log_write(src, audit_action::restore, std::nullopt, chosen.string()));
      TRYV(tx.commit());
    }
    // The pruning of the safety copy must not take the chosen file away.
    return backup_make_keeping(live, folder, "before-restore", chosen);
  };

  CopyOver copy(c, src);
  std::string safety;
  if (!beside) safety = TRY(under_lock(c));
  TRYV(copy.lock());
  if (beside) safety = TRY(under_lock(*beside));
  TRYV(copy.finish());
  beside.reset();

  TRYV(session_set(c, std::nullopt));
  TRYV(schema_migrate(c));
  TRYV(read_aids_make(c));
  if (!complete) TRYV(audit_log_write(c, audit_action::restore, std::nullopt, chosen.string()));
  return safety;
}

}  // namespace

Result<std::string> backup_restore_file(Conn& c, const fs::path& folder, const fs::path& chosen) {
  // The chosen file is opened once, read-only and never created: what is
  // checked is what is copied, even if the name is removed or replaced later.
  auto opened = Conn::open(chosen.string(), /*create=*/false, /*read_only=*/true);
  if (!opened) return invalid(kNotADatabase);
  return restore(c, folder, *opened, chosen, nullptr);
}

Result<std::string> backup_restore_opened(Conn& c, const fs::path& folder, Conn& chosen, const fs::path& chosen_path,
                                          const RestoreComplete& complete) {
  return restore(c, folder, chosen, chosen_path, &complete);
}
