#pragma once
// Where the company database lives: ACCOUNTING_DB when it is set, else
// Varlo/accounting.db in the per-user data folder; the backups folder beside it.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kDbEnvVar = "ACCOUNTING_DB";
inline constexpr const char* kDataFolderName = "Varlo";
// The folder of an older installation, named after the application identifier.
inline constexpr const char* kOldDataFolderName = "com.torvane.accounting";

struct DbLocation {
  std::filesystem::path db_path;
  // The default folder (data folder + Varlo), created; none when ACCOUNTING_DB
  // names the file.
  std::optional<std::filesystem::path> data_dir;
};

// ACCOUNTING_DB counts when it is valid UTF-8 and not blank once trimmed; its
// value is then used as it stands, blanks and all. Otherwise the default
// folder is made under `data_root`. The error is a plain description.
std::expected<DbLocation, std::string> db_location(const std::optional<std::string>& env_value,
                                                   const std::optional<std::filesystem::path>& data_root);

// The folder "backups" beside the database file ("./backups" for a bare name).
std::filesystem::path backups_dir_for(const std::filesystem::path& db_path);
