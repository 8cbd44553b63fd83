/*
 * Checks payroll_lines_compute and month_year against books built afresh in each test through
 * PayrollBooks, with amounts as whole numbers in the ledger's smallest unit. A test creates
 * employees, starts from pay(id), edits the PayInput and compares fields of the returned line with
 * figures worked out by hand. The line reads its rates, limits and employee from the database, so
 * most expected figures hold only for the default settings. Refusals are compared by their exact
 * text, which also pins the order in which month, employee and amounts are checked.
 */
#include "ledger/payroll/payroll_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/payroll/payroll_books_test.h"
#include "ledger/payroll/payroll_settings.h"

namespace {

// The first row of members is what the test feeds in, the second what the computation must give.
// The rows below are positional, so a member added or moved here shifts their figures.
struct Worked {
  Money basic, allowances, insured, advance, other;
  Money gross, insured_wage, employee_ins, employer_ins, martyrs, tax, net;
};

TEST(PayrollLinesCompute, TheWorkedLinesOfTheDefaultSettings) {
  // First row: insurance is 1000000 x 11% = 110000, leaving 890000 x 12 - 2000000 = 8680000
  // taxable a year. The first 4000000 bears no tax, then 1500000 x 10% + 1500000 x 15% + 1680000 x
  // 20% = 711000, and a twelfth of that is 59250. The net is 1000000 - 110000 - 500 - 59250 =
  // 830250; the employer's 187500 is left out of it.
  const Worked cases[] = {
      {800000, 200000, 1000000, 0, 0, 1000000, 1000000, 110000, 187500, 500, 59250, 830250},
      // below the year's minimum insured wage: raised to it
      {250000, 0, 100000, 0, 0, 250000, 270000, 29700, 50625, 125, 0, 220175},
      // above the maximum: held at it; the tax runs over five brackets
      {2000000, 500000, 2500000, 100000, 5000, 2500000, 1670000, 183700, 313125, 1250, 356584, 1853466},
  };
  for (const auto& w : cases) {
    PayrollBooks b;
    const auto id = b.employee("سامي", w.basic, w.allowances, w.insured);
    PayInput in = pay(id);
    // The third row deducts 100000 though no advance was recorded here: computing takes the figure
    // as typed, and only the posting compares it with the balance.
    in.advance = w.advance;
    in.other = w.other;
    auto l = payroll_lines_compute(b.c, "2026-05", in);
    ASSERT_TRUE(l) << text_of(l);
    EXPECT_EQ(l->gross, w.gross);
    EXPECT_EQ(l->insured_wage, w.insured_wage);
    EXPECT_EQ(l->employee_ins, w.employee_ins);
    EXPECT_EQ(l->employer_ins, w.employer_ins);
    EXPECT_EQ(l->martyrs, w.martyrs);
    EXPECT_EQ(l->tax, w.tax) << w.basic;
    EXPECT_EQ(l->net, w.net);
    EXPECT_EQ(l->advance, w.advance);
    EXPECT_EQ(l->other, w.other);
  }
}

TEST(PayrollLinesCompute, CopiesTheEmployeeAndTheMonth) {
  PayrollBooks b;
  NewEmployee e;
  e.name = "منى";
  e.job = "محاسبة";
  e.basic = 500000;
  e.allowances = 70000;
  const auto id = *employee_create(b.c, e);
  auto l = payroll_lines_compute(b.c, "2026-02", pay(id));
  ASSERT_TRUE(l) << text_of(l);
  PayrollLine want;
  want.employee_id = id;
  want.code = "E001";
  want.name = "منى";
  want.job = "محاسبة";
  want.month = "2026-02";
  want.basic = 500000;
  want.allowances = 70000;
  want.gross = 570000;
  want.martyrs = 285;  // not insured: no insurance, 570000 x 5 bp
  // (570000 x 12 - 2000000) = 4840000: 840000 in the 10% bracket = 84000 a year
  want.tax = 7000;
  want.net = 570000 - 285 - 7000;
  // Comparing whole lines also pins the members left at their defaults: insured_wage stays 0
  // instead of being raised to the minimum, and doc_id stays unset.
  EXPECT_EQ(*l, want);
}

TEST(PayrollLinesCompute, TheInsuredWageFollowsTheLimitsOfTheMonthsYear) {
  PayrollBooks b;
  const auto high = b.employee("عالي", 3000000, 0, 3000000);
  const auto low = b.employee("واطي", 100000, 0, 100000);
  const auto none = b.employee("مش مؤمن", 100000, 0, 0);
  struct Case {
    const char* month;
    std::int64_t employee;
    Money insured;
  };
  // The same stored wage gives different results by year: 3000000 is held at 1670000 in 2026 but
  // at 1930000 in 2027, and 2031 still uses the 2027 figure. 100000 is raised to 270000 or 320000,
  // while a wage of 0 is not raised at all.
  for (const Case& k : {Case{"2025-12", high, 1670000}, Case{"2026-01", high, 1670000},
                        Case{"2027-01", high, 1930000}, Case{"2031-06", high, 1930000},
                        Case{"2025-01", low, 270000}, Case{"2027-03", low, 320000},
                        Case{"2027-03", none, 0}}) {
    auto l = payroll_lines_compute(b.c, k.month, pay(k.employee));
    ASSERT_TRUE(l) << text_of(l);
    EXPECT_EQ(l->insured_wage, k.insured) << k.month;
    // The share is taken from the clamped wage, not the stored one: 270000 gives 29700 where
    // 100000 would give 11000.
    EXPECT_EQ(l->employee_ins, div_round(k.insured * 1100, 10000)) << k.month;
  }
}

TEST(PayrollLinesCompute, TheMartyrsStampRoundsHalfAwayFromZero) {
  PayrollBooks b;
  const auto a = b.employee("أ", 1001000);
  const auto z = b.employee("ب", 1000900);
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-01", pay(a))->martyrs, 501);  // 500.5
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-01", pay(z))->martyrs, 500);  // 500.45
}

TEST(PayrollLinesCompute, TypedAmountsAreUsedAsGivenAndNoneMeansComputed) {
  PayrollBooks b;
  const auto id = b.employee("سامي", 800000, 200000, 1000000);
  PayInput in = pay(id);
  in.basic = 900000;
  in.extra = 50000;
  // A typed 0 is a present value, so it replaces the computed tax; leaving the optional empty is
  // what asks for the computation.
  in.tax = 0;
  in.martyrs = 0;
  in.employer_ins = 1;
  auto l = payroll_lines_compute(b.c, "2026-05", in);
  ASSERT_TRUE(l) << text_of(l);
  EXPECT_EQ(l->basic, 900000);
  EXPECT_EQ(l->gross, 1150000);
  EXPECT_EQ(l->tax, 0);
  EXPECT_EQ(l->martyrs, 0);
  EXPECT_EQ(l->employer_ins, 1);
  EXPECT_EQ(l->employee_ins, 110000);
  // Only the employee's share comes off, 1040000 remaining; the typed employer share of 1 does not
  // touch the net.
  EXPECT_EQ(l->net, 1150000 - 110000);

  // A typed employee share counts in the taxable income too.
  in = pay(id);
  // With no insurance taken off first, the taxable income grows from 8680000 to 10000000 and the
  // monthly tax from 59250 to 81250.
  in.employee_ins = 0;
  l = payroll_lines_compute(b.c, "2026-05", in);
  ASSERT_TRUE(l);
  // (1000000 x 12 - 2000000) = 10000000: 1500000 x 10%, 1500000 x 15%, 3000000 x 20%
  EXPECT_EQ(l->tax, (1500000LL * 1000 + 1500000LL * 1500 + 3000000LL * 2000 + 60000) / 120000);
}

TEST(PayrollLinesCompute, TheAdvanceBalanceCountsAdvancesUpToTheMonthsEnd) {
  PayrollBooks b;
  const auto id = b.employee("سامي", 500000);
  // One advance falls on the last day of March and the other on the day after, so the two dates
  // sit on either side of the month-end cut.
  b.cash_tx(EmployeeTxKind::Advance, id, 40000, "2026-03-31");
  b.cash_tx(EmployeeTxKind::Advance, id, 10000, "2026-04-01");
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-02", pay(id))->advance_balance, 0);
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-03", pay(id))->advance_balance, 40000);
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-04", pay(id))->advance_balance, 50000);
  // Computing is not posting: a deduction above the balance and a negative
  // net come out as they are.
  PayInput in = pay(id);
  // 600000 is above both the 40000 outstanding at the end of March and the basic of 500000, so one
  // line shows both cases.
  in.advance = 600000;
  auto l = payroll_lines_compute(b.c, "2026-03", in);
  ASSERT_TRUE(l) << text_of(l);
  EXPECT_LT(l->net, 0);
}

TEST(PayrollLinesCompute, Refusals) {
  PayrollBooks b;
  const auto id = b.employee("سامي", 500000);
  const std::string negative = "سامي: المبالغ مابتبقاش سالبة";
  const std::string too_big = "الرقم ده أكبر من المسموح بيه";
  struct Case {
    std::string month;
    std::function<void(PayInput&)> edit;
    std::string text;
  };
  // Each edit starts from a valid line of an existing employee. In the last two rows every typed
  // amount is within bounds and a formed value is not: kMaxMagnitude + 1 as the gross, then a net
  // below minus twice kMaxMagnitude.
  const Case cases[] = {
      {"2026-13", [](PayInput&) {}, "التاريخ \"2026-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"2026-1", [](PayInput&) {}, "التاريخ \"2026-1-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"2026-01-01", [](PayInput&) {}, "التاريخ \"2026-01-01-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"2026-01", [](PayInput& in) { in.employee_id = 999; }, "الموظف مش موجود"},
      {"2026-01", [](PayInput& in) { in.extra = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.advance = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.other = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.basic = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.tax = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.employee_ins = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.employer_ins = -1; }, negative},
      {"2026-01", [](PayInput& in) { in.martyrs = -1; }, negative},
      // The month is checked before the employee, the employee before the amounts.
      {"2026-00", [](PayInput& in) { in.employee_id = 999; }, "التاريخ \"2026-00-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"2026-01", [](PayInput& in) { in.employee_id = 999; in.extra = -1; }, "الموظف مش موجود"},
      // Bounds: a given amount, and every value the line forms.
      {"2026-01", [](PayInput& in) { in.extra = kMaxMagnitude + 1; }, too_big},
      {"2026-01", [](PayInput& in) { in.tax = INT64_MAX; }, too_big},
      {"2026-01", [](PayInput& in) { in.employee_ins = INT64_MAX; }, too_big},
      {"2026-01", [](PayInput& in) { in.basic = kMaxMagnitude; in.extra = 1; }, too_big},
      {"2026-01", [](PayInput& in) { in.basic = 0; in.tax = kMaxMagnitude; in.other = kMaxMagnitude; }, too_big},
  };
  for (const auto& k : cases) {
    // A fresh input for each case, so that no edit carries over to the next.
    PayInput in = pay(id);
    k.edit(in);
    auto l = payroll_lines_compute(b.c, k.month, in);
    ASSERT_FALSE(l) << k.text;
    EXPECT_EQ(error_text(l.error()), k.text);
  }
  // The largest line the bounds allow is computed exactly.
  PayInput in = pay(id);
  in.basic = kMaxMagnitude - 500000;
  // Typing the tax keeps the bracket calculation out, so this case is about the gross, the stamp
  // and the net alone.
  in.tax = 0;
  auto l = payroll_lines_compute(b.c, "2026-01", in);
  ASSERT_TRUE(l) << text_of(l);
  EXPECT_EQ(l->gross, kMaxMagnitude - 500000);
  EXPECT_EQ(l->martyrs, div_round128(static_cast<i128>(l->gross) * 5, 10000));
}

TEST(PayrollLinesCompute, ReadsTheStoredSettingsAndTheEmployeeAnewEachTime) {
  PayrollBooks b;
  const auto id = b.employee("سامي", 1000000, 0, 1000000);
  EXPECT_EQ(payroll_lines_compute(b.c, "2026-01", pay(id))->employee_ins, 110000);
  PayrollSettings s = payroll_settings_default();
  s.employee_ins_bp = 1000;
  s.martyrs_bp = 0;
  // The new rates must reach the next call without anything being reloaded: the share falls from
  // 110000 to 1000000 x 1000 / 10000 = 100000.
  ASSERT_TRUE(payroll_settings_save(b.c, s));
  NewEmployee e;
  e.name = "سامي";
  e.basic = 2000000;
  e.insured_wage = 1000000;
  ASSERT_TRUE(employee_update(b.c, id, e));
  auto l = payroll_lines_compute(b.c, "2026-01", pay(id));
  EXPECT_EQ(l->employee_ins, 100000);
  EXPECT_EQ(l->martyrs, 0);
  EXPECT_EQ(l->basic, 2000000);
}

TEST(MonthYear, ChecksTheMonthAsItsFirstDay) {
  EXPECT_EQ(*month_year("2026-02"), 2026);
  // Leading zeros are dropped when the four digits are read, so the year is plain 1.
  EXPECT_EQ(*month_year("0001-12"), 1);
  EXPECT_FALSE(month_year("2026-2"));
  EXPECT_FALSE(month_year(""));
  // The date check has to come before the digits are read: std::stoi throws on letters instead of
  // returning an error.
  EXPECT_FALSE(month_year("abcd-01"));
}

}  // namespace
