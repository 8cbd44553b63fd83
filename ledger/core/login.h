#pragma once
// Signing in and out on the connection. The caller keeps its in-memory copy of
// the signed-in user in step; these change only the TEMP table and the log.
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/core/users.h"

// Checks the name (trimmed, ASCII case ignored) and password, then signs the
// user in and writes the "login" row. A refusal leaves any earlier sign-in.
Result<SessionUser> user_login(Conn& c, std::string_view name, std::string_view password);

// Writes the "logout" row (carrying the user who leaves), then signs out.
Status user_logout(Conn& c);
