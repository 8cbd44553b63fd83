#pragma once
// The database file: connection settings, schema steps 1..7, the seed chart.
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

inline constexpr int kSchemaVersion = 7;

// Opens or creates the file, applies the connection settings and migrates it.
Result<Conn> db_init(const std::string& path, Links links = Links::follow);
// Brings the schema to version 7, one committed step at a time.
Status schema_migrate(Conn& c);
// Runs only the steps above the file's version up to `target` (tests make
// files at older versions this way).
Status schema_migrate_to(Conn& c, int target);
Result<std::int64_t> schema_version(Conn& c);
