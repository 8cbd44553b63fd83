/*
 * Builds a table of read commands with their arguments and, where there is one, the ledger
 * function behind them, then times one entry at a time. A run goes through the dispatcher first
 * and calls the direct function afterwards on the app's own connection. Comparing the two medians
 * shows what the dispatcher and the JSON answer add.
 */
#include "bench/statement_probes.h"

#include "app/dispatch/dispatch.h"
#include "app/dispatch/handler_frame.h"
#include "ledger/core/backup.h"
#include "ledger/core/try.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/doc_queries.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/reports/balance_sheet.h"
#include "ledger/reports/cash_flow.h"
#include "ledger/reports/equity_changes.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/integrity_checks.h"
#include "ledger/reports/monthly_summary.h"
#include "ledger/reports/notes.h"
#include "ledger/reports/stock_report.h"
#include "ledger/reports/trial_balance.h"
#include "ledger/reports/vat_report.h"

namespace {

constexpr Nanos kMs = 1000000;
// What every statement and the dashboard aim at on a ten-year book.
constexpr Nanos kStatementTarget = 100 * kMs;

// Drops the built report and keeps only success or the error, so that builders with different
// result types all fit the one signature of `direct`.
template <class R>
Status done(const R& r) {
  if (!r) return std::unexpected(r.error());
  return {};
}

// Runs the reads for one document in a row, stopping at the first that fails. The status is read
// only for sales and purchases, and the unallocated rest only for receipts and payments that have
// a party; an expense without one skips it.
Status doc_get_direct(Conn& c, std::int64_t id) {
  const LoadedDoc d = TRY(doc_load(c, id));
  if (d.header.kind == "sale" || d.header.kind == "purchase") TRY(invoice_status(c, id));
  if ((d.header.kind == "receipt" || d.header.kind == "payment") && d.header.party_id) TRY(payment_unallocated(c, id));
  TRY(doc_allocations(c, id));
  TRY(doc_journal_lines(c, id));
  return {};
}

}  // namespace

