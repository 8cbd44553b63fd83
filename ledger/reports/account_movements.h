#pragma once
// Every account's balance brought into a period and its debits and credits
// within it, the one grouped read behind the trial balance, the cash flow,
// the changes in equity and the notes; with the small lookups those
// statements share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct AccountMovement {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string type;
  std::string category;
  bool is_cash = false;
  // Lines dated before `from`, or of the opening-balances document, and dated
  // on or before `to`.
  Money before = 0;
  // The other lines dated on or before `to`.
  Money debit = 0;
  Money credit = 0;
  Money closing() const { return before + debit - credit; }
  Money movement() const { return debit - credit; }
  bool operator==(const AccountMovement&) const = default;
};

// Every account, by code (text order). `from` and `to` are bound as given.
Result<std::vector<AccountMovement>> account_movements(Conn& c, std::string_view from, std::string_view to);

// Both ends are dates (the empty text is an open end) and `from` is not after
// `to`. Gives the ends as the queries bind them.
Result<std::pair<std::string, std::string>> period_check(std::string_view from, std::string_view to);

// The account that the key names, or none when that lookup fails in any way:
// the special treatment the key selects is then simply not applied.
std::optional<std::int64_t> account_id_opt(Conn& c, std::string_view key);
std::optional<std::string> account_category_opt(Conn& c, std::string_view key);

bool is_income_type(std::string_view type);
