#pragma once
// Moving the company database of an older installation into the new data
// folder, with its backups. The old folder is only read.
#include <expected>
#include <filesystem>
#include <string>

inline constexpr const char* kDbFileName = "accounting.db";
inline constexpr const char* kDbMovingName = "accounting.db.moving";
inline constexpr const char* kBackupsFolderName = "backups";

// Copies old/accounting.db to new/accounting.db (through accounting.db.moving,
// so that a half-written copy never carries the final name) and the files of
// old/backups that new/backups lacks. The error is a plain description.
std::expected<void, std::string> db_relocate(const std::filesystem::path& old_dir,
                                             const std::filesystem::path& new_dir);
