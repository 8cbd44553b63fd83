#pragma once
// The answers of the Access upload and preview: the counts of what was read
// from the file, and the conversion's report, keys in their fixed order.
#include "import/access/access_data.h"
#include "import/access/conversion/access_report.h"
#include "ledger/core/json.h"

// {shop, customers, suppliers, items, sales, purchases, payments, allocations}
OJson access_summary_to_json(const AccessData& d);
OJson access_report_to_json(const AccessReport& r);
