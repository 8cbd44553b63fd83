/*
 * Arranges the account balances up to a date into assets, liabilities and equity.
 * balance_sheet_build reads them, and balance_sheet_from computes from the vector alone, so both
 * give the same sheet for the same balances.
 */
#include "ledger/reports/balance_sheet.h"

#include "ledger/core/money.h"
#include "ledger/core/try.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/report_period.h"

Result<BalanceSheet> balance_sheet_build(Conn& c, const std::string& as_of) {
  std::string to = TRY(period_to(std::string_view(as_of)));
  auto accounts = TRY(period_account_balances(c, kOpenFrom, to, true));
  return balance_sheet_from(as_of, accounts);
}

BalanceSheet balance_sheet_from(const std::string& as_of, const std::vector<AccountBalance>& accounts) {
  BalanceSheet bs;
  bs.as_of = as_of;
  bs.assets = sections_by_category(accounts, [](const AccountBalance& a) { return a.type == "asset"; }, 1);
  // Credit balances are negative, so -1 shows a liability of 114000 as a positive amount.
  bs.liabilities = sections_by_category(accounts, [](const AccountBalance& a) { return a.type == "liability"; }, -1);
  std::vector<SectionLine> equity;
  for (const auto& a : accounts)
    if (a.type == "equity" && a.balance != 0) equity.push_back({a.code, a.name, -a.balance, a.id});
  bs.equity = section_build("حقوق الملكية", std::move(equity));
  bs.profit = books_result(accounts);
  bs.total_assets = sections_total(bs.assets);
  bs.total_liabilities = sections_total(bs.liabilities);
  bs.total_equity = bs.equity.total + bs.profit;
  // Profit is already inside total_equity; a debit of 250 without its credit shows here as 250.
  bs.difference = bs.total_assets - bs.total_liabilities - bs.total_equity;
  return bs;
}
