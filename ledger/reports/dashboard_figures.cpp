#include "ledger/reports/dashboard_figures.h"

#include "ledger/core/row_readers.h"
#include "ledger/core/try.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/dashboard_dates.h"
#include "ledger/reports/opening_doc_sql.h"
#include "ledger/reports/totals_sql.h"

Result<Money> balance_as_of(Conn& c, std::string_view to, std::string_view condition, std::int64_t parameter) {
  // The running totals hold every line: a balance reads a few rows of the
  // chosen accounts' years, months and days.
  const std::string select = "SELECT t.debit - t.credit AS b FROM accounts a CROSS JOIN {} t ON t.account_id = a.id AND (" +
                             std::string(condition) + ") AND";
  return sql_i64(c, "SELECT coalesce(sum(b), 0) FROM (" + totals_through(select, "account", 1, Through::UpTo) + ")",
                 to, parameter);
}

Result<std::vector<MonthFigures>> monthly_sales_rows(Conn& c, std::string_view to) {
  const std::string first = month_back(to, 11) + "-01";
  const std::string sales_category = TRY(account_category_by_key(c, "acc.sales"));
  const std::string cogs_category = TRY(account_category_by_key(c, "acc.cogs"));
  // The whole months from the month totals, the last month's days up to
  // `to` from the day totals, each account's rows read through its key. The
  // totals hold the opening-balances document too: its lines in the months
  // are read again and taken off.
  auto st = TRY(c.prepare(
      "SELECT substr(x.date, 1, 7) AS m, "
      "coalesce(sum(CASE WHEN a.type = 'revenue' AND a.category = ?3 THEN x.credit - x.debit END), 0), "
      "coalesce(sum(CASE WHEN a.type = 'expense' AND a.category = ?4 THEN x.debit - x.credit END), 0) "
      "FROM (SELECT a.id AS account_id, t.month AS date, t.debit AS debit, t.credit AS credit FROM accounts a "
      "CROSS JOIN account_month_totals t ON t.account_id = a.id AND t.month >= substr(?1, 1, 7) "
      "AND t.month < substr(?2, 1, 7) "
      "UNION ALL SELECT a.id, t.date, t.debit, t.credit FROM accounts a CROSS JOIN account_day_totals t "
      "ON t.account_id = a.id AND t.date >= substr(?2, 1, 7) AND t.date <= ?2 "
      "UNION ALL SELECT l.account_id, e.date, -l.debit, -l.credit" OPENING_LINES_IN_PERIOD_SOURCE ") x "
      "JOIN accounts a ON a.id = x.account_id GROUP BY m"));
  st.bind_all(first, to, sales_category, cogs_category);
  std::vector<MonthSums> sums;
  while (TRY(st.step())) sums.push_back(TRY(month_sums_row_read(st)));

  std::vector<MonthFigures> out;
  for (std::int64_t k = 11; k >= 0; --k) {
    MonthFigures f;
    f.month = month_back(to, k);
    for (const auto& s : sums)
      if (s.month == f.month) {
        f.net_sales = s.first;
        f.gross_profit = s.first - s.second;
      }
    out.push_back(std::move(f));
  }
  return out;
}
