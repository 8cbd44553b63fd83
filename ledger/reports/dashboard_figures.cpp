#include "ledger/reports/dashboard_figures.h"

#include "ledger/core/row_readers.h"
#include "ledger/core/try.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/dashboard_dates.h"
#include "ledger/reports/opening_doc_sql.h"

Result<Money> balance_as_of(Conn& c, std::string_view to, std::string_view condition, std::int64_t parameter) {
  // The day totals hold every line, so a balance reads a row per day.
  std::string sql =
      "SELECT coalesce(sum(t.debit - t.credit), 0) FROM account_day_totals t "
      "JOIN accounts a ON a.id = t.account_id WHERE t.date <= ?1 AND ";
  sql += condition;
  return sql_i64(c, sql, to, parameter);
}

Result<std::vector<MonthFigures>> monthly_sales_rows(Conn& c, std::string_view to) {
  const std::string first = month_back(to, 11) + "-01";
  const std::string sales_category = TRY(account_category_by_key(c, "acc.sales"));
  const std::string cogs_category = TRY(account_category_by_key(c, "acc.cogs"));
  // The day totals hold the opening-balances document too: its lines in
  // the months are read again and taken off.
  auto st = TRY(c.prepare(
      "SELECT substr(x.date, 1, 7) AS m, "
      "coalesce(sum(CASE WHEN a.type = 'revenue' AND a.category = ?3 THEN x.credit - x.debit END), 0), "
      "coalesce(sum(CASE WHEN a.type = 'expense' AND a.category = ?4 THEN x.debit - x.credit END), 0) "
      "FROM (SELECT account_id, date, debit, credit FROM account_day_totals WHERE date >= ?1 AND date <= ?2 "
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
