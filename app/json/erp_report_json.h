#pragma once
// The answer of the ERP preview: what the import created, posted, refused
// and skipped, in the key order the import screen reads.
#include "import/erp/erp_report.h"
#include "ledger/core/json.h"

// {"company", "start", "accounts", "customers", "suppliers", "items",
//  "opening_error" (text or null), "posted", "assets", "depreciation_docs",
//  "failed", "skipped"} in this order.
OJson erp_report_to_json(const ErpReport& r);
