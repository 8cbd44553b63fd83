/*
 * Decides whether the signed-in user may run a command. The check first brings the in-memory user
 * into line with the users table, then handles the case of nobody signed in, and only then
 * compares the role with the codes. It reads and changes the shared Db, so the caller must hold
 * the database lock.
 */
#include "app/dispatch/permission.h"

#include <algorithm>

#include "ledger/core/session.h"

std::string_view permission_name(Permission p) {
  // Indexed by the enum's value, so the order must match Permission: sales is 0 and admin is 8.
  static constexpr std::array<std::string_view, 9> names{"sales",    "purchases", "receipts", "treasury", "inventory",
                                                         "journals", "voiding",   "reports",  "admin"};
  return names[static_cast<std::size_t>(p)];
}

bool role_grants(Role role, Permission p) {
  switch (role) {
    case Role::admin: return true;
    case Role::accountant: return p != Permission::admin;
    case Role::cashier: return p == Permission::sales || p == Permission::receipts;
    case Role::viewer: return p == Permission::reports;
  }
  return false;
}

namespace {

// The stored role and active flag of the signed-in user; none when the row is gone.
struct StoredUser {
  Role role;
  bool active;
};

// An outer error means the query or a column read failed; an empty optional means no row has this
// id.
Result<std::optional<StoredUser>> stored_user(Conn& c, std::int64_t id) {
  auto st = c.prepare("SELECT role, active FROM users WHERE id = ?1");
  if (!st) return fail(st.error());
  st->bind_all(id);
  auto row = st->step();
  if (!row) return fail(row.error());
  if (!*row) return std::optional<StoredUser>{};
  auto role = st->text(0);
  if (!role) return fail(role.error());
  auto active = st->boolean(1);
  if (!active) return fail(active.error());
  return std::optional<StoredUser>(StoredUser{role_from_text(*role), *active});
}

}  // namespace

std::expected<void, std::string> permission_check(Db& db, std::span<const Permission> codes) {
  if (db.user) {
    auto stored = stored_user(db.conn, db.user->id);
    if (!stored) return std::unexpected(error_text(stored.error()));
    if (!*stored || !(*stored)->active) {
      // The connection's copy is cleared first. If that fails, the command is refused and db.user
      // stays set, so the next check tries again.
      if (auto s = session_set(db.conn, std::nullopt); !s) return std::unexpected(error_text(s.error()));
      db.user.reset();
    } else {
      db.user->role = (*stored)->role;
    }
  }
  // Also reached by a user signed out just above, who gets the sign-in text when the table still
  // holds users.
  if (!db.user) {
    auto count = users_count(db.conn);
    if (!count) return std::unexpected(error_text(count.error()));
    if (*count == 0) return {};
    return std::unexpected(std::string(kSignInFirst));
  }
  if (codes.empty()) return {};
  // This is the role just read from the table, not the one held since sign-in.
  const Role role = db.user->role;
  if (std::any_of(codes.begin(), codes.end(), [&](Permission p) { return role_grants(role, p); })) return {};
  return std::unexpected(std::string(kNotAllowed));
}
