/*
 * Compares the arithmetic, date, formatting and bounds functions with literal results, mostly
 * through tables of cases run in a loop. The tests share no state and can run alone or in any
 * order. The expected texts are written out in full, so a change of wording in a message has to be
 * made here too. The last two tests cover the error helpers, which arrive through money.h.
 */
#include "ledger/core/money.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DivRound, HalfAwayFromZero) {
  // The rows cover each combination of signs and both sides of a half: 149 / 100 stays 1 and 150 /
  // 100 becomes 2. The minimum divided by 1 must come back unchanged, so the clamp may not touch a
  // value that just fits. The maximum divided by 3 leaves remainder 1 and is not rounded up.
  struct Case {
    std::int64_t n, d, want;
  } cases[] = {{5, 2, 3},     {-5, 2, -3},  {7, 3, 2},   {1, -2, -1}, {149, 100, 1}, {150, 100, 2},
               {-7, 3, -2},   {-1, -2, 1},  {4, 8, 1},   {3, 8, 0},   {0, 5, 0},
               {std::numeric_limits<std::int64_t>::min(), 1, std::numeric_limits<std::int64_t>::min()},
               {std::numeric_limits<std::int64_t>::min(), 2, std::numeric_limits<std::int64_t>::min() / 2},
               {std::numeric_limits<std::int64_t>::max(), 3, 3074457345618258602}};
  for (const auto& c : cases) EXPECT_EQ(div_round(c.n, c.d), c.want) << c.n << "/" << c.d;
}

