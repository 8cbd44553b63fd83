/*
 * Places, clears and checks the scratch database's files, and moves a token and user rows through
 * connections the caller opens. users_read takes the rows from one connection and users_carry_into
 * writes them to another, deleting the token that scratch_token_write stored.
 */
#include "import/scratch_books.h"

#include <sys/stat.h>

#include <random>

#include "ledger/core/settings.h"
#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

// Never one of the company's own settings, and dropped on apply.
constexpr std::string_view kTokenKey = "import_preview_token";

}  // namespace

fs::path preview_db_path(const fs::path& backups_dir) {
  // "data/backups" gives "data/import-preview.db"; a bare "backups" has an empty parent and gives
  // "backups/import-preview.db".
  fs::path folder = backups_dir.parent_path();
  if (folder.empty()) folder = backups_dir;
  return folder / kScratchFileName;
}

void scratch_files_remove(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    // With an error_code, remove does not throw on a file system error, so one stuck file does not
    // keep the loop from the remaining suffixes.
    std::error_code ec;
    fs::remove(fs::path(path.string() + suffix), ec);
  }
}

Status scratch_paths_unlinked(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    struct stat st {};
    // lstat looks at the link itself where stat would follow it, so a link whose target is gone is
    // caught too. A path with nothing at it passes.
    if (::lstat((path.string() + suffix).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return fail(error_db(sqlite3_errstr(SQLITE_CANTOPEN)));
  }
  return {};
}

Result<std::int64_t> books_content_count(Conn& c) {
  return sql_i64(c,
                 "SELECT (SELECT count(*) FROM docs) + (SELECT count(*) FROM parties) + (SELECT count(*) FROM items)");
}

std::string scratch_token_new() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 4; ++i) {
    // Each draw gives eight digits, lowest four bits first; four draws make the 32.
    std::uint32_t v = rd();
    for (int j = 0; j < 8; ++j) {
      out.push_back(kHex[v & 0xf]);
      v >>= 4;
    }
  }
  return out;
}

Status scratch_token_write(Conn& c, std::string_view token) { return settings_set(c, kTokenKey, token); }

Result<std::optional<std::string>> scratch_token_read(Conn& c) { return settings_get(c, kTokenKey); }

Result<std::vector<UserRow>> users_read(Conn& c) {
  auto st = TRY(c.prepare("SELECT id, name, pass_hash, role, active, created_at FROM users ORDER BY id"));
  std::vector<UserRow> out;
  while (TRY(st.step())) {
    UserRow u;
    u.id = TRY(st.i64(0));
    u.name = TRY(st.text(1));
    u.pass_hash = TRY(st.text(2));
    u.role = TRY(st.text(3));
    u.active = TRY(st.boolean(4));
    u.created_at = TRY(st.text(5));
    out.push_back(std::move(u));
  }
  return out;
}

Status users_carry_into(Conn& scratch, const std::vector<UserRow>& users) {
  TRYV(sql_run(scratch, "DELETE FROM settings WHERE key = ?1", kTokenKey));
  // The rows go in with their own ids, so users already there could collide with them. A failure
  // further down returns with the deletes done, which is why the caller's transaction must be
  // rolled back then.
  TRYV(sql_run(scratch, "DELETE FROM users"));
  for (const UserRow& u : users) {
    TRYV(sql_run(scratch,
                 "INSERT INTO users (id, name, pass_hash, role, active, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 u.id, u.name, u.pass_hash, u.role, u.active, u.created_at));
  }
  return {};
}

Result<std::optional<SessionUser>> user_named(Conn& c, std::string_view name) {
  auto st = TRY(c.prepare("SELECT id, name, role, active FROM users WHERE name = ?1"));
  st.bind_all(name);
  if (!TRY(st.step())) return std::optional<SessionUser>{};
  return std::optional<SessionUser>(TRY(user_row_map(st)));
}
