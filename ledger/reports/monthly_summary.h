#pragma once
// A year month by month: the income statement's figures, the purchases, the
// cash collected from customers and the cash paid to suppliers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"
#include "ledger/master/parties.h"

struct MonthlySummaryRow {
  std::string month;  // "YYYY-MM"
  Money sales = 0;
  Money cost_of_sales = 0;
  Money gross_profit = 0;
  Money expenses = 0;
  Money other_revenue = 0;
  Money net_profit = 0;
  Money purchases = 0;    // net of returns, before VAT
  Money collections = 0;  // net cash received from customers
  Money payments = 0;     // net cash paid to suppliers
  bool operator==(const MonthlySummaryRow&) const = default;
};

// Net cash into the cash accounts from dated-in-period documents of the
// parties of a kind (a reversal counted as the document it voids); for
// customers also the cash sales and returns without a party.
Result<Money> party_cash_movement(Conn& c, PartyKind kind, std::string_view from, std::string_view to);

// The year must lie in 2000..2100.
Result<std::vector<MonthlySummaryRow>> monthly_summary_build(Conn& c, std::uint32_t year);
