/*
 * Checks the month arithmetic and the straight-line amounts as pure functions, without a database.
 * Months travel as indexes: a "YYYY-MM" text becomes a number, amounts are asked for by that
 * number, and the difference of two cumulative totals is a month's figure. The rounding test
 * compares the opening months with worked values, then walks the whole life to check the sum and
 * the spread.
 */
#include "ledger/assets/depreciation_amounts.h"

#include <gtest/gtest.h>

#include "ledger/assets/asset_months.h"

namespace {

FixedAsset asset(Money cost, Money salvage, std::int64_t life, std::string start) {
  FixedAsset a;
  a.cost = cost;
  a.salvage = salvage;
  a.life_months = life;
  a.start_month = std::move(start);
  return a;
}

}  // namespace

TEST(AssetMonths, IndexTextAndLastDay) {
  struct Case {
    const char* text;
    std::int64_t index;
    const char* last_day;
  } cases[] = {
      {"2025-01", 24300, "2025-01-31"}, {"2024-12", 24299, "2024-12-31"}, {"2024-02", 24289, "2024-02-29"},
      {"2023-02", 24277, "2023-02-28"}, {"2000-02", 24001, "2000-02-29"}, {"2100-02", 25201, "2100-02-28"},
      {"0000-01", 0, "0000-01-31"},     {"9999-12", 119999, "9999-12-31"}, {"10000-01", 120000, "10000-01-31"},
  };
  // The index is year × 12 + month − 1, so "2024-02" gives 24288 + 1 = 24289 and neighbouring
  // months differ by one even across a year end. The century rows separate the leap rules: 2000
  // has a 29 February, 2100 has none.
  for (const auto& k : cases) {
    EXPECT_EQ(month_index(k.text), k.index) << k.text;
    EXPECT_EQ(month_text(k.index), k.text) << k.index;
    EXPECT_EQ(month_last_date(k.index), k.last_day) << k.index;
  }
  // A date reads as its month.
  EXPECT_EQ(month_index("2025-03-31"), 24302);
  EXPECT_TRUE(is_month_last_date("2024-02-29"));
  EXPECT_FALSE(is_month_last_date("2024-02-28"));
  EXPECT_TRUE(is_month_last_date("2023-02-28"));
}

TEST(StraightLine, CumulativeRoundingSumsToTheDepreciableAmount) {
  struct Case {
    Money cost, salvage;
    std::int64_t life;
    std::vector<Money> first;  // the first months
  } cases[] = {
      {1200000, 200000, 60, {16667, 16666, 16667}},
      {1000000, 0, 36, {27778, 27778, 27777, 27778}},
      {100, 0, 3, {33, 34, 33}},
      {1, 0, 3, {0, 1, 0}},  // months of 0 are never posted
      {500000, 499999, 1, {1}},
      {1'000'000'000'000'000, 0, 1200, {833'333'333'333, 833'333'333'334}},
  };
  for (const auto& k : cases) {
    const FixedAsset a = asset(k.cost, k.salvage, k.life, "2025-01");
    const std::int64_t s = month_index("2025-01");
    // An amount is the difference of two rounded totals. For 1000000 over 36 months the totals run
    // 27778, 55556, 83333, 111111, which gives 27778, 27778, 27777, 27778.
    for (std::size_t i = 0; i < k.first.size(); ++i) EXPECT_EQ(monthly_depreciation(a, s + i), k.first[i]) << i;
    Money sum = 0, lo = INT64_MAX, hi = 0;
    for (std::int64_t m = s; m < s + k.life; ++m) {
      const Money v = monthly_depreciation(a, m);
      sum += v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(sum, k.cost - k.salvage) << k.cost;
    EXPECT_LE(hi - lo, 1) << k.cost;
    // Nothing before the start or after the life.
    EXPECT_EQ(monthly_depreciation(a, s - 1), 0);
    EXPECT_EQ(monthly_depreciation(a, s + k.life), 0);
    EXPECT_EQ(accumulated_through(a, s - 1), 0);
    EXPECT_EQ(accumulated_through(a, s + k.life - 1), k.cost - k.salvage);
    EXPECT_EQ(accumulated_through(a, s + 100000), k.cost - k.salvage);
    EXPECT_EQ(life_last_month(a), s + k.life - 1);
  }
}

TEST(StraightLine, LastMonthOfADisposal) {
  EXPECT_EQ(disposal_last_month(true, "2025-09-15"), month_index("2025-09"));
  EXPECT_EQ(disposal_last_month(false, "2025-09-15"), month_index("2025-08"));
  EXPECT_EQ(disposal_last_month(false, "2025-01-01"), month_index("2024-12"));
}

TEST(StraightLine, ExtremeMonthsStayDefined) {
  const FixedAsset a = asset(1200, 0, 12, "2025-01");
  // The month before INT64_MIN cannot be represented, so this input has to be answered before m −
  // 1 is formed.
  EXPECT_EQ(monthly_depreciation(a, INT64_MIN), 0);
  EXPECT_EQ(accumulated_through(a, INT64_MAX), 1200);
  FixedAsset huge = asset(1200, 0, INT64_MAX, "2025-01");
  // 24300 + INT64_MAX − 1 is out of range, so the last month saturates.
  EXPECT_EQ(life_last_month(huge), INT64_MAX);
}
