#include "ledger/posting/trade_amounts.h"

#include <gtest/gtest.h>

TEST(LineAmount, RoundsGrossThenDiscount) {
  struct Case {
    std::int64_t qty, price, bp;
    i128 want;
  } cases[] = {
      {1500, 999, 1000, 1349},  // gross 1498.5 -> 1499, discount 149.9 -> 150
      {1000, 2500, 0, 2500},
      {1, 1, 0, 0},            // 0.001 of a hundredth
      {500, 1, 0, 1},          // exactly half rounds up
      {3000, 1000, 10000, 0},  // full discount
      {2000, 333, 5000, 333},  // gross 666, half of it 333
      {1000, 0, 2500, 0},
      // Bounds-sized inputs stay exact in 128 bits.
      {1'000'000'000'000'000, 1'000'000'000'000'000, 0, static_cast<i128>(1'000'000'000'000'000) * 1'000'000'000'000},
  };
  for (const auto& c : cases) EXPECT_TRUE(line_amount(c.qty, c.price, c.bp) == c.want) << c.qty << " x " << c.price;
}

TEST(LineFigures, DocumentDiscountSpreadWithLineVat) {
  using V = std::vector<LineFigures>;
  struct Case {
    std::vector<Money> amounts;
    Money discount;
    std::int64_t vat_bp;
    V want;
  } cases[] = {
      // 3000 and 1000 less 1000: shares 750 and 250; VAT 315 and 105.
      {{3000, 1000}, 1000, 1400, {{2250, 750, 315}, {750, 250, 105}}},
      // Equal remainders: the larger line takes the extra hundredth.
      {{100, 200}, 1, 1400, {{100, 0, 14}, {199, 1, 28}}},
      // A discount equal to the lines leaves nothing and no VAT.
      {{3000, 1000}, 4000, 1400, {{0, 3000, 0}, {0, 1000, 0}}},
      // A zero line takes no share.
      {{0, 700, 300}, 10, 1400, {{0, 0, 0}, {693, 7, 97}, {297, 3, 42}}},
      // VAT rounds half away from zero: 25 × 14 % = 3.5.
      {{25}, 0, 1400, {{25, 0, 4}}},
      {{1000}, 0, 0, {{1000, 0, 0}}},
  };
  for (const auto& c : cases) {
    auto got = line_figures(c.amounts, c.discount, c.vat_bp);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
    Money shares = 0;
    for (const auto& f : *got) shares += f.doc_discount;
    EXPECT_EQ(shares, c.discount);
  }
}

TEST(LineFigures, VatBeyondBoundsNamesTheLine) {
  auto got = line_figures({100, 900'000'000'000'000}, 0, 20000);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().payload, "السطر 2: الرقم ده أكبر من المسموح بيه");
}

TEST(AverageValue, SuccessiveSalesEmptyTheStockExactly) {
  // 3 units worth 10.00 sold one at a time: 3.33, then 3.34 (6.67 / 2 =
  // 3.335), then the last unit takes what is left, leaving 0 and 0.
  std::int64_t on_hand = 3000;
  Money value = 1000;
  const Money want[] = {333, 334, 333};
  const Money left[] = {667, 333, 0};
  for (int i = 0; i < 3; ++i) {
    i128 cost = average_value(value, on_hand, 1000);
    EXPECT_TRUE(cost == want[i]) << "sale " << i + 1;
    on_hand -= 1000;
    value -= static_cast<Money>(cost);
    EXPECT_EQ(value, left[i]) << "sale " << i + 1;
  }
  EXPECT_EQ(on_hand, 0);
}

TEST(AverageValue, Cases) {
  struct Case {
    Money value;
    std::int64_t on_hand, qty;
    i128 want;
  } cases[] = {
      {5000, 10000, 2000, 1000},  // shortage of 2 out of 10 worth 50.00
      {1001, 3000, 3000, 1001},   // everything
      {1000, 3000, 1500, 500},   {100, 3000, 1000, 33},
      {200, 3000, 1000, 67},     {5000, 10000, 20000, 10000},  // a surplus beyond what is held values at the average
      {0, 5000, 1000, 0},
  };
  for (const auto& c : cases) EXPECT_TRUE(average_value(c.value, c.on_hand, c.qty) == c.want) << c.value;
}

TEST(UnitCostValue, Rounds) {
  EXPECT_TRUE(unit_cost_value(1000, 2500) == 2500);
  EXPECT_TRUE(unit_cost_value(1500, 333) == 500);  // 499.5
  EXPECT_TRUE(unit_cost_value(1, 1) == 0);
}

TEST(PurchaseReturnValue, Cases) {
  struct Case {
    std::int64_t on_hand;
    Money value;
    std::int64_t qty;
    Money amount, want;
  } cases[] = {
      {5000, 4000, 5000, 9000, 4000},  // the whole quantity takes the whole value
      {5000, 4000, 2000, 1500, 1500},  // the line amount
      {5000, 1000, 2000, 1500, 1000},  // never more than the stock holds
      {5000, 0, 1000, 700, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(purchase_return_value(c.on_hand, c.value, c.qty, c.amount), c.want);
}
