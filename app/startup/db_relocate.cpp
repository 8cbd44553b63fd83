#include "app/startup/db_relocate.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>

#include "ledger/core/sqlite.h"

namespace fs = std::filesystem;

namespace {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

std::string db_message(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  if (msg && *msg && std::string_view(msg) != "not an error") return msg;
  return sqlite3_errstr(rc);
}

// A file: URI of the path, every byte outside the unreserved set and '/'
// percent-encoded, so that no character of the path is read as URI syntax.
std::string file_uri(const fs::path& p) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char ch : fs::absolute(p).string()) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

// The old database, read-only. A read-only connection to a WAL database
// creates -wal and -shm files that it cannot remove again; when no journal of
// either kind lies beside the file, the file alone holds all the data and is
// opened as immutable, which touches nothing in the old folder.
std::expected<SqliteHandle, std::string> open_old(const fs::path& path) {
  std::error_code ec;
  const bool journal = fs::exists(path.string() + "-wal", ec) || fs::exists(path.string() + "-journal", ec);
  sqlite3* raw = nullptr;
  int rc = journal ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr)
                   : sqlite3_open_v2((file_uri(path) + "?immutable=1").c_str(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SqliteHandle db(raw);
  if (rc != SQLITE_OK) return std::unexpected(db_message(raw, rc));
  return db;
}

// SQLite's online backup, 100 pages a step. The old database belongs to no
// one else at start-up, so a busy or locked answer is a failure, not a wait.
std::expected<void, std::string> copy_database(const fs::path& from, const fs::path& to) {
  auto src = open_old(from);
  if (!src) return std::unexpected(src.error());
  auto dst = Conn::open(to.string(), /*create=*/true, /*read_only=*/false);
  if (!dst) return std::unexpected(error_text(dst.error()));

  sqlite3_backup* b = sqlite3_backup_init(dst->raw(), "main", src->get(), "main");
  if (!b) return std::unexpected(db_message(dst->raw(), sqlite3_errcode(dst->raw())));
  int rc = SQLITE_OK;
  do {
    rc = sqlite3_backup_step(b, 100);
  } while (rc == SQLITE_OK);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) return std::unexpected(db_message(dst->raw(), rc));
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
    const fs::file_status there = fs::symlink_status(target, e);
    if (there.type() != fs::file_type::not_found) continue;  // taken, or not known to be free
    e.clear();
    fs::copy_file(it->path(), target, fs::copy_options::none, e);
    if (e) return std::unexpected(it->path().string() + ": " + e.message());
    // The list of backups is ordered by modification time; a copy keeps the
    // original's, so that the order and the age of the newest stay true.
    auto when = fs::last_write_time(it->path(), e);
    if (!e) fs::last_write_time(target, when, e);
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
