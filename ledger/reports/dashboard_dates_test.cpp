#include "ledger/reports/dashboard_dates.h"

#include <gtest/gtest.h>

TEST(DashboardDates, PreviousPeriodTouchesAsManyMonths) {
  struct Case {
    const char *from, *to, *prev_from, *prev_to;
  } cases[] = {
      {"2025-03-01", "2025-03-31", "2025-02-01", "2025-02-28"},  // the end held to February's last day
      {"2025-01-01", "2025-12-31", "2024-01-01", "2024-12-31"},
      {"2024-03-31", "2024-03-31", "2024-02-29", "2024-02-29"},  // one day, a leap February
      {"2025-01-15", "2025-03-10", "2024-10-15", "2024-12-10"},  // three months touched
      {"2025-02-10", "2025-03-05", "2024-12-10", "2025-01-05"},  // 24 days over two months
      {"2024-12-31", "2025-01-31", "2024-10-31", "2024-11-30"},  // across a year, November clamped
      {"2025-05-31", "2025-05-31", "2025-04-30", "2025-04-30"},
  };
  for (const auto& k : cases) {
    auto [from, to] = previous_period(k.from, k.to);
    EXPECT_EQ(from, k.prev_from) << k.from << ".." << k.to;
    EXPECT_EQ(to, k.prev_to) << k.from << ".." << k.to;
  }
}

TEST(DashboardDates, CountingBackMonthsAndDates) {
  EXPECT_EQ(months_back_date("2024-03-31", 1), "2024-02-29");
  EXPECT_EQ(months_back_date("2025-03-31", 1), "2025-02-28");
  EXPECT_EQ(months_back_date("2025-05-15", 3), "2025-02-15");
  EXPECT_EQ(months_back_date("2025-01-20", 1), "2024-12-20");  // January back one is December before
  EXPECT_EQ(months_back_date("2025-01-31", 13), "2023-12-31");
  EXPECT_EQ(months_back_date("2025-06-30", 0), "2025-06-30");
  EXPECT_EQ(months_back_date("2025-02-28", -1), "2025-03-28");  // forward when the period runs backwards
  EXPECT_EQ(months_back_date("0001-01-01", 1), "0000-12-01");   // the year stays four digits

  EXPECT_EQ(month_back("2025-03-10", 0), "2025-03");
  EXPECT_EQ(month_back("2025-03-10", 11), "2024-04");
  EXPECT_EQ(month_back("2025-01-01", 1), "2024-12");
  EXPECT_EQ(month_back("2025-12-31", 24), "2023-12");
  EXPECT_EQ(month_index("2025-01-15"), 2025 * 12);
  EXPECT_EQ(month_index("2024-12-31"), 2025 * 12 - 1);
}
