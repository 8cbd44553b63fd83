#include "ledger/payroll/income_tax.h"

#include <gtest/gtest.h>

#include <limits>

#include "ledger/payroll/payroll_settings.h"

namespace {
std::string str128(i128 v) { return integer_format128(v); }
}  // namespace

TEST(AnnualTaxSum, DefaultBracketsAndPhaseOuts) {
  const auto d = payroll_settings_default();
  struct Case {
    Money income;
    i128 want;
  } cases[] = {
      {0, 0},
      {-100, 0},
      {4000000, 0},                      // inside the zero bracket
      {4000001, 1000},                   // one hundredth into the 10 % bracket
      {10000000, 9750000000},            // 0 + 10 % of 15,000 + 15 % of 15,000 + 20 % of 30,000
      {60000000, 124750000000},          // exactly at the first threshold: no rule
      {60000001, 128750002500},          // one hundredth more: taxed from bracket 1, from zero
      {65000000, 141250000000},
      {70000000, 153750000000},          // at the second threshold: still from bracket 1
      {70000001, 156500002500},          // from bracket 2
      {120000000, 290000000000},         // at the last threshold: from bracket 4
      {120000001, 300000002750},         // from bracket 5: 25 % to 1,200,000, then 27.5 %
      {130000000, 327500000000},
      {std::numeric_limits<Money>::max(),
       static_cast<i128>(120000000) * 2500 + (static_cast<i128>(std::numeric_limits<Money>::max()) - 120000000) * 2750},
  };
  for (const auto& c : cases) EXPECT_EQ(str128(annual_tax_sum(d, c.income)), str128(c.want)) << c.income;
}

TEST(AnnualTaxSum, RuleOrderDoesNotMatterAndGreatestStartWins) {
  auto s = payroll_settings_default();
  s.phase_out = {{90000000, 4}, {60000000, 1}};
  // From bracket 4: 22.5 % of 400,000 and 25 % of the remaining 550,000.
  EXPECT_EQ(str128(annual_tax_sum(s, 95000000)), str128(227500000000));
  std::swap(s.phase_out[0], s.phase_out[1]);
  EXPECT_EQ(str128(annual_tax_sum(s, 95000000)), str128(227500000000));
  // Between the two thresholds only the lower rule applies.
  EXPECT_EQ(str128(annual_tax_sum(s, 85000000)), str128(191250000000));
}

TEST(AnnualTaxSum, StartBeyondTheBracketsOrNoBracketsGivesZero) {
  auto s = payroll_settings_default();
  s.phase_out = {{100, 7}};  // only a hand-written text can hold this
  EXPECT_EQ(str128(annual_tax_sum(s, 1000)), "0");
  EXPECT_EQ(str128(annual_tax_sum(s, 100)), str128(0));  // rule not triggered, bracket 0 is at 0 %
  s.brackets.clear();
  s.phase_out.clear();
  EXPECT_EQ(str128(annual_tax_sum(s, 1000)), "0");
}

TEST(AnnualTaxSum, SingleUnboundedBracket) {
  PayrollSettings s;
  s.brackets = {{std::nullopt, 1000}};
  EXPECT_EQ(str128(annual_tax_sum(s, 12345)), str128(12345 * 1000));
}

TEST(InsuredWageClamp, AcrossTheYearsOfTheDefaultLimits) {
  const auto limits = payroll_settings_default().limits;
  struct Case {
    Money wage;
    std::int32_t year;
    Money want;
  } cases[] = {
      {150000, 2025, 270000},    // before every row: the earliest row serves
      {150000, 2026, 270000},
      {150000, 2027, 320000},
      {1000000, 2026, 1000000},  // inside the limits
      {2500000, 2026, 1670000},
      {2500000, 2027, 1930000},
      {2500000, 2030, 1930000},  // after every row: the latest row serves
      {270000, 2026, 270000},    // at the bounds
      {1670000, 2026, 1670000},
      {0, 2026, 0},              // no wage: no insurance, whatever the minimum
      {-5, 2026, 0},
      {1, 2026, 270000},
      {150000, std::numeric_limits<std::int32_t>::min(), 270000},
      {2500000, std::numeric_limits<std::int32_t>::max(), 1930000},
  };
  for (const auto& c : cases) EXPECT_EQ(insured_wage_clamp(limits, c.wage, c.year), c.want) << c.wage << " " << c.year;
}

TEST(InsuredWageClamp, RowChoiceAmongRepeatsAndUnsortedRows) {
  std::vector<InsuranceLimits> limits = {{2027, 700, 800}, {2024, 100, 200}, {2024, 300, 400}, {2020, 10, 20}, {2020, 30, 40}};
  EXPECT_EQ(insured_wage_clamp(limits, 1, 2024), 300);   // of two 2024 rows the last listed
  EXPECT_EQ(insured_wage_clamp(limits, 1, 2026), 300);
  EXPECT_EQ(insured_wage_clamp(limits, 1, 2027), 700);
  EXPECT_EQ(insured_wage_clamp(limits, 1, 2021), 30);
  EXPECT_EQ(insured_wage_clamp(limits, 1, 2019), 10);    // earliest year, first of its rows
  EXPECT_EQ(insured_wage_clamp({}, 123456, 2026), 123456);
  EXPECT_EQ(insured_wage_clamp({}, 0, 2026), 0);
}

TEST(InsuredWageClamp, MinAboveMaxStaysDefined) {
  std::vector<InsuranceLimits> limits = {{2026, 500, 100}};
  EXPECT_EQ(insured_wage_clamp(limits, 50, 2026), 500);
  EXPECT_EQ(insured_wage_clamp(limits, 300, 2026), 500);
  EXPECT_EQ(insured_wage_clamp(limits, 900, 2026), 100);
}
