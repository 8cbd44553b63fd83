#pragma once
// The income statement of a period: net sales, cost of sales, the expenses
// and the other revenue by category, and the profits between them.
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/section.h"

struct IncomeStatement {
  Section sales;          // "صافي المبيعات"
  Section cost_of_sales;  // "تكلفة المبيعات"
  Money gross_profit = 0;
  std::vector<Section> expenses;
  Money total_expenses = 0;
  Money operating_profit = 0;
  std::vector<Section> other_revenue;
  Money net_profit = 0;
  bool operator==(const IncomeStatement&) const = default;
};

// An absent or empty end is open. The opening balances never count. Fails
// when the net profit disagrees with the result of the books.
Result<IncomeStatement> income_statement_build(Conn& c, const std::optional<std::string>& from,
                                               const std::optional<std::string>& to);
