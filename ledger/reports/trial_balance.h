#pragma once
// The trial balance of a period: every account, active or not, with its
// opening balance, its period debits and credits and its closing balance.
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct TrialBalanceRow {
  std::string code;
  std::string name;
  std::string type;
  Money opening_debit = 0;   // the opening balance when positive
  Money opening_credit = 0;  // minus the opening balance when negative
  Money debit = 0;
  Money credit = 0;
  Money balance = 0;  // opening + debit - credit
  bool operator==(const TrialBalanceRow&) const = default;
};

// By account code (text order). An absent or empty end is open. The lines of
// the opening-balances document count as opening balance whatever their
// date, unless dated after `to`.
Result<std::vector<TrialBalanceRow>> trial_balance_rows(Conn& c, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to);
