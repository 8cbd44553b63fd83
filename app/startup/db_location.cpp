/*
 * Chooses the database path and derives the backups folder from it. Only the default branch fills
 * data_dir, and app_setup relocates an older database only when it is filled.
 */
#include "app/startup/db_location.h"

#include "app/startup/db_relocate.h"
#include "ledger/core/text.h"

namespace fs = std::filesystem;

std::expected<DbLocation, std::string> db_location(const std::optional<std::string>& env_value,
                                                   const std::optional<fs::path>& data_root) {
  if (env_value && utf8_valid(*env_value) && !trim_view(*env_value).empty())
    return DbLocation{fs::path(*env_value), std::nullopt};
  if (!data_root) return std::unexpected(std::string("the user's data folder is unknown"));
  fs::path dir = *data_root / kDataFolderName;
  std::error_code ec;
  // An existing folder is not an error, so later starts pass here too.
  fs::create_directories(dir, ec);
  if (ec) return std::unexpected(dir.string() + ": " + ec.message());
  return DbLocation{dir / kDbFileName, dir};
}

fs::path backups_dir_for(const fs::path& db_path) {
  fs::path parent = db_path.parent_path();
  if (parent.empty()) parent = ".";
  return parent / kBackupsFolderName;
}
