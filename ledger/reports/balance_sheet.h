#pragma once
// The balance sheet as of a date: assets and liabilities by category, the
// equity accounts, and the accumulated result of revenue and expenses (there
// are no closing entries).
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/section.h"

struct BalanceSheet {
  std::string as_of;  // as asked
  std::vector<Section> assets;
  Money total_assets = 0;
  std::vector<Section> liabilities;
  Money total_liabilities = 0;
  Section equity;  // "حقوق الملكية", one line per equity account
  Money profit = 0;
  Money total_equity = 0;
  Money difference = 0;  // 0 when the books balance
  bool operator==(const BalanceSheet&) const = default;
};

// Every line dated on or before `as_of`, opening balances included; the
// empty text is an open end, any other text must be a date.
Result<BalanceSheet> balance_sheet_build(Conn& c, const std::string& as_of);

// The balance sheet arranged from every account's balance as of `as_of`
// (accounts in code order), for a statement that has read them already.
BalanceSheet balance_sheet_from(const std::string& as_of, const std::vector<AccountBalance>& accounts);
