/*
 * Sorts the period's account balances into sales, cost of sales, other expenses and other revenue,
 * then derives each profit from the section totals. Sales and cost of sales are the categories of
 * the accounts bound to acc.sales and acc.cogs, so both keys must resolve or the build fails. The
 * net profit is finally compared with the result taken from the same balances.
 */
#include "ledger/reports/income_statement.h"

#include "ledger/core/try.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/report_period.h"

Result<IncomeStatement> income_statement_build(Conn& c, const std::optional<std::string>& from,
                                               const std::optional<std::string>& to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  auto accounts = TRY(period_account_balances(c, f, t, false));
  std::string sales_category = TRY(account_category_by_key(c, "acc.sales"));
  std::string cogs_category = TRY(account_category_by_key(c, "acc.cogs"));

  std::vector<SectionLine> sales, cogs;
  for (const auto& a : accounts) {
    if (a.balance == 0) continue;
    // Balances are debit-positive, so revenue is negated: 10000 of sales returns, a debit, appears
    // as a line of -10000 and lowers net sales.
    if (a.type == "revenue" && a.category == sales_category) sales.push_back({a.code, a.name, -a.balance, a.id});
    if (a.type == "expense" && a.category == cogs_category) cogs.push_back({a.code, a.name, a.balance, a.id});
  }
  IncomeStatement is;
  is.sales = section_build("صافي المبيعات", std::move(sales));
  is.cost_of_sales = section_build("تكلفة المبيعات", std::move(cogs));
  // The last argument is the sign of the amounts: 1 keeps an expense's debit positive, -1 below
  // turns a revenue's credit positive.
  is.expenses = sections_by_category(
      accounts, [&](const AccountBalance& a) { return a.type == "expense" && a.category != cogs_category; }, 1);
  is.other_revenue = sections_by_category(
      accounts, [&](const AccountBalance& a) { return a.type == "revenue" && a.category != sales_category; }, -1);
  is.gross_profit = is.sales.total - is.cost_of_sales.total;
  is.total_expenses = sections_total(is.expenses);
  is.operating_profit = is.gross_profit - is.total_expenses;
  is.net_profit = is.operating_profit + sections_total(is.other_revenue);

  Money books = books_result(accounts);
  // The four selections split the revenue and expense accounts without overlap, so a disagreement
  // fails the whole build instead of returning a statement that does not add up.
  if (is.net_profit != books)
    return invalid("قائمة الدخل مش مطابقة للميزان (" + std::to_string(is.net_profit) + " ≠ " + std::to_string(books) +
                   ")");
  return is;
}
