#pragma once
// The chart of accounts, the customers and suppliers and the items through
// commands, with the balances of the parties.
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/master/accounts.h"

// Every account, active or not, by code (codes sort as text).
Result<std::vector<AccountRow>> account_rows(Conn& c);

Reply cmd_accounts(const Call& call);
Reply cmd_account_create(const Call& call);
Reply cmd_parties_search(const Call& call);
Reply cmd_party_get(const Call& call);
// Creating asks for the permission of the `kind` given; updating, for the
// permission of the kind stored for the party, whatever `kind` says.
Reply cmd_party_save(const Call& call);
Reply cmd_party_balances(const Call& call);
Reply cmd_items(const Call& call);
Reply cmd_items_search(const Call& call);
Reply cmd_item_save(const Call& call);
