#pragma once
// The balance of every customer or every supplier from the journal lines that
// carry the party, signed so that what is owed (by a customer to us, by us to
// a supplier) is positive, with the credit-limit state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"
#include "ledger/master/parties.h"
#include "ledger/reports/section.h"

struct PartyBalance {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  Money balance = 0;
  Money credit_limit = 0;   // 0 = no limit
  bool over_limit = false;  // a limit is set and the balance is above it
  bool operator==(const PartyBalance&) const = default;
};

// Every party of the kind, active or not, by code (text order); every line of
// the party counts, whatever its account and date.
Result<std::vector<PartyBalance>> party_balances_rows(Conn& c, PartyKind kind);

// Name and sign × (debit − credit) of each party of the kind with a line in an
// entry dated on or before `as_of`, in party-id order.
Result<std::vector<LabeledAmount>> party_balances_as_of(Conn& c, std::string_view as_of, PartyKind kind, int sign);
