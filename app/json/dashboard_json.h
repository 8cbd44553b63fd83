#pragma once
// The dashboard's answer, keys in the order the start screen reads them.
#include "ledger/core/json.h"
#include "ledger/reports/dashboard.h"

// {"to", "net_sales", "gross_profit", "net_profit", "prev", "cash",
// "receivables", "payables", "inventory", "months", "costs", "top_customers",
// "top_items", "reorder", "over_limit", "unallocated_count",
// "unallocated_total", "recent", "payroll"}; every list in the builder's
// order, empty ones as [].
OJson dashboard_to_json(const DashboardData& d);
