/*
 * Keeps the signed-in user as at most one row in a TEMP table, which session_set empties before it
 * inserts.
 */
#include "ledger/core/session.h"

#include "ledger/core/try.h"

Result<std::optional<std::int64_t>> current_user_id(Conn& c) {
  // Selecting from a missing table would be an error, not an empty result.
  std::int64_t exists =
      TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM temp.sqlite_master WHERE name = 'session')"));
  if (!exists) return std::optional<std::int64_t>{};
  return sql_opt_i64(c, "SELECT user_id FROM temp.session");
}

Status session_set(Conn& c, std::optional<std::int64_t> user_id) {
  TRYV(c.exec("CREATE TEMP TABLE IF NOT EXISTS session (user_id INTEGER); DELETE FROM temp.session;"));
  if (user_id) TRYV(sql_run(c, "INSERT INTO temp.session (user_id) VALUES (?1)", *user_id));
  return {};
}
