/*
 * Reads the period arguments, builds the dashboard for that period and answers it as JSON, or with
 * an error text.
 */
#include "app/commands/dashboard_command.h"

#include <optional>
#include <string>

#include "app/dispatch/handler_frame.h"
#include "app/json/dashboard_json.h"
#include "ledger/reports/dashboard.h"

Reply cmd_dashboard(const Call& call) {
  auto from = ARG(call, std::optional<std::string>, "from");
  auto to = ARG(call, std::string, "to");
  if (from && from->empty()) from.reset();

  // Built under the lock, written once it is released.
  std::optional<Result<DashboardData>> built;
  Reply locked = with_db(call, [&](Db& db) {
    built.emplace(dashboard_build(db.conn, from, to));
    return reply_null();
  });
  // If with_db fails without running the lambda, built is still empty and the reply of with_db is
  // the answer.
  if (!locked.ok() || !built) return locked;
  if (!*built) return reply_error(error_text(built->error()));
  return reply_json(dashboard_to_json(**built));
}
