/*
 * Converts roles to and from their stored text and reads user rows, passing on the first column
 * that fails to read.
 */
#include "ledger/core/users.h"

#include "ledger/core/try.h"

std::string_view role_text(Role r) {
  switch (r) {
    case Role::admin: return "admin";
    case Role::accountant: return "accountant";
    case Role::cashier: return "cashier";
    case Role::viewer: return "viewer";
  }
  // Reached only when r holds a value outside the four enumerators, for example after a cast.
  return "viewer";
}

Role role_from_text(std::string_view text) {
  if (text == "admin") return Role::admin;
  if (text == "accountant") return Role::accountant;
  if (text == "cashier") return Role::cashier;
  return Role::viewer;
}

Result<SessionUser> user_row_map(const Stmt& row) {
  SessionUser u;
  u.id = TRY(row.i64(0));
  u.name = TRY(row.text(1));
  // Unknown text becomes viewer, but a column that cannot be read as text is an error.
  u.role = role_from_text(TRY(row.text(2)));
  u.active = TRY(row.boolean(3));
  return u;
}

Result<std::int64_t> users_count(Conn& c) { return sql_i64(c, "SELECT count(*) FROM users"); }
