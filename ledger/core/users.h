#pragma once
// The user record and the four roles.
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// In the order in which permissions are granted.
enum class Role { admin, accountant, cashier, viewer };

// The text stored in `users.role` and carried by JSON.
std::string_view role_text(Role r);
// Reading from the database: any text but the first three is a viewer.
Role role_from_text(std::string_view text);

// One user as signed in or as listed.
struct SessionUser {
  std::int64_t id = 0;
  std::string name;
  Role role = Role::viewer;
  bool active = true;

  bool operator==(const SessionUser&) const = default;
};

// Columns 0..3 of the current row: id, name, role, active (strict types).
Result<SessionUser> user_row_map(const Stmt& row);

Result<std::int64_t> users_count(Conn& c);
