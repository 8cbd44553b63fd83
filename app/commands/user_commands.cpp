/*
 * Lists the users and carries out the changes to them: creation, role and active flag, and
 * password. The handlers read their arguments first and then work on the locked Db inside with_db;
 * those that change something pass it to a matching _run function and turn its result into a
 * reply. Each _run function writes the user row and its audit row in one transaction and returns
 * early on a refusal, leaving the transaction uncommitted so that nothing of it stays.
 */
#include "app/commands/user_commands.h"

#include <sqlite3.h>

#include "app/dispatch/handler_frame.h"
#include "app/json/user_json.h"
#include "ledger/core/audit.h"
#include "ledger/core/login.h"
#include "ledger/core/money.h"
#include "ledger/core/passwords.h"
#include "ledger/core/text.h"

namespace {

// The unexpected value converts to any std::expected with a string error, so the same helper
// serves functions that return an id and functions that return nothing.
std::unexpected<std::string> refuse(const LedgerError& e) { return std::unexpected(error_text(e)); }
std::unexpected<std::string> refuse(std::string_view text) { return std::unexpected(std::string(text)); }

constexpr std::string_view kUserNoun = "المستخدم";

}  // namespace

Reply cmd_users_list(const Call& call) {
  return with_db(call, [](Db& db) {
    auto st = db.conn.prepare("SELECT id, name, role, active FROM users ORDER BY name");
    if (!st) return reply_error(error_text(st.error()));
    OJson list = OJson::array();
    for (;;) {
      // A step has three outcomes: an error, false at the end of the rows, or true with a row to
      // read.
      auto row = st->step();
      if (!row) return reply_error(error_text(row.error()));
      if (!*row) break;
      auto user = user_row_map(*st);
      if (!user) return reply_error(error_text(user.error()));
      list.push_back(user_to_json(*user));
    }
    return reply_json(list);
  });
}

std::expected<std::int64_t, std::string> user_create_run(Db& db, std::string_view name_arg,
                                                         std::string_view password, Role role) {
  Conn& c = db.conn;
  auto count = users_count(c);
  if (!count) return refuse(count.error());
  // The caller holds the database lock, so the count still stands when the row is inserted.
  const bool first = *count == 0;
  const std::string name = trim(name_arg);
  if (name.empty()) return refuse("اسم المستخدم مطلوب");
  if (first && role != Role::admin) return refuse("أول مستخدم لازم يكون مدير");
  // Hashed before the transaction begins: a password that is refused opens none, and is reported
  // ahead of a name clash.
  auto hash = password_hash(password);
  if (!hash) return refuse(hash.error());

  auto tx = Tx::begin(c);
  if (!tx) return refuse(tx.error());
  auto st = c.prepare("INSERT INTO users (name, pass_hash, role) VALUES (?1, ?2, ?3)");
  if (!st) return refuse(st.error());
  st->bind_all(name, *hash, role_text(role));
  if (auto r = st->run(); !r) {
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    if ((sqlite3_extended_errcode(c.raw()) & 0xff) == SQLITE_CONSTRAINT) return refuse("الاسم ده موجود بالفعل");
    return refuse(r.error());
  }
  // Taken before the audit row is written, since that insert would replace the last id.
  const std::int64_t id = c.last_insert_id();
  const std::string detail = name + " (" + std::string(role_text(role)) + ")";
  if (auto r = audit_log_write(c, "user_create", std::nullopt, detail); !r) return refuse(r.error());

  std::optional<SessionUser> signed_in;
  if (first) {
    // Signing in inside the transaction means that a failed sign-in also undoes the creation. The
    // result waits in a local until the commit, so db.user cannot name a user whose row was rolled
    // back.
    auto user = user_login(c, name_arg, password);
    if (!user) return refuse(user.error());
    signed_in = std::move(*user);
  }
  if (auto r = tx->commit(); !r) return refuse(r.error());
  if (signed_in) db.user = std::move(signed_in);
  return id;
}

std::expected<void, std::string> user_update_run(Db& db, std::int64_t id, Role role, bool active) {
  Conn& c = db.conn;
  auto tx = Tx::begin(c);
  if (!tx) return refuse(tx.error());
  if (auto r = sql_run(c, "UPDATE users SET role = ?2, active = ?3 WHERE id = ?1", id, role_text(role), active); !r)
    return refuse(r.error());
  // Must directly follow the UPDATE, whose row count it reads. SQLite counts matched rows even
  // when their values stay the same, so zero means that no user has this id.
  if (c.changes() == 0) return refuse(error_not_found(kUserNoun));
  // Counted after the change, so demotion and suspension need no separate rules. When the only
  // administrator becomes a viewer the count is 0, and the refusal leaves the update uncommitted.
  auto admins = sql_i64(c, "SELECT count(*) FROM users WHERE role = 'admin' AND active = 1");
  if (!admins) return refuse(admins.error());
  if (*admins == 0) return refuse("لازم يفضل مدير واحد نشط على الأقل");
  const std::string detail = integer_format(id) + ": " + std::string(role_text(role)) +
                             " active=" + (active ? "true" : "false");
  if (auto r = audit_log_write(c, "user_update", std::nullopt, detail); !r) return refuse(r.error());
  if (auto r = tx->commit(); !r) return refuse(r.error());
  return {};
}

std::expected<void, std::string> user_password_run(Db& db, std::int64_t id, std::string_view password) {
  Conn& c = db.conn;
  auto hash = password_hash(password);
  if (!hash) return refuse(hash.error());
  auto tx = Tx::begin(c);
  if (!tx) return refuse(tx.error());
  if (auto r = sql_run(c, "UPDATE users SET pass_hash = ?2 WHERE id = ?1", id, *hash); !r) return refuse(r.error());
  if (c.changes() == 0) return refuse(error_not_found(kUserNoun));
  // The audit row holds only the user's id, nothing of the password.
  if (auto r = audit_log_write(c, "user_password", std::nullopt, integer_format(id)); !r) return refuse(r.error());
  if (auto r = tx->commit(); !r) return refuse(r.error());
  return {};
}

Reply cmd_user_create(const Call& call) {
  auto name = ARG(call, std::string, "name");
  auto password = ARG(call, std::string, "password");
  auto role = ARG(call, Role, "role");
  // The new id is the reply: the first user of new books gives "1".
  return with_db(call, [&](Db& db) { return reply_number(user_create_run(db, name, password, role)); });
}

Reply cmd_user_update(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  auto role = ARG(call, Role, "role");
  auto active = ARG(call, bool, "active");
  return with_db(call, [&](Db& db) { return reply_unit(user_update_run(db, id, role, active)); });
}

Reply cmd_user_password(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  auto password = ARG(call, std::string, "password");
  return with_db(call, [&](Db& db) { return reply_unit(user_password_run(db, id, password)); });
}
