#pragma once
// The scratch books of a whole-business import: the file "import-preview.db"
// beside the live database, which a preview fills and an apply puts in place
// of the live books, and the work of both on a connection.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/core/users.h"

inline constexpr std::string_view kScratchFileName = "import-preview.db";
inline constexpr std::string_view kPreviewFirstText = "اعمل المعاينة الأول";

// In the folder of the live database: the parent of the backups folder, or
// the backups folder itself when it has no parent.
std::filesystem::path preview_db_path(const std::filesystem::path& backups_dir);

// Removes the file and its "-wal", "-shm" and "-journal" companions (a stale
// write-ahead log would be replayed into a new file of the same name). What
// cannot be removed is left.
void scratch_files_remove(const std::filesystem::path& path);

// Refuses (with the database's own text for a file it cannot open) when a
// symbolic link stands at the file's path or a companion's, as one does
// when its removal failed: the scratch books are never written through one.
Status scratch_paths_unlinked(const std::filesystem::path& path);

// Documents, parties and items of the books: a company is empty at 0.
Result<std::int64_t> books_content_count(Conn& c);

// 128 random bits as 32 hexadecimal digits.
std::string scratch_token_new();
// The token a preview leaves in its books, a settings row of its own.
Status scratch_token_write(Conn& c, std::string_view token);
// None when the books carry no token.
Result<std::optional<std::string>> scratch_token_read(Conn& c);

// One user of the live books, carried into the new ones whole: its id too,
// so that a sign-in made before the swap (by this program or another on the
// same books) still names the same user after it.
struct UserRow {
  std::int64_t id = 0;
  std::string name;
  std::string pass_hash;
  std::string role;
  bool active = true;
  std::string created_at;
  bool operator==(const UserRow&) const = default;
};

// Every user, in id order.
Result<std::vector<UserRow>> users_read(Conn& c);

// On the scratch books, in the caller's transaction: drops the preview's
// token and whatever users the books brought, and writes `users` in their
// place (nothing else of the live books).
Status users_carry_into(Conn& scratch, const std::vector<UserRow>& users);

// The user of that name (names compare without regard to letter case); none
// when there is none.
Result<std::optional<SessionUser>> user_named(Conn& c, std::string_view name);
