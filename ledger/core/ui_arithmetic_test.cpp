// The interface repeats the ledger's rounding so that its forms show what
// posting will produce. Both read this one table of cases; here the ledger's
// own functions must reproduce it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ledger/core/json.h"
#include "ledger/core/money.h"

namespace {

Json load_cases() {
  std::ifstream in(std::string(VARLO_SOURCE_DIR) + "/tests/arithmetic_cases.json");
  EXPECT_TRUE(in.good()) << "tests/arithmetic_cases.json is missing";
  return Json::parse(in);
}

// The table is parsed on the first call and shared by the tests after it; callers get a reference
// to that one static object.
const Json& cases() {
  static const Json c = load_cases();
  return c;
}

std::int64_t i64(const Json& v) { return v.get<std::int64_t>(); }

TEST(UiArithmetic, RoundedDivisionMatchesTheTable) {
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(cases()["div_round"].empty());
  // Each row holds dividend, divisor and expected quotient; a failure prints the row.
  for (const auto& c : cases()["div_round"]) {
    EXPECT_EQ(div_round(i64(c[0]), i64(c[1])), i64(c[2])) << c.dump();
  }
}

TEST(UiArithmetic, LineAmountIsGrossLessRoundedDiscount) {
  ASSERT_FALSE(cases()["line_amount"].empty());
  for (const auto& c : cases()["line_amount"]) {
    // The product is widened to 128 bits before multiplying, as two 64-bit factors can overflow 64
    // bits.
    i128 gross = div_round128(static_cast<i128>(i64(c[0])) * i64(c[1]), 1000);
    // Rounding happens twice, first on the gross and then on the discount taken from that rounded
    // gross. For 1500, 200 and a discount of 1000: gross is 300, the discount 30, the amount 270.
    // Rounding once at the end could give another result.
    i128 amount = gross - div_round128(gross * i64(c[2]), 10000);
    EXPECT_EQ(static_cast<std::int64_t>(amount), i64(c[3])) << c.dump();
  }
}

TEST(UiArithmetic, BasisPointShareMatchesTheTable) {
  ASSERT_FALSE(cases()["bp_share"].empty());
  for (const auto& c : cases()["bp_share"]) {
    i128 share = div_round128(static_cast<i128>(i64(c[0])) * i64(c[1]), 10000);
    EXPECT_EQ(static_cast<std::int64_t>(share), i64(c[2])) << c.dump();
  }
}

TEST(UiArithmetic, ScaledQuotientOfNonNegativeValuesMatchesTheTable) {
  ASSERT_FALSE(cases()["mul_div_round"].empty());
  for (const auto& c : cases()["mul_div_round"]) {
    std::int64_t d = i64(c[2]);
    // A zero divisor is defined here as giving 0, so the division is not called for it.
    std::int64_t got = d == 0 ? 0 : static_cast<std::int64_t>(div_round128(static_cast<i128>(i64(c[0])) * i64(c[1]), d));
    EXPECT_EQ(got, i64(c[3])) << c.dump();
  }
}

TEST(UiArithmetic, SplitByWeightsMatchesTheLedgersSplit) {
  ASSERT_FALSE(cases()["split"].empty());
  for (const auto& c : cases()["split"]) {
    auto weights = c["weights"].get<std::vector<std::int64_t>>();
    auto shares = split_proportional(i64(c["total"]), weights);
    EXPECT_EQ(shares, c["shares"].get<std::vector<std::int64_t>>()) << c.dump();
  }
}

}  // namespace
