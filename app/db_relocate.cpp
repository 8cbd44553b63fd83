#include "app/db_relocate.h"

#include <sqlite3.h>

#include "ledger/sqlite.h"

namespace fs = std::filesystem;

namespace {

// SQLite's online backup, 100 pages a step. The old database belongs to no
// one else at start-up, so a busy or locked answer is a failure, not a wait.
std::expected<void, std::string> copy_database(const fs::path& from, const fs::path& to) {
  auto src = Conn::open(from.string(), /*create=*/false, /*read_only=*/true);
  if (!src) return std::unexpected(error_text(src.error()));
  auto dst = Conn::open(to.string(), /*create=*/true, /*read_only=*/false);
  if (!dst) return std::unexpected(error_text(dst.error()));

  sqlite3_backup* b = sqlite3_backup_init(dst->raw(), "main", src->raw(), "main");
  if (!b) return std::unexpected(std::string(sqlite3_errmsg(dst->raw())));
  int rc = SQLITE_OK;
  do {
    rc = sqlite3_backup_step(b, 100);
  } while (rc == SQLITE_OK);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) {
    const char* msg = sqlite3_errmsg(dst->raw());
    std::string text = (msg && *msg && std::string_view(msg) != "not an error") ? msg : sqlite3_errstr(rc);
    return std::unexpected(text);
  }
  return {};
}

// The old backups that the new folder does not have yet. A retry after a
// failure copies only what is still missing.
std::expected<void, std::string> copy_backups(const fs::path& old_dir, const fs::path& new_dir) {
  std::error_code ec;
  const fs::path from = old_dir / kBackupsFolderName;
  fs::directory_iterator it(from, ec);
  if (ec) return {};  // nothing that can be listed: nothing to copy
  const fs::path to = new_dir / kBackupsFolderName;
  fs::create_directories(to, ec);
  if (ec) return std::unexpected(to.string() + ": " + ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code e;
    if (!it->is_regular_file(e) || e) continue;
    const fs::path target = to / it->path().filename();
    if (fs::exists(fs::symlink_status(target, e)) || e) continue;
    fs::copy_file(it->path(), target, fs::copy_options::none, e);
    if (e) return std::unexpected(it->path().string() + ": " + e.message());
  }
  return {};
}

}  // namespace

std::expected<void, std::string> db_relocate(const fs::path& old_dir, const fs::path& new_dir) {
  std::error_code ec;
  const fs::path moving = new_dir / kDbMovingName;
  fs::remove(moving, ec);  // a left-over of an earlier attempt, if any

  if (auto r = copy_database(old_dir / kDbFileName, moving); !r) return r;
  // The backups go first: once accounting.db exists in the new folder no later
  // start relocates again, so a failure before that point must leave the name
  // free for the next try.
  if (auto r = copy_backups(old_dir, new_dir); !r) return r;
  fs::rename(moving, new_dir / kDbFileName, ec);
  if (ec) return std::unexpected((new_dir / kDbFileName).string() + ": " + ec.message());
  return {};
}
