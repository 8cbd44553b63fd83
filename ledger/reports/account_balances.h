#pragma once
// Every account's balance over a period, and the grouping of accounts into
// sections by their category text, in which the income statement and the
// balance sheet arrange their lines.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/section.h"

struct AccountBalance {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string type;
  std::string category;
  Money balance = 0;  // debit - credit of the chosen lines
  bool operator==(const AccountBalance&) const = default;
};

// Every account, by code (text order), with the sum of its lines dated from
// `from` to `to`; the opening-balances document counts only when asked.
Result<std::vector<AccountBalance>> period_account_balances(Conn& c, std::string_view from, std::string_view to,
                                                            bool include_opening);

// The category of the account that the settings key names.
Result<std::string> account_category_by_key(Conn& c, std::string_view key);

// The accounts that `take` selects and whose balance is not 0, in code order,
// one section per category in the order of its first account; an empty
// category is titled "أخرى". Each line's amount is sign × balance.
std::vector<Section> sections_by_category(const std::vector<AccountBalance>& accounts,
                                          const std::function<bool(const AccountBalance&)>& take, int sign);

// −Σ balance over the revenue and expense accounts: the result of the books.
Money books_result(const std::vector<AccountBalance>& accounts);
