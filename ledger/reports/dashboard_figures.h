#pragma once
// The dashboard's figures read straight from the journal: an account balance
// as of a date, and twelve months of net sales and gross profit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct MonthFigures {
  std::string month;  // "YYYY-MM"
  Money net_sales = 0;
  Money gross_profit = 0;  // net sales − cost of sales of the month
  bool operator==(const MonthFigures&) const = default;
};

// Σ(debit − credit) of the lines dated on or before `to` whose account
// passes `condition`, every document counted (opening balances, voided ones
// and their reversals). `condition` is a fixed SQL condition of the program
// on the account `a`, never outside text; ?1 is the date and ?2 the parameter,
// which the condition must mention.
Result<Money> balance_as_of(Conn& c, std::string_view to, std::string_view condition, std::int64_t parameter);

// The condition of every cash account (the parameter is bound, not used).
inline constexpr std::string_view kCashAccounts = "a.is_cash AND ?2 = ?2";
// The condition of the one account whose id is the parameter.
inline constexpr std::string_view kAccountId = "a.id = ?2";

// The month of `to` and the eleven before it, oldest first; the last month
// counts only up to `to`. Sales and cost of sales are the accounts of the
// categories of `acc.sales` and `acc.cogs`, opening balances left out.
Result<std::vector<MonthFigures>> monthly_sales_rows(Conn& c, std::string_view to);
