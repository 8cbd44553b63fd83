#include "app/commands/account_ledger.h"

#include "app/dispatch/handler_frame.h"
#include "app/json/statement_json.h"
#include "ledger/core/try.h"
#include "ledger/reports/opening_doc_sql.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

Result<LedgerStatement> account_ledger_build(Conn& c, std::int64_t account_id, const std::optional<std::string>& from,
                                             const std::optional<std::string>& to) {
  std::optional<std::string> type = TRY(sql_opt_text(c, "SELECT type FROM accounts WHERE id = ?1", account_id));
  if (!type) return not_found("الحساب");
  const Money sign = (*type == "asset" || *type == "expense") ? 1 : -1;
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));

  LedgerStatement s;
  // The balance brought in: the account's running totals before the
  // period, and the opening-balances document's lines dated in it.
  s.opening = sign * TRY(sql_i64(c,
                                 "SELECT coalesce(sum(b), 0) FROM (" +
                                     totals_before_period("SELECT t.debit - t.credit AS b FROM {} t "
                                                          "WHERE t.account_id = ?3 AND",
                                                          "account", 1, 2, f, t) +
                                     " UNION ALL SELECT l.debit - l.credit" OPENING_LINES_IN_PERIOD_SOURCE
                                     " AND l.account_id = ?3)",
                                 f, t, account_id));
  // The period's lines are reached from whichever side is smaller: the
  // entries dated in the period, each looked up in the account's index, or
  // the account's lines, each looked up for its date. A month of the main
  // cash box is a few thousand entries among its hundreds of thousands of
  // lines; a small account over years is the other way round. The rows are
  // the same either way.
  const std::int64_t entries =
      TRY(sql_i64(c, "SELECT count(*) FROM journal_entries WHERE date >= ?1 AND date <= ?2", f, t));
  const std::int64_t lines = TRY(sql_i64(
      c, "SELECT count(*) FROM (SELECT 1 FROM journal_lines WHERE account_id = ?1 LIMIT ?2)", account_id, entries + 1));
#define LEDGER_ROWS(source)                                                                          \
  "SELECT e.date, d.id, d.kind, d.number, p.name, e.memo, l.debit, l.credit FROM " source               \
  " JOIN docs d ON d.id = e.doc_id LEFT JOIN parties p ON p.id = l.party_id "                            \
  "WHERE l.account_id = ?1 AND d.kind <> 'opening' AND e.date >= ?2 AND e.date <= ?3 "                   \
  "ORDER BY e.date, d.id, l.id"
  const char* by_date = LEDGER_ROWS("journal_entries e CROSS JOIN journal_lines l ON l.entry_id = e.id");
  const char* by_account = LEDGER_ROWS("journal_lines l CROSS JOIN journal_entries e ON e.id = l.entry_id");
#undef LEDGER_ROWS
  auto st = TRY(c.prepare(entries < lines ? by_date : by_account));
  st.bind_all(account_id, f, t);
  Money balance = s.opening;
  while (TRY(st.step())) {
    LedgerRow r;
    r.date = TRY(st.text(0));
    r.doc_id = TRY(st.i64(1));
    r.kind = TRY(st.text(2));
    r.number = TRY(st.i64(3));
    std::optional<std::string> party = TRY(st.opt_text(4));
    std::string memo = TRY(st.text(5));
    r.memo = party ? *party + " — " + memo : memo;
    r.debit = TRY(st.i64(6));
    r.credit = TRY(st.i64(7));
    balance += sign * (r.debit - r.credit);
    r.balance = balance;
    s.rows.push_back(std::move(r));
  }
  s.closing = balance;
  return s;
}

Reply cmd_account_ledger(const Call& call) { return ledger_statement_command(call, account_ledger_build); }
