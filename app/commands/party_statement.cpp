/*
 * Builds a party's statement for a period in two queries: one sums everything that belongs to the
 * opening balance, the other lists the lines within the period. A single running balance starts
 * from the opening, passes through each row in order and ends as the closing. The party's kind
 * sets the sign used throughout.
 */
#include "app/commands/party_statement.h"

#include "app/dispatch/handler_frame.h"
#include "app/json/statement_json.h"
#include "ledger/core/try.h"
#include "ledger/posting/posting_checks.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

// Columns are read by position, so the SELECT must keep this order. Rows must be mapped once each
// and in sequence, because running carries over between calls.
Result<LedgerRow> ledger_line_row_map(const Stmt& row, Money& running, int sign) {
  LedgerRow r;
  r.date = TRY(row.text(0));
  r.doc_id = TRY(row.i64(1));
  r.kind = TRY(row.text(2));
  r.number = TRY(row.i64(3));
  r.memo = TRY(row.text(4));
  r.debit = TRY(row.i64(5));
  r.credit = TRY(row.i64(6));
  // For a supplier's credit of 20000 the step is (0 - 20000) × -1 = +20000.
  running += (r.debit - r.credit) * sign;
  r.balance = running;
  return r;
}

Result<LedgerStatement> party_statement_build(Conn& c, std::int64_t party_id, const std::optional<std::string>& from,
                                              const std::optional<std::string>& to) {
  const PartyKind kind = TRY(party_kind_get(c, party_id));
  const int sign = kind == PartyKind::Customer ? 1 : -1;
  const std::string f = TRY(period_from(from));
  const std::string t = TRY(period_to(to));

  LedgerStatement s;
  // The balance brought in: the party's running totals before the period,
  // and its lines of the opening-balances document dated from its start on.
  s.opening = sign * TRY(sql_i64(c,
                                 "SELECT coalesce(sum(b), 0) FROM (" +
                                     totals_through("SELECT t.debit - t.credit AS b FROM {} t WHERE t.party_id = ?1 AND",
                                                    "party", 2, Through::Before) +
                                     " UNION ALL SELECT l.debit - l.credit FROM docs o CROSS JOIN journal_entries e "
                                     "ON e.doc_id = o.id CROSS JOIN journal_lines l ON l.entry_id = e.id "
                                     "WHERE o.kind = 'opening' AND e.date >= ?2 AND l.party_id = ?1)",
                                 party_id, f));
  // Leaves out the opening document because s.opening already holds its lines, even those dated
  // inside the period; listing them would count them twice. Dates in YYYY-MM-DD form compare
  // correctly as text.
  auto st = TRY(c.prepare(
      "SELECT e.date, d.id, d.kind, d.number, e.memo, l.debit, l.credit FROM journal_lines l "
      "JOIN journal_entries e ON e.id = l.entry_id JOIN docs d ON d.id = e.doc_id "
      "WHERE l.party_id = ?1 AND d.kind <> 'opening' AND e.date >= ?2 AND e.date <= ?3 "
      "ORDER BY e.date, d.id, l.id"));
  st.bind_all(party_id, f, t);
  Money running = s.opening;
  while (TRY(st.step())) s.rows.push_back(TRY(ledger_line_row_map(st, running, sign)));
  // Without rows this is the opening itself.
  s.closing = running;
  return s;
}

Reply cmd_party_statement(const Call& call) { return ledger_statement_command(call, party_statement_build); }
