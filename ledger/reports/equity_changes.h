#pragma once
// The statement of changes in equity of a period: capital, retained earnings,
// partners' current accounts, other equity and the period's profit, from the
// opening balance through the increases and decreases to the closing
// balance, reconciled with the balance sheet.
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct EquityRow {
  std::string label;
  std::vector<Money> values;  // one per column, then the row's total
  bool operator==(const EquityRow&) const = default;
};

struct EquityChanges {
  std::string from;  // as asked
  std::string to;    // as asked
  std::vector<std::string> columns;  // 5 headings
  std::vector<EquityRow> rows;       // opening, profit, increases, decreases, closing
  Money balance_sheet_total = 0;     // total equity of the balance sheet as of `to`
  Money difference = 0;              // closing total − balance_sheet_total
  bool operator==(const EquityChanges&) const = default;
};

// Both ends are dates (the empty text is an open end) and `from` is not
// after `to`.
Result<EquityChanges> equity_changes_build(Conn& c, const std::string& from, const std::string& to);
