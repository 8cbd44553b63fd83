#pragma once
// The JSON answers of the master-data commands: accounts, parties, items and
// the party balances.
#include <vector>

#include "ledger/core/json.h"
#include "ledger/master/accounts.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"
#include "ledger/reports/party_balances.h"

// [{"id", "code", "name", "type", "category", "is_cash", "active"}].
OJson accounts_to_json(const std::vector<AccountRow>& list);
// {"id", "kind", "code", "name", "phone", "address", "credit_limit"}.
OJson party_to_json(const PartyRow& p);
OJson parties_to_json(const std::vector<PartyRow>& list);
// [{"id", "code", "name", "unit", "sale_price", "reorder_milli", "on_hand_milli", "stock_value", "is_service"}].
OJson items_to_json(const std::vector<ItemRow>& list);
// [{"id", "code", "name", "balance", "credit_limit", "over_limit"}].
OJson party_balances_to_json(const std::vector<PartyBalance>& list);
