/*
 * Pairs each report's builder, which queries the database into a record, with the function that
 * turns that record into JSON. The handlers differ in their arguments and in this pair, while the
 * shared template handles locking and errors. Statements over a period either accept missing dates
 * or insist on both, depending on the argument type the handler reads.
 */
#include "app/commands/report_commands.h"

#include <optional>
#include <string>

#include "app/dispatch/handler_frame.h"
#include "app/json/report_json.h"

namespace {

using Text = std::optional<std::string>;

// Runs the builder under the lock and writes its record once the lock is
// released; a refusal of the lock or of the permission check comes back as is.
template <class Build, class Write>
Reply report(const Call& call, Build build, Write write) {
  using R = decltype(build(std::declval<Conn&>()));
  // Declared outside the callback so that the record survives the release of the lock. It stays
  // empty when the frame refuses the call and the builder never runs.
  std::optional<R> built;
  // The null reply only signals that the frame let the call through; it is not what the client
  // receives on success.
  Reply locked = with_db(call, [&](Db& db) {
    built.emplace(build(db.conn));
    return reply_null();
  });
  if (!locked.ok() || !built) return locked;
  // `built` is an optional holding a Result: the first dereference reaches the Result, whose error
  // is answered as text, and the second reaches the record.
  if (!*built) return reply_error(error_text(built->error()));
  return reply_json_text(write(**built));
}

}  // namespace

Reply cmd_trial_balance(const Call& call) {
  auto from = ARG(call, Text, "from");
  auto to = ARG(call, Text, "to");
  // Capturing the dates by reference works because the builder runs before `report` returns.
  return report(call, [&](Conn& c) { return trial_balance_rows(c, from, to); }, trial_balance_to_json);
}

Reply cmd_vat_summary(const Call& call) {
  auto from = ARG(call, Text, "from");
  auto to = ARG(call, Text, "to");
  return report(call, [&](Conn& c) { return vat_summary_build(c, from, to); }, vat_summary_to_json);
}

Reply cmd_income_statement(const Call& call) {
  auto from = ARG(call, Text, "from");
  auto to = ARG(call, Text, "to");
  return report(call, [&](Conn& c) { return income_statement_build(c, from, to); }, income_statement_to_json);
}

Reply cmd_balance_sheet(const Call& call) {
  auto as_of = ARG(call, std::string, "asOf");
  return report(call, [&](Conn& c) { return balance_sheet_build(c, as_of); }, balance_sheet_to_json);
}

Reply cmd_cash_flow(const Call& call) {
  // Plain strings make both dates mandatory here, unlike the optional `Text` used for the trial
  // balance.
  auto from = ARG(call, std::string, "from");
  auto to = ARG(call, std::string, "to");
  return report(call, [&](Conn& c) { return cash_flow_build(c, from, to); }, cash_flow_to_json);
}

Reply cmd_equity_changes(const Call& call) {
  auto from = ARG(call, std::string, "from");
  auto to = ARG(call, std::string, "to");
  return report(call, [&](Conn& c) { return equity_changes_build(c, from, to); }, equity_changes_to_json);
}

Reply cmd_fin_notes(const Call& call) {
  auto as_of = ARG(call, std::string, "asOf");
  return report(call, [&](Conn& c) { return fin_notes_build(c, as_of); }, fin_notes_to_json);
}

Reply cmd_vat_return(const Call& call) {
  auto year = ARG(call, std::uint32_t, "year");
  return report(call, [&](Conn& c) { return vat_return_build(c, year); }, vat_return_to_json);
}

Reply cmd_monthly_summary(const Call& call) {
  auto year = ARG(call, std::uint32_t, "year");
  return report(call, [&](Conn& c) { return monthly_summary_build(c, year); }, monthly_summary_to_json);
}

Reply cmd_stock_report(const Call& call) {
  auto from = ARG(call, Text, "from");
  auto to = ARG(call, Text, "to");
  return report(call, [&](Conn& c) { return stock_report_build(c, from, to); }, stock_report_to_json);
}

Reply cmd_integrity_checks(const Call& call) {
  return report(call, [](Conn& c) { return integrity_checks_run(c); }, integrity_checks_to_json);
}
