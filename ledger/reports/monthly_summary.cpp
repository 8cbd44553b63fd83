/*
 * Builds a year's rows month by month: each month's income statement gives the profit figures, and
 * separate sums over trade documents and cash totals give purchases, collections and payments. The
 * first failing step ends the build with its error, so no partial year comes back.
 */
#include "ledger/reports/monthly_summary.h"

#include "ledger/core/money.h"
#include "ledger/core/try.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/totals_sql.h"
#include "ledger/reports/vat_report.h"

// The 2 and 3 handed to totals_in_period must match the places of from and to in the bind list; ?1
// is the party class.
Result<Money> party_cash_movement(Conn& c, PartyKind kind, std::string_view from, std::string_view to) {
  // The cash lines' running totals by the class of their document's party.
  return sql_i64(c,
                 "SELECT coalesce(sum(v), 0) FROM (" +
                     totals_in_period("SELECT t.amount AS v FROM {} t WHERE t.class = ?1 AND",
                                      "SELECT -t.amount FROM {} t WHERE t.class = ?1 AND", "cash", 2, 3, from, to) +
                     ")",
                 party_kind_text(kind), from, to);
}

Result<std::vector<MonthlySummaryRow>> monthly_summary_build(Conn& c, std::uint32_t year) {
  TRYV(year_valid(year));
  std::vector<MonthlySummaryRow> out;
  for (const auto& ym : year_months(year)) {
    IncomeStatement is = TRY(income_statement_build(c, ym.from, ym.to));
    MonthlySummaryRow r;
    r.month = ym.month;
    r.sales = is.sales.total;
    r.cost_of_sales = is.cost_of_sales.total;
    r.gross_profit = is.gross_profit;
    r.expenses = is.total_expenses;
    for (const auto& s : is.other_revenue) r.other_revenue += s.total;
    r.net_profit = is.net_profit;
    r.purchases =
        TRY(trade_net_sum(c, "purchase", ym.from, ym.to)) - TRY(trade_net_sum(c, "purchase_return", ym.from, ym.to));
    r.collections = TRY(party_cash_movement(c, PartyKind::Customer, ym.from, ym.to));
    // Cash going out is a negative movement, so the sign is turned: 68400 paid and 5700 refunded
    // give -62700, shown as 62700.
    r.payments = -TRY(party_cash_movement(c, PartyKind::Supplier, ym.from, ym.to));
    out.push_back(std::move(r));
  }
  return out;
}
