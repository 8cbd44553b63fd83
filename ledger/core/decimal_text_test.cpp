/*
 * Runs the decimal formatters over tables of integers and compares the exact text, since messages
 * carry these strings as they are.
 */
#include "ledger/core/decimal_text.h"

#include <gtest/gtest.h>

#include <limits>

// The fraction is padded before its trailing zeros go: 10 at 3 places becomes 010, then 01, giving
// 0.01.
TEST(DecimalText, ShortestForms) {
  struct Case {
    i128 v;
    int places;
    const char* want;
  } cases[] = {
      {123450, 2, "1234.5"}, {10000, 2, "100"},  {12345, 2, "123.45"}, {150000, 2, "1500"},
      {0, 2, "0"},           {-50, 2, "-0.5"},   {5, 2, "0.05"},       {2500, 3, "2.5"},
      {1, 3, "0.001"},       {-1500, 3, "-1.5"}, {1000, 3, "1"},       {10, 3, "0.01"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortest_decimal(c.v, c.places), c.want) << c.want;
  EXPECT_EQ(amount_short_text(123450), "1234.5");
  EXPECT_EQ(qty_short_text(2500), "2.5");
}

// For -50 the whole part is 0 and carries no sign, so the minus has to be added separately. The
// smallest 64-bit value can be negated only after widening to i128.
TEST(DecimalText, PlainAmountKeepsSignBelowOneUnit) {
  struct Case {
    std::int64_t v;
    const char* want;
  } cases[] = {
      {123456, "1234.56"},
      {5, "0.05"},
      {0, "0.00"},
      {100, "1.00"},
      {-50, "-0.50"},
      {-1, "-0.01"},
      {-99, "-0.99"},
      {-150, "-1.50"},
      {1000000000, "10000000.00"},
      {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_amount_text(c.v), c.want) << c.v;
}
