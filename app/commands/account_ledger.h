#pragma once
// The general-ledger statement of one account over a period, and its command.
#include <cstdint>
#include <optional>
#include <string>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/ledger_statement.h"

// Balances are shown on the account's natural side: debit − credit for
// assets and expenses, credit − debit for the other types. An absent or
// empty end is open; a given one must be a date. The opening-balances
// document counts only in the opening, unless dated after `to`.
Result<LedgerStatement> account_ledger_build(Conn& c, std::int64_t account_id, const std::optional<std::string>& from,
                                             const std::optional<std::string>& to);

// account_ledger {id, from, to}.
Reply cmd_account_ledger(const Call& call);
