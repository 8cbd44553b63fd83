#pragma once
// The shop's details, customers, suppliers and items as the Access file has
// them, created in the scratch books with names made unique where the old
// program allowed repeats.
#include <cstdint>
#include <set>
#include <string>

#include "import/access/conversion/access_work.h"
#include "ledger/core/error.h"
#include "ledger/master/parties.h"

// The company's name, phone and address, where the books have none yet.
Status access_company(AccessWork& w);
// Customers, then suppliers; a party that cannot be created ends the import.
Status access_parties(AccessWork& w);
// Items and services; then the cost-of-sales account the purchase lines use.
Status access_items(AccessWork& w);
// The one "عميل غير محدد (من Access)" or "مورد غير محدد (من Access)",
// created on first use.
Result<std::int64_t> placeholder_party(AccessWork& w, PartyKind kind);

// `name`, else "name (2)", "name (3)"... whichever is not in `used` yet; the
// result is added to `used`.
std::string unique_name(std::set<std::string>& used, const std::string& name);
