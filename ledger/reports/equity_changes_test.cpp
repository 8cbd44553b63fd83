/*
 * Posts small journals into fresh books and checks the finished statement cell by cell, its
 * agreement with the balance sheet, and the refusal of bad periods. The journals fall before,
 * inside and after January 2025, so a wrong period bound changes a figure. The first test then
 * removes an account key and builds again on the same books.
 */
#include "ledger/reports/equity_changes.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

TEST(EquityChanges, ColumnsRowsAndTheBalanceSheet) {
  StatementBooks b;
  // None of the three account keys is bound to this account, so it is the one that fills the other
  // equity column.
  ASSERT_TRUE(b.c.exec("INSERT INTO accounts (code, name, type, category) VALUES ('3302x', 'احتياطي', 'equity', 'حقوق ملكية')"));
  b.opening("2024-01-01", {{"1101", 1000000, 0}, {"3101", 0, 1000000}});
  b.journal("2024-06-01", {{"1101", 1000000, 0}, {"4201", 0, 1000000}});  // earlier profit
  b.journal("2025-01-05", {{"1101", 200000, 0}, {"3101", 0, 200000}});
  b.journal("2025-01-06", {{"3301", 30000, 0}, {"1101", 0, 30000}});
  b.journal("2025-01-07", {{"1101", 5000, 0}, {"3302x", 0, 5000}});
  b.journal("2025-01-20", {{"1101", 50000, 0}, {"4101", 0, 50000}});
  b.journal("2025-02-20", {{"1101", 999, 0}, {"4101", 0, 999}});  // after the period

  auto ec = ok(equity_changes_build(b.c, "2025-01-01", "2025-01-31"));
  EXPECT_EQ(ec.from, "2025-01-01");
  EXPECT_EQ(ec.to, "2025-01-31");
  EXPECT_EQ(ec.columns,
            (std::vector<std::string>{"رأس المال", "أرباح محتجزة", "جاري الشركاء", "حقوق ملكية أخرى", "أرباح الفترة"}));
  // The closing total is 2000000 + 50000 + 205000 - 30000 = 2225000; the 999 of February stays
  // out.
  std::vector<EquityRow> want{
      {"الرصيد في بداية الفترة", {1000000, 1000000, 0, 0, 0, 2000000}},
      {"صافي ربح (خسارة) الفترة", {0, 0, 0, 0, 50000, 50000}},
      {"الزيادات (إضافات رأس مال، إيداعات)", {200000, 0, 0, 5000, 0, 205000}},
      {"النقص (مسحوبات، توزيعات)", {0, 0, -30000, 0, 0, -30000}},
      {"الرصيد في نهاية الفترة", {1200000, 1000000, -30000, 5000, 50000, 2225000}},
  };
  EXPECT_EQ(ec.rows, want);
  EXPECT_EQ(ec.balance_sheet_total, 2225000);
  EXPECT_EQ(ec.difference, 0);

  // Without the partners' key its account is other equity.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.partners'"));
  ec = ok(equity_changes_build(b.c, "2025-01-01", "2025-01-31"));
  // The 30000 withdrawal moves from column 2 to column 3, and the row total stays the same.
  EXPECT_EQ(ec.rows[3].values, (std::vector<Money>{0, 0, 0, -30000, 0, -30000}));
  // The 5000 credited to the extra account and the 30000 withdrawal now share a column: 5000 -
  // 30000 = -25000.
  EXPECT_EQ(ec.rows[4].values[3], -25000);
  EXPECT_EQ(ec.difference, 0);
}

TEST(EquityChanges, PeriodIsChecked) {
  StatementBooks b;
  // Both dates are valid here, so it is their order that is refused.
  auto r = equity_changes_build(b.c, "2025-01-31", "2025-01-01");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("بداية الفترة بعد نهايتها"));
  // 2025 is not a leap year, so February 29 does not exist.
  r = equity_changes_build(b.c, "2025-01-01", "2025-02-29");
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-02-29\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  // An empty end is open, for the balance sheet it is compared with too.
  b.journal("2031-01-05", {{"1101", 100, 0}, {"3101", 0, 100}});
  auto ec = ok(equity_changes_build(b.c, "2031-01-01", ""));
  EXPECT_EQ(ec.rows[4].values[0], 100);
  EXPECT_EQ(ec.balance_sheet_total, 100);
  EXPECT_EQ(ec.difference, 0);
}
