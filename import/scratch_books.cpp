#include "import/scratch_books.h"

#include <random>

#include "ledger/core/session.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

// Never one of the company's own settings, and dropped on apply.
constexpr std::string_view kTokenKey = "import_preview_token";

}  // namespace

fs::path preview_db_path(const fs::path& backups_dir) {
  fs::path folder = backups_dir.parent_path();
  if (folder.empty()) folder = backups_dir;
  return folder / kScratchFileName;
}

void scratch_files_remove(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    fs::remove(fs::path(path.string() + suffix), ec);
  }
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
  auto st = TRY(c.prepare("SELECT name, pass_hash, role, active FROM users ORDER BY id"));
  std::vector<UserRow> out;
  while (TRY(st.step())) {
    UserRow u;
    u.name = TRY(st.text(0));
    u.pass_hash = TRY(st.text(1));
    u.role = TRY(st.text(2));
    u.active = TRY(st.boolean(3));
    out.push_back(std::move(u));
  }
  return out;
}

Result<std::optional<SessionUser>> users_carry(Conn& c, const std::vector<UserRow>& users,
                                               const std::optional<std::string>& signed_in) {
  auto tx = TRY(Tx::begin(c));
  TRYV(sql_run(c, "DELETE FROM settings WHERE key = ?1", kTokenKey));
  TRYV(sql_run(c, "DELETE FROM users"));
  for (const UserRow& u : users) {
    TRYV(sql_run(c, "INSERT OR IGNORE INTO users (name, pass_hash, role, active) VALUES (?1, ?2, ?3, ?4)", u.name,
                 u.pass_hash, u.role, u.active));
  }
  std::optional<SessionUser> user;
  if (signed_in) {
    auto st = TRY(c.prepare("SELECT id, name, role, active FROM users WHERE name = ?1"));
    st.bind_all(*signed_in);
    if (!TRY(st.step())) return fail(error_db("query returned no row"));
    user = TRY(user_row_map(st));
    TRYV(session_set(c, user->id));
  }
  TRYV(tx.commit());
  return user;
}
