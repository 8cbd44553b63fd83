#pragma once
// Posting of the monthly depreciation: one journal document per month, dated
// the month's last day, debiting `acc.dep_expense` and crediting
// `acc.accum_dep` with each asset's amount for that month.
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// Posts every month through `through` ("YYYY-MM") that has depreciation due
// and not yet posted, in one transaction: all months or none. A month whose
// last day lies in the locked period cannot carry a document of its own; its
// amounts go into the document of the first month after the lock date (their
// rows keep their own month). Returns the documents in month order; empty
// when nothing was due.
Result<std::vector<PostedDoc>> depreciation_post_through(Conn& c, std::string_view through);
