/*
 * Builds small books, reads the balance sheet at a date and checks sections, totals and the
 * difference between the sides. The cases cover books that balance, a one-sided entry, an account
 * that returns to zero, and the accepted forms of the date. Expected amounts follow from the
 * postings made earlier in the same test.
 */
#include "ledger/reports/balance_sheet.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

TEST(BalanceSheet, SidesSectionsAndProfit) {
  StatementBooks b;
  b.opening("2025-01-01", {{"1101", 500000, 0}, {"1501", 200000, 0}, {"3101", 0, 600000}, {"2201", 0, 100000}});
  // Leaves 100000 in inventory, 14000 among other current assets and 114000 owed to the supplier.
  b.purchase("2025-01-05", b.supplier, false, 100000, 14000, b.item, 10000);
  // The customer owes 80000 + 11200 = 91200, and the cost of 50000 halves the inventory.
  b.sale("2025-01-10", b.customer, false, 80000, 11200, b.item, 5000, 50000);
  b.journal("2025-01-31", {{"5303", 10000, 0}, {"1502", 0, 10000}});
  b.journal("2025-02-10", {{"1101", 99, 0}, {"4201", 0, 99}});  // after as_of

  auto bs = ok(balance_sheet_build(b.c, "2025-01-31"));
  EXPECT_EQ(bs.as_of, "2025-01-31");
  ASSERT_EQ(bs.assets.size(), 5u);
  EXPECT_EQ(bs.assets[0].title, "نقدية وبنوك");
  EXPECT_EQ(bs.assets[0].lines, (std::vector<SectionLine>{{"1101", "الخزينة", 500000, b.acct("1101")}}));
  EXPECT_EQ(bs.assets[1].title, "عملاء");
  EXPECT_EQ(bs.assets[1].total, 91200);
  EXPECT_EQ(bs.assets[2].title, "مخزون");
  EXPECT_EQ(bs.assets[3].title, "أصول متداولة أخرى");
  EXPECT_EQ(bs.assets[3].total, 14000);
  // The accumulated depreciation stands as a negative line of its category.
  EXPECT_EQ(bs.assets[4].title, "أصول ثابتة");
  EXPECT_EQ(bs.assets[4].lines[1], (SectionLine{"1502", "مجمع الإهلاك", -10000, b.acct("1502")}));
  EXPECT_EQ(bs.assets[4].total, 190000);
  EXPECT_EQ(bs.total_assets, 500000 + 91200 + 50000 + 14000 + 190000);
  ASSERT_EQ(bs.liabilities.size(), 3u);
  EXPECT_EQ(bs.liabilities[0].title, "موردون");
  EXPECT_EQ(bs.liabilities[0].total, 114000);
  EXPECT_EQ(bs.liabilities[1].title, "التزامات أخرى");
  EXPECT_EQ(bs.liabilities[1].total, 11200);
  EXPECT_EQ(bs.liabilities[2].title, "قروض");
  EXPECT_EQ(bs.total_liabilities, 225200);
  EXPECT_EQ(bs.equity, (Section{"حقوق الملكية", {{"3101", "رأس المال", 600000, b.acct("3101")}}, 600000}));
  EXPECT_EQ(bs.profit, 80000 - 50000 - 10000);
  // Capital of 600000 plus the profit of 20000; with liabilities of 225200 this meets the assets
  // of 845200.
  EXPECT_EQ(bs.total_equity, 620000);
  EXPECT_EQ(bs.difference, 0);
}

// The one-sided 250 raises assets to 1250 against equity of 1000.
TEST(BalanceSheet, UnbalancedBooksShowTheirDifference) {
  StatementBooks b;
  b.journal("2025-01-01", {{"1101", 1000, 0}, {"3101", 0, 1000}});
  auto d = b.doc({"journal", "2025-01-02"});
  b.entry(d, "2025-01-02", {{"1101", 250, 0}});  // one-sided, as no posting would write it
  auto bs = ok(balance_sheet_build(b.c, "2025-12-31"));
  EXPECT_EQ(bs.difference, 250);
  // Zero-balance accounts give no line and no section.
  b.journal("2025-01-03", {{"1102", 300, 0}, {"1101", 0, 300}});
  // Brings 1102 back to 0 with lines on it, so its balance and not a lack of movement keeps it off
  // the sheet.
  b.journal("2025-01-04", {{"1101", 300, 0}, {"1102", 0, 300}});
  bs = ok(balance_sheet_build(b.c, "2025-12-31"));
  ASSERT_EQ(bs.assets.size(), 1u);
  EXPECT_EQ(bs.assets[0].lines.size(), 1u);
  EXPECT_TRUE(bs.liabilities.empty());
}

TEST(BalanceSheet, AsOfMustBeADateOrEmpty) {
  StatementBooks b;
  b.opening("2030-01-01", {{"1101", 700, 0}, {"3101", 0, 700}});
  // Has the right shape but is no calendar day, so the check goes beyond the format.
  auto r = balance_sheet_build(b.c, "2025-02-30");
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_FALSE(balance_sheet_build(b.c, "31/12/2025"));
  auto open = ok(balance_sheet_build(b.c, ""));
  EXPECT_EQ(open.as_of, "");
  // The opening is dated 2030, so the open end takes it in, while 2029-12-31 leaves it out.
  EXPECT_EQ(open.total_assets, 700);
  EXPECT_EQ(ok(balance_sheet_build(b.c, "2029-12-31")).total_assets, 0);
}
