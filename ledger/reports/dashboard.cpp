/*
 * Fills one DashboardData by running the income statement, the balances, the lists and the alerts
 * one after another on the same connection. The dates are checked before anything else, since
 * later steps cut months and days out of them by position. The income statement is built a second
 * time for the comparison period when a start date is given.
 */
#include "ledger/reports/dashboard.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/reports/dashboard_dates.h"
#include "ledger/reports/income_statement.h"

namespace {

constexpr std::string_view kCostOfSales = "تكلفة المبيعات";

std::vector<CostShare> cost_shares(const IncomeStatement& income) {
  std::vector<CostShare> out;
  out.push_back({std::string(kCostOfSales), income.cost_of_sales.total});
  for (const auto& s : income.expenses) out.push_back({s.title, s.total});
  // Only exact zeros go; a negative share stays, and the order is kept.
  std::erase_if(out, [](const CostShare& s) { return s.amount == 0; });
  return out;
}

// When the key lookup fails, the error is passed on and not shown as a zero balance.
Result<Money> account_balance(Conn& c, std::string_view to, std::string_view key) {
  const std::int64_t id = TRY(account_by_key(c, key));
  return balance_as_of(c, to, kAccountId, id);
}

}  // namespace

Result<DashboardData> dashboard_build(Conn& c, const std::optional<std::string>& from, const std::string& to) {
  TRYV(date_valid(to));
  if (from) TRYV(date_valid(*from));

  DashboardData d;
  d.to = to;
  const IncomeStatement income = TRY(income_statement_build(c, from, to));
  d.net_sales = income.sales.total;
  d.gross_profit = income.gross_profit;
  d.net_profit = income.net_profit;
  d.costs = cost_shares(income);

  d.cash = TRY(balance_as_of(c, to, kCashAccounts, 0));
  d.receivables = TRY(account_balance(c, to, "acc.customers"));
  // Balances are debit less credit, so 48400 owed to suppliers reads as -48400 and is turned
  // round.
  d.payables = -TRY(account_balance(c, to, "acc.suppliers"));
  d.inventory = TRY(account_balance(c, to, "acc.inventory"));

  if (from) {
    auto [prev_from, prev_to] = previous_period(*from, to);
    const IncomeStatement p = TRY(income_statement_build(c, prev_from, prev_to));
    // The dates are moved out only after the statement above has read them.
    d.prev = PeriodFigures{std::move(prev_from), std::move(prev_to), p.sales.total, p.gross_profit, p.net_profit};
  }

  d.months = TRY(monthly_sales_rows(c, to));
  d.top_customers = TRY(top_customers_rows(c, from, to));
  d.top_items = TRY(top_items_rows(c, from, to));
  d.reorder = TRY(reorder_rows(c));
  d.over_limit = TRY(over_limit_rows(c));
  d.recent = TRY(recent_sales_rows(c, to));
  d.payroll = TRY(payroll_alerts(c, to));
  const UnallocatedTotals unallocated = TRY(unallocated_totals(c));
  d.unallocated_count = unallocated.count;
  d.unallocated_total = unallocated.total;
  return d;
}
