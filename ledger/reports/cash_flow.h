#pragma once
// The cash-flow statement of a period by the indirect method: the net profit
// brought back to cash through the non-cash items and the changes in working
// capital, then the investing and the financing flows, reconciled with the
// books' cash.
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/section.h"

struct CashFlow {
  std::string from;  // as asked
  std::string to;    // as asked
  Money net_profit = 0;
  std::vector<LabeledAmount> adjustments;
  std::vector<LabeledAmount> working_capital;
  Money operating = 0;
  std::vector<LabeledAmount> investing_lines;
  Money investing = 0;
  std::vector<LabeledAmount> financing_lines;
  Money financing = 0;
  Money net_change = 0;
  Money cash_start = 0;
  Money cash_end = 0;
  Money cash_books = 0;
  Money difference = 0;  // cash_end − cash_books: 0 when the books agree
  bool operator==(const CashFlow&) const = default;
};

// Both ends are dates (the empty text is an open end) and `from` is not
// after `to`.
Result<CashFlow> cash_flow_build(Conn& c, const std::string& from, const std::string& to);
