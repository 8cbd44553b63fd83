#pragma once
// The stock movement report of a period: every stock item with what it
// brought in, what came in and went out, and what it closed with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct StockReportRow {
  std::int64_t item_id = 0;
  std::string code;
  std::string name;
  std::string unit;
  std::int64_t opening_qty = 0;
  Money opening_value = 0;
  std::int64_t in_qty = 0;
  Money in_value = 0;
  std::int64_t out_qty = 0;  // positive
  Money out_value = 0;       // positive
  std::int64_t closing_qty = 0;
  Money closing_value = 0;
  std::int64_t reorder_milli = 0;
  bool needs_reorder = false;  // a reorder level is set and closing_qty is at or below it
  bool operator==(const StockReportRow&) const = default;
};

// Stock items only, by code (text order). An absent or empty end is open. A
// move is in or out by the sign of its quantity; the opening-balances
// document's moves count as brought in, unless dated after `to`.
Result<std::vector<StockReportRow>> stock_report_build(Conn& c, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to);
