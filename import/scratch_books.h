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

// Documents, parties and items of the books: a company is empty at 0.
Result<std::int64_t> books_content_count(Conn& c);

// 128 random bits as 32 hexadecimal digits.
std::string scratch_token_new();
// The token a preview leaves in its books, a settings row of its own.
Status scratch_token_write(Conn& c, std::string_view token);
// None when the books carry no token.
Result<std::optional<std::string>> scratch_token_read(Conn& c);

// One user of the live books, carried into the new ones.
struct UserRow {
  std::string name;
  std::string pass_hash;
  std::string role;
  bool active = true;
  bool operator==(const UserRow&) const = default;
};

// Every user, in id order.
Result<std::vector<UserRow>> users_read(Conn& c);

// On the books just swapped in, in one transaction: drops the preview's token
// and whatever users the books brought, adds `users` in order, and when
// `signed_in` names one of them signs it in. Returns that user's new row
// (its id, role and active flag as stored now), or none.
Result<std::optional<SessionUser>> users_carry(Conn& c, const std::vector<UserRow>& users,
                                               const std::optional<std::string>& signed_in);
