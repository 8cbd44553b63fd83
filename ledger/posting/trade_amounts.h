#pragma once
// The arithmetic of trade documents and stock, apart from the database: line
// amounts, the document discount spread over the lines, line VAT, and the
// moving-average cost of stock. Products are formed in 128 bits and rounded
// half away from zero; callers check the results against the ledger's bounds.
#include <cstdint>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"

// qty × price / 1000, less discount_bp of it, each step rounded.
i128 line_amount(std::int64_t qty_milli, std::int64_t price, std::int64_t discount_bp);

struct LineFigures {
  Money amount = 0;        // line amount less its share of the document discount
  Money doc_discount = 0;  // the share
  Money vat = 0;
  bool operator==(const LineFigures&) const = default;
};

// Spreads the document discount over the line amounts by largest remainder
// and puts VAT on what is left of each line. The discount must already be
// between 0 and the sum of the amounts. Refuses a VAT beyond the bounds,
// naming the line (from 1).
Result<std::vector<LineFigures>> line_figures(const std::vector<Money>& line_amounts, Money discount,
                                              std::int64_t vat_bp);

// Share of the stock value that goes with qty out of on_hand (on_hand > 0).
// Taking the whole quantity takes the whole value.
i128 average_value(Money stock_value, std::int64_t on_hand_milli, std::int64_t qty_milli);
// qty × a unit cost per whole unit.
i128 unit_cost_value(std::int64_t qty_milli, std::int64_t unit_cost);
// Value that leaves stock on a purchase return: the whole value when the
// whole quantity goes back, otherwise the line amount but never more than
// the stock holds.
Money purchase_return_value(std::int64_t on_hand_milli, Money stock_value, std::int64_t qty_milli, Money amount);