TEST(SplitProportional, LargestRemainder) {
  using V = std::vector<std::int64_t>;
  // The row with amount 3 shows the tie-break by weight. Its products 3, 9 and 6 over a total of 6
  // give shares 0, 1, 1 and remainders 3, 3, 0; the spare unit goes to weight 3 rather than weight
  // 1, giving {0, 2, 1}. With equal weights the lower index wins, as in {1, 1, 0}.
  struct Case {
    std::int64_t amount;
    V weights, want;
  } cases[] = {
      {10, {1, 1, 1}, {4, 3, 3}}, {100, {1, 2}, {33, 67}},  {3, {1, 3, 2}, {0, 2, 1}},
      {2, {1, 1, 1}, {1, 1, 0}},  {7, {0, 3, 4}, {0, 3, 4}}, {5, {0, 0}, {0, 0}},
      {0, {5, 5}, {0, 0}},        {9, {}, {}},               {100, {2, 1, 1, 1}, {40, 20, 20, 20}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_proportional(c.amount, c.weights), c.want) << c.amount;
}

TEST(SplitProportional, SharesAddUpOnLargeValues) {
  // The amount times the largest weight is near 10^30, far beyond 64 bits, so the split must
  // multiply in 128 bits.
  std::vector<std::int64_t> w = {999'999'999'999'999, 3, 7, 1'000'000'000'000'000};
  auto s = split_proportional(999'999'999'999'999, w);
  i128 sum = 0;
  for (auto x : s) sum += x;
  EXPECT_EQ(sum, 999'999'999'999'999);
}

TEST(DateValid, Dates) {
  // Year 0000 passes because date_valid sets no lower limit on the year; year_valid has that task.
  for (const char* ok : {"2024-02-29", "2000-02-29", "0000-01-01", "2025-12-31"}) EXPECT_TRUE(date_valid(ok)) << ok;
  // The century year 1900 is not a leap year, while 2000 above is. The last text starts with a
  // full-width digit of three bytes, so it is 12 bytes long and fails on length.
  for (const char* bad : {"2023-02-29", "1900-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-04-00",
                          "2024-4-01", "2024/04/01", "", "2024-04-011", "２024-04-01"}) {
    auto r = date_valid(bad);
    // The assertion stops the test here, since a successful result has no error to read on the
    // next line.
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(error_text(r.error()), std::string("التاريخ \"") + bad + "\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  }
}

TEST(YearValid, Range) {
  // The limits 2000 and 2100 are themselves accepted, so the values tried are each limit and its
  // neighbour outside.
  EXPECT_FALSE(year_valid(1999));
  EXPECT_FALSE(year_valid(2101));
  EXPECT_TRUE(year_valid(2000));
  EXPECT_TRUE(year_valid(2100));
  EXPECT_EQ(error_text(year_valid(1999).error()), "السنة غلط");
}

TEST(MonthEnd, LastDay) {
  EXPECT_EQ(month_end("2024-02"), "2024-02-29");
  EXPECT_EQ(month_end("2100-02"), "2100-02-28");
  EXPECT_EQ(month_end("2025-04"), "2025-04-30");
  EXPECT_EQ(month_end("2000-02"), "2000-02-29");
  EXPECT_EQ(month_end("2025-12"), "2025-12-31");
}

TEST(Formats, AmountAndInteger) {
  // The value -5 checks that the sign survives a whole part of zero, and 99999 and 100000 lie on
  // either side of the first comma. The minimum has no positive counterpart in 64 bits, so it
  // passes only if the value is widened before it is negated.
  struct Case {
    std::int64_t v;
    const char* want;
  } amounts[] = {{0, "0.00"},
                 {5, "0.05"},
                 {-5, "-0.05"},
                 {-123456, "-1,234.56"},
                 {100000000, "1,000,000.00"},
                 {99999, "999.99"},
                 {100000, "1,000.00"},
                 {std::numeric_limits<std::int64_t>::min(), "-92,233,720,368,547,758.08"},
                 {std::numeric_limits<std::int64_t>::max(), "92,233,720,368,547,758.07"}};
  for (const auto& c : amounts) EXPECT_EQ(amount_format(c.v), c.want);
  EXPECT_EQ(integer_format(0), "0");
  EXPECT_EQ(integer_format(-42), "-42");
  EXPECT_EQ(integer_format(1234567), "1234567");
  EXPECT_EQ(integer_format(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(DocKindLabel, Table) {
  EXPECT_EQ(doc_kind_label("sale"), "فاتورة بيع");
  EXPECT_EQ(doc_kind_label("adjustment"), "تسوية مخزون");
  EXPECT_EQ(doc_kind_label("Sale"), "مستند");
  EXPECT_EQ(doc_kind_label(""), "مستند");
}

TEST(Bounds, TenToTheFifteen) {
  EXPECT_TRUE(bound_check(kMaxMagnitude));
  EXPECT_TRUE(bound_check(-static_cast<i128>(kMaxMagnitude)));
  // One past the limit on either side must fail, while the limit itself passes above.
  auto r = bound_check(static_cast<i128>(kMaxMagnitude) + 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "الرقم ده أكبر من المسموح بيه");
  EXPECT_EQ(error_text(line_bound_check(3, -static_cast<i128>(kMaxMagnitude) - 1).error()),
            "السطر 3: الرقم ده أكبر من المسموح بيه");
}

TEST(LedgerErrorText, Variants) {
  EXPECT_EQ(error_text(error_not_found("الحساب")), "الحساب مش موجود");
  EXPECT_EQ(error_text(error_from_text("رسالة")), "رسالة");
  EXPECT_EQ(error_text(error_period_locked("2024-12-31")), "الفترة مقفولة لحد 2024-12-31. التصحيح يكون بحركة بتاريخ بعده.");
  EXPECT_EQ(error_text(error_db("disk I/O error")), "خطأ في قاعدة البيانات: disk I/O error");
  // The debug form quotes its text, so the quote inside it has to come out escaped.
  EXPECT_EQ(error_debug(error_not_found("x\"y")), "NotFound(\"x\\\"y\")");
}

TEST(ErrorFromSqlite, TriggerCodes) {
  // When a text holds both codes, the period lock wins although it stands second.
  auto both = error_from_sqlite("POSTED_IMMUTABLE then PERIOD_LOCKED");
  EXPECT_EQ(both.kind, LedgerError::Kind::PeriodLocked);
  // The SQLite text carries no date, so the place for it in the message stays empty.
  EXPECT_EQ(error_text(both), "الفترة مقفولة لحد . التصحيح يكون بحركة بتاريخ بعده.");
  auto imm = error_from_sqlite("POSTED_IMMUTABLE");
  EXPECT_EQ(imm.kind, LedgerError::Kind::Invalid);
  EXPECT_EQ(error_text(imm), "الحركات المرحّلة ما بتتعدلش. التصحيح يكون بحركة جديدة.");
  auto other = error_from_sqlite("UNIQUE constraint failed: items.name");
  EXPECT_EQ(other.kind, LedgerError::Kind::Db);
  EXPECT_EQ(error_text(other), "خطأ في قاعدة البيانات: UNIQUE constraint failed: items.name");
}
