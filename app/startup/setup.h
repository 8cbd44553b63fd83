#pragma once
// Start-up, once, before the first command: find (or move) the company
// database, open and migrate it, take the automatic backup when one is due,
// and build the shared states. Used by the window program and by varlo-ipc.
//
//   auto app = app_setup(setup_env_from_process(), std::cerr);
//   if (!app) { std::cerr << app.error() << '\n'; return kFatalStatus; }
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dispatch/app.h"
#include "app/dispatch/clock.h"
#include "ledger/core/backup.h"

inline constexpr int kFatalStatus = 101;
// A backup younger than this (20 hours) makes the automatic one unnecessary.
inline constexpr std::int64_t kAutoBackupAge = 72000;
inline constexpr const char* kAutoBackupKind = "auto";
// A database file larger than this (a copy of a second or more) is copied
// beside the commands instead of before the first.
inline constexpr std::uint64_t kAutoBackupInlineBytes = std::uint64_t{256} << 20;

// What set-up reads from its surroundings; tests give their own.
struct SetupEnv {
  std::optional<std::string> accounting_db;          // ACCOUNTING_DB, when set
  std::optional<std::filesystem::path> data_root;    // the per-user data folder
  Clock clock;
  std::uint64_t backup_inline_bytes = kAutoBackupInlineBytes;
};

// ACCOUNTING_DB, the XDG data folder and the system clock.
SetupEnv setup_env_from_process();

// A backup is due when there is none, or when the newest is more than 72000
// seconds old; a modification time in the future counts as age 0, and a clock
// before 1970 takes none.
bool auto_backup_due(const std::vector<BackupEntry>& newest_first, std::chrono::system_clock::time_point now);

// The program's state, or the message of a fatal stop (the caller prints it
// and exits with kFatalStatus). Failures that do not stop the program (the
// automatic backup) are written to `err`, which must outlive the state when
// the backup is made beside the commands (App::backup).
std::expected<std::unique_ptr<App>, std::string> app_setup(SetupEnv env, std::ostream& err);
