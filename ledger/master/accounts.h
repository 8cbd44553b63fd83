#pragma once
// The chart of accounts: the five account types and the creation of an
// account. Accounts are never changed or deleted once created.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

enum class AccountType { Asset, Liability, Equity, Revenue, Expense };

// "asset", "liability", "equity", "revenue", "expense".
std::string_view account_type_text(AccountType t);
// Exact, case-sensitive match of one of the five texts.
std::optional<AccountType> account_type_from_text(std::string_view text);

struct NewAccount {
  std::string code;
  std::string name;
  std::string type;  // one of the AccountType texts, exactly
  std::string category;
  bool is_cash = false;  // cash or bank; only for assets
};

struct AccountRow {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string type;
  std::string category;
  bool is_cash = false;
  bool active = true;
};

// Creates the account and returns its id; no audit row.
Result<std::int64_t> account_insert(Conn& c, const NewAccount& a);
