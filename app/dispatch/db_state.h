#pragma once
// The shared database state: the one connection to the live database and the
// signed-in user, behind the database lock that every command holds while it
// works on them.
#include <filesystem>
#include <mutex>
#include <optional>

#include "ledger/core/sqlite.h"
#include "ledger/core/users.h"

struct Db {
  Conn conn;
  // In step with the connection's TEMP table `session`: set by a sign-in,
  // cleared by a sign-out and by a restore.
  std::optional<SessionUser> user;
};

// The shared state `state`. A command that fails inside leaves the lock
// usable: there is no poisoning.
struct DbState {
  std::mutex lock;
  Db db;
};

// The shared state `dir`: the backups folder beside the database file.
struct BackupDir {
  std::filesystem::path path;
};
