#pragma once
// Managing the users: list, create, change role or active flag, set a password.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/dispatch/db_state.h"
#include "app/dispatch/dispatch.h"

Reply cmd_users_list(const Call& call);
Reply cmd_user_create(const Call& call);
Reply cmd_user_update(const Call& call);
Reply cmd_user_password(const Call& call);

// The work of the commands, on the locked state after the permission check.
// The first user must be an administrator and is signed in by its creation;
// the new row, its audit row and that sign-in are one transaction.
std::expected<std::int64_t, std::string> user_create_run(Db& db, std::string_view name, std::string_view password,
                                                         Role role);
// Refused, with nothing written, when no active administrator would remain.
std::expected<void, std::string> user_update_run(Db& db, std::int64_t id, Role role, bool active);
std::expected<void, std::string> user_password_run(Db& db, std::int64_t id, std::string_view password);
