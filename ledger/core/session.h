#pragma once
// Who is signed in on this connection: the TEMP table `session`, which lives
// in the connection's temporary schema and never in the database file, so a
// newly opened database starts with nobody signed in.
#include <cstdint>
#include <optional>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// The signed-in user's id; none when nobody is signed in (also when no sign-in
// has happened yet and the TEMP table does not exist).
Result<std::optional<std::int64_t>> current_user_id(Conn& c);

// Empties the TEMP table (creating it when missing) and, given an id, puts it in.
Status session_set(Conn& c, std::optional<std::int64_t> user_id);
