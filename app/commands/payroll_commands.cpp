/*
 * Connects the payroll commands to the ledger: drafting, computing and posting a month's sheet,
 * listing payslips, and reading or saving the settings. Each command reads its arguments and then
 * does its work inside with_db. Draft, compute and payslips all produce payroll lines and share
 * one function for the answer, so their results have the same shape.
 */
#include "app/commands/payroll_commands.h"

#include <optional>
#include <string>

#include "app/dispatch/handler_frame.h"
#include "app/json/json_opt.h"
#include "ledger/core/try.h"
#include "ledger/payroll/payroll_draft.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/payroll/payroll_settings.h"
#include "ledger/payroll/payroll_settings_json.h"
#include "ledger/payroll/payslips.h"

// Results keep the order of the inputs. The first line that fails ends the whole computation with
// its error, so the caller never gets a partial list.
Result<std::vector<PayrollLine>> payroll_compute_lines(Conn& c, std::string_view month,
                                                       const std::vector<PayInput>& lines) {
  std::vector<PayrollLine> out;
  out.reserve(lines.size());
  for (const PayInput& in : lines) out.push_back(TRY(payroll_lines_compute(c, month, in)));
  return out;
}

OJson payroll_lines_to_json(const std::vector<PayrollLine>& lines) {
  OJson out = OJson::array();
  for (const auto& l : lines) {
    OJson o = OJson::object();
    o["employee_id"] = l.employee_id;
    o["code"] = l.code;
    o["name"] = l.name;
    o["job"] = l.job;
    o["month"] = l.month;
    o["basic"] = l.basic;
    o["allowances"] = l.allowances;
    o["extra"] = l.extra;
    o["gross"] = l.gross;
    o["insured_wage"] = l.insured_wage;
    o["employee_ins"] = l.employee_ins;
    o["martyrs"] = l.martyrs;
    o["tax"] = l.tax;
    o["advance"] = l.advance;
    o["other"] = l.other;
    o["net"] = l.net;
    o["employer_ins"] = l.employer_ins;
    o["advance_balance"] = l.advance_balance;
    // Optional, unlike the fields above it, so it goes through json_opt.
    o["doc_id"] = json_opt(l.doc_id);
    out.push_back(std::move(o));
  }
  return out;
}

// Either the whole list or the error's text becomes the reply; an empty list is a success and is
// answered as an empty array.
Reply payroll_lines_answer(const Result<std::vector<PayrollLine>>& r) {
  return r ? reply_json(payroll_lines_to_json(*r)) : reply_error(error_text(r.error()));
}

Reply cmd_payroll_draft(const Call& call) {
  auto month = ARG(call, std::string, "month");
  return with_db(call, [&](Db& db) { return payroll_lines_answer(payroll_draft_build(db.conn, month)); });
}

Reply cmd_payroll_compute(const Call& call) {
  auto month = ARG(call, std::string, "month");
  // These are the same inputs that posting takes. This command only answers with the computed
  // lines and does not post the sheet.
  auto lines = ARG(call, std::vector<PayInput>, "lines");
  return with_db(call, [&](Db& db) { return payroll_lines_answer(payroll_compute_lines(db.conn, month, lines)); });
}

Reply cmd_payroll_post(const Call& call) {
  auto month = ARG(call, std::string, "month");
  auto lines = ARG(call, std::vector<PayInput>, "lines");
  // Posting receives the pay inputs and not the lines computed earlier, so figures shown by a
  // previous compute are not passed in. The answer describes a posted document instead of listing
  // lines.
  return with_db(call, [&](Db& db) { return reply_posted(payroll_sheet_post(db.conn, month, lines)); });
}

Reply cmd_payslips(const Call& call) {
  // The empty month is a month like any other here: it matches nothing.
  auto month = ARG(call, std::optional<std::string>, "month");
  // All three filters are optional and independent here; they go to the query as given, with no
  // check that at least one is present.
  auto employee_id = ARG(call, std::optional<std::int64_t>, "employeeId");
  auto doc_id = ARG(call, std::optional<std::int64_t>, "docId");
  return with_db(call,
                 [&](Db& db) { return payroll_lines_answer(payslips_query(db.conn, month, employee_id, doc_id)); });
}

Reply cmd_payroll_settings(const Call& call) {
  return with_db(call, [](Db& db) {
    auto s = payroll_settings_load(db.conn);
    // The settings converter already returns finished JSON text, hence reply_json_text where the
    // lines use reply_json.
    return s ? reply_json_text(payroll_settings_to_json(*s)) : reply_error(error_text(s.error()));
  });
}

Reply cmd_set_payroll_settings(const Call& call) {
  // The settings are read as one complete object before the database is entered, and they are
  // saved as a whole.
  auto settings = ARG(call, PayrollSettings, "settings");
  return with_db(call, [&](Db& db) { return reply_unit(payroll_settings_save(db.conn, settings)); });
}
