/*
 * Works in integers throughout, with no floating point, no database access and no state between
 * calls. Line amounts feed line_figures together with the document discount, while the stock
 * functions stand apart and give the cost side of a posting.
 */
#include "ledger/posting/trade_amounts.h"

#include <algorithm>

i128 line_amount(std::int64_t qty_milli, std::int64_t price, std::int64_t discount_bp) {
  i128 gross = div_round128(static_cast<i128>(qty_milli) * price, 1000);
  i128 discount = div_round128(gross * discount_bp, 10000);
  return gross - discount;
}

Result<std::vector<LineFigures>> line_figures(const std::vector<Money>& line_amounts, Money discount,
                                              std::int64_t vat_bp) {
  std::vector<Money> shares = split_proportional(discount, line_amounts);
  std::vector<LineFigures> out;
  out.reserve(line_amounts.size());
  for (std::size_t i = 0; i < line_amounts.size(); ++i) {
    Money amount = line_amounts[i] - shares[i];
    i128 vat = div_round128(static_cast<i128>(amount) * vat_bp, 10000);
    // The bound is checked on the 128-bit value, before the cast below narrows it to Money. The
    // index is raised by one so that the message counts lines from 1.
    auto ok = line_bound_check(i + 1, vat);
    if (!ok) return std::unexpected(ok.error());
    out.push_back({amount, shares[i], static_cast<Money>(vat)});
  }
  return out;
}

i128 average_value(Money stock_value, std::int64_t on_hand_milli, std::int64_t qty_milli) {
  // Returning the stored value avoids any rounding here, so emptying the stock leaves no stray
  // hundredth behind.
  if (qty_milli == on_hand_milli) return stock_value;
  return div_round128(static_cast<i128>(stock_value) * qty_milli, on_hand_milli);
}

i128 unit_cost_value(std::int64_t qty_milli, std::int64_t unit_cost) {
  return div_round128(static_cast<i128>(qty_milli) * unit_cost, 1000);
}

Money purchase_return_value(std::int64_t on_hand_milli, Money stock_value, std::int64_t qty_milli, Money amount) {
  if (qty_milli == on_hand_milli) return stock_value;
  return std::min(stock_value, amount);
}
