/*
 * Reads what the accounts bring into a period and their movement within it, beside a few small
 * lookups. period_check gives the two ends in the form that account_movements binds without
 * checking them. It reports a bad period as an error, while the two lookups ending in _opt turn a
 * failure into none.
 */
#include "ledger/reports/account_movements.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/reports/opening_doc_sql.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

// With a debit of 300 before the period and 200 in it, the first part gives debit 500 and the
// second adds before 300 and debit -300, so before is 300, debit 200 and closing 500.
Result<std::vector<AccountMovement>> account_movements(Conn& c, std::string_view from, std::string_view to) {
  // The running totals give every line up to `to` and what the period
  // brings in, in a few rows per account. The opening-balances document's
  // lines dated in the period are then moved from the period's debits and
  // credits to the balance brought in.
  auto st = TRY(c.prepare(
      "SELECT a.id, a.code, a.name, a.type, a.category, a.is_cash, coalesce(m.before, 0), coalesce(m.debit, 0), "
      "coalesce(m.credit, 0) FROM accounts a "
      "LEFT JOIN (SELECT account_id, sum(before) AS before, sum(debit) AS debit, sum(credit) AS credit FROM (" +
      totals_to_and_before("SELECT a.id AS account_id, 0 AS before, t.debit AS debit, t.credit AS credit "
                       "FROM accounts a CROSS JOIN {} t ON t.account_id = a.id AND",
                       "SELECT a.id, t.debit - t.credit, -t.debit, -t.credit "
                       "FROM accounts a CROSS JOIN {} t ON t.account_id = a.id AND",
                       "account", 1, 2, from, to) +
      " UNION ALL SELECT l.account_id, l.debit - l.credit, -l.debit, -l.credit" OPENING_LINES_IN_PERIOD_SOURCE
      ") GROUP BY account_id) m ON m.account_id = a.id "
      "ORDER BY a.code"));
  st.bind_all(from, to);
  std::vector<AccountMovement> out;
  while (TRY(st.step()))
    out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.text(3)), TRY(st.text(4)),
                   TRY(st.boolean(5)), TRY(st.i64(6)), TRY(st.i64(7)), TRY(st.i64(8))});
  return out;
}

Result<std::pair<std::string, std::string>> period_check(std::string_view from, std::string_view to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  // Compared after conversion, since an open end given as empty text would sort before a real
  // date; YYYY-MM-DD text sorts by date.
  if (f > t) return invalid("بداية الفترة بعد نهايتها");
  return std::pair(std::move(f), std::move(t));
}

std::optional<std::int64_t> account_id_opt(Conn& c, std::string_view key) {
  auto id = account_by_key(c, key);
  if (!id) return std::nullopt;
  return *id;
}

std::optional<std::string> account_category_opt(Conn& c, std::string_view key) {
  auto id = account_id_opt(c, key);
  if (!id) return std::nullopt;
  auto v = sql_opt_text(c, "SELECT category FROM accounts WHERE id = ?1", *id);
  // The first test catches a failed query, the second an absent text; either way the caller sees
  // none.
  if (!v || !*v) return std::nullopt;
  return **v;
}

bool is_income_type(std::string_view type) { return type == "revenue" || type == "expense"; }