std::vector<StatementProbe> statement_probes(const BookFacts& f, const std::filesystem::path& backups) {
  const std::string from = f.year_start, to = f.last_date;
  const auto year = static_cast<std::uint32_t>(f.year);
  using O = std::optional<std::string>;
  // The callbacks below run after this function has returned, so they capture their dates and ids
  // by copy. A reference to a local would dangle by then.
  std::vector<StatementProbe> p;
  p.push_back({"trial_balance", "whole history", Json::object(),
               [](Conn& c) { return done(trial_balance_rows(c, O{}, O{})); }, kStatementTarget});
  p.push_back({"income_statement", "this year", {{"from", from}, {"to", to}},
               [=](Conn& c) { return done(income_statement_build(c, from, to)); }, kStatementTarget});
  p.push_back({"balance_sheet", "", {{"asOf", to}}, [=](Conn& c) { return done(balance_sheet_build(c, to)); },
               kStatementTarget});
  p.push_back({"cash_flow", "this year", {{"from", from}, {"to", to}},
               [=](Conn& c) { return done(cash_flow_build(c, from, to)); }, kStatementTarget});
  p.push_back({"equity_changes", "this year", {{"from", from}, {"to", to}},
               [=](Conn& c) { return done(equity_changes_build(c, from, to)); }, kStatementTarget});
  p.push_back({"fin_notes", "", {{"asOf", to}}, [=](Conn& c) { return done(fin_notes_build(c, to)); }, kStatementTarget});
  p.push_back({"vat_return", "this year", {{"year", f.year}},
               [=](Conn& c) { return done(vat_return_build(c, year)); }, kStatementTarget});
  p.push_back({"monthly_summary", "this year", {{"year", f.year}},
               [=](Conn& c) { return done(monthly_summary_build(c, year)); }, kStatementTarget});
  p.push_back({"stock_report", "this year", {{"from", from}, {"to", to}},
               [=](Conn& c) { return done(stock_report_build(c, from, to)); }, kStatementTarget});
  // The empty braces leave `direct` unset, so this row is timed through the dispatcher only.
  p.push_back({"dashboard", "this year", {{"from", from}, {"to", to}}, {}, kStatementTarget});
  p.push_back({"dashboard", "all periods", {{"to", to}}, {}, kStatementTarget});
  p.push_back({"party_statement", "busiest customer, whole history", {{"id", f.busiest_customer}}, {}, kStatementTarget});
  p.push_back({"account_ledger", "main cash, this month", {{"id", f.main_cash}, {"from", f.month_start}, {"to", to}},
               {}, kStatementTarget});
  p.push_back({"docs_list", "sales, first page",
               {{"kind", "sale"}, {"search", ""}, {"offset", 0}, {"limit", 50}}, {}, 20 * kMs});
  p.push_back({"docs_list", "sales, search by name",
               {{"kind", "sale"}, {"search", f.search}, {"offset", 0}, {"limit", 50}}, {}, 20 * kMs});
  p.push_back({"docs_list", "sales, search by a name spelt otherwise",
               {{"kind", "sale"}, {"search", f.spelt_customer}, {"offset", 0}, {"limit", 50}}, {}, 20 * kMs});
  p.push_back({"parties_search", "customers, a name spelt otherwise",
               {{"kind", "customer"}, {"q", f.spelt_customer}}, {}, 20 * kMs});
  p.push_back({"parties_search", "customers, a name no one has", {{"kind", "customer"}, {"q", "ززز"}}, {},
               20 * kMs});
  p.push_back({"items_search", "a name spelt otherwise", {{"q", f.spelt_item}}, {}, 20 * kMs});
  // Copied into a local so that the callback captures one number instead of all the facts.
  const std::int64_t sale = f.recent_sale;
  p.push_back({"doc_get", "a credit sale", {{"id", sale}}, [=](Conn& c) { return doc_get_direct(c, sale); },
               20 * kMs});
  p.push_back({"integrity_checks", "", Json::object(), [](Conn& c) { return done(integrity_checks_run(c)); },
               1000 * kMs});
  // A target of 0 sets no aim. The direct call writes a copy into `backups` each time it runs, so
  // the number of runs also decides how many copies are made.
  p.push_back({"backup_now", "", Json::object(),
               [=](Conn& c) { return done(backup_make(c, backups, "manual")); }, 0});
  return p;
}

ProbeFigures statement_probe_run(App& app, const StatementProbe& p, int runs) {
  ProbeFigures out;
  out.cmd = p.cmd;
  out.label = p.label;
  out.target = p.target;
  Request req;
  req.cmd = p.cmd;
  req.args = p.args;

  // The first call only decides how many runs follow and is not among the samples. A failure there
  // gives -1, which no real median can be, since negative samples are stored as 0.
  auto timed = [&](auto&& call) {
    Nanos t0 = now_ns();
    bool ok = call();
    Nanos first = now_ns() - t0;
    Samples s;
    if (!ok) return Nanos{-1};
    // Past two seconds a call is repeated at most twice: with `runs` at 5, a call of 3 s gets 2
    // samples and one of 50 ms gets 5.
    const int n = first > 2000 * kMs ? std::min(runs, 2) : runs;
    for (int i = 0; i < n; ++i) {
      t0 = now_ns();
      call();
      s.add(now_ns() - t0);
    }
    return samples_median(s);
  };

  // This call settles whether the command works and how large its answer is. Together with the
  // first call inside `timed`, a command runs two times more than it is sampled.
  Reply probe = dispatch(app, req);
  // A command that is not available yet is no error: `dispatched` stays false and the text stays
  // empty.
  if (probe.failed() && probe.error() != kNotYetAvailable) out.error = probe.error();
  if (probe.ok()) {
    out.dispatched = true;
    out.answer_bytes = probe.json.size();
    out.dispatch_median = timed([&] { return dispatch(app, req).ok(); });
  }
  if (p.direct) {
    Conn& c = app.state.db.conn;
    Status first = p.direct(c);
    if (!first) {
      // An error from the dispatcher is kept, as the direct call often fails for the same reason.
      if (out.error.empty()) out.error = error_text(first.error());
    } else {
      out.direct = true;
      out.direct_median = timed([&] { return p.direct(c).has_value(); });
    }
  }
  return out;
}
