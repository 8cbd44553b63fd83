/*
 * Posts small sets of books through StatementBooks and compares the statement with figures worked
 * out by hand. Amounts are whole hundredths, so 300000 stands for 3000.00. The difference is
 * checked beside the lines, because an account counted in no section, or in two, would show up
 * there. Some tests build several statements on the same books, so the order of postings and of
 * changes to the settings matters.
 */
#include "ledger/reports/cash_flow.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

namespace {

using Lines = std::vector<LabeledAmount>;

// A fixed asset of the register, for the disposal rows.
std::int64_t asset(StatementBooks& b) {
  // Only the register row is made here; the purchase itself is posted by the test. The returned id
  // ties the disposal to this asset.
  return b.insert(
      "INSERT INTO fixed_assets (code, name, acquired, cost, life_months, start_month) "
      "VALUES ('FA-001', 'سيارة', '2024-01-01', 500000, 24, '2024-01')");
}

// Sells the asset for 3000.00 with a gain of 500.00 (cost 5000.00, 2500.00 written off).
std::int64_t dispose(StatementBooks& b, std::int64_t asset_id, const std::string& date) {
  // The document comes first, as its id joins the journal lines, the disposal row and a later
  // voiding.
  auto d = b.doc({"journal", date, std::nullopt, std::nullopt, "asset_disposal"});
  // Debits of 300000 + 250000 meet credits of 500000 + 50000.
  b.entry(d, date, {{"1101", 300000, 0}, {"1502", 250000, 0}, {"1501", 0, 500000}, {"4204", 0, 50000}});
  // Without this row the proceeds would be 0 and the 300000 would land on the purchases line.
  EXPECT_TRUE(sql_run(b.c, "INSERT INTO asset_disposals (doc_id, asset_id, date, proceeds) VALUES (?1, ?2, ?3, 300000)",
                      d, asset_id, date));
  return d;
}

}  // namespace

TEST(CashFlow, PeriodWithoutPostings) {
  StatementBooks b;
  // Dated the day before the period, so 80000 + 20000 is starting cash and not a movement.
  b.opening("2024-12-31", {{"1101", 80000, 0}, {"1102", 20000, 0}, {"3101", 0, 100000}});
  auto cf = ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31"));
  CashFlow want;
  want.from = "2025-01-01";
  want.to = "2025-01-31";
  want.cash_start = want.cash_end = want.cash_books = 100000;
  // Comparing the whole struct also proves that the line lists are empty and the other totals 0.
  EXPECT_EQ(cf, want);
  // A one-day statement.
  EXPECT_TRUE(cash_flow_build(b.c, "2025-01-01", "2025-01-01"));
}

TEST(CashFlow, TradingMonthReconcilesWithTheCashAccounts) {
  StatementBooks b;
  b.opening("2024-12-31", {{"1101", 100000, 0}, {"3101", 0, 100000}});
  // On credit: the supplier is owed 60000 + 8400 = 68400. A quantity of 6000 costs 60000, so the
  // sales below, of 2000 and 3000, cost 20000 and 30000.
  b.purchase("2025-01-02", b.supplier, false, 60000, 8400, b.item, 6000);
  // Paid in cash, so 30000 + 4200 = 34200 enters the cash accounts at once. The next sale is on
  // credit, and of its 228000 only 28000 is received, which leaves customers up by 200000.
  b.sale("2025-01-05", std::nullopt, true, 30000, 4200, b.item, 2000, 20000);
  b.sale("2025-01-06", b.customer, false, 200000, 28000, b.item, 3000, 30000);
  b.receipt("2025-01-10", b.customer, 28000);
  b.supplier_payment("2025-01-11", b.supplier, 20000);
  b.expense("2025-01-12", "5202", 5000);

  auto cf = ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31"));
  EXPECT_EQ(cf.net_profit, 230000 - 50000 - 5000);
  EXPECT_TRUE(cf.adjustments.empty());
  // Groups stand in the order of their first account (1202 comes before 1301).
  EXPECT_EQ(cf.working_capital, (Lines{{"(الزيادة) / النقص: عملاء", -200000},
                                       {"(الزيادة) / النقص: أصول متداولة أخرى", -8400},
                                       {"(الزيادة) / النقص: مخزون", 50000 - 60000},
                                       {"الزيادة / (النقص): موردون", 68400 - 20000},
                                       {"الزيادة / (النقص): التزامات أخرى", 32200}}));
  // This comes to 37200, the same as the cash movements 34200 + 28000 - 20000 - 5000 two checks
  // further down.
  EXPECT_EQ(cf.operating, 175000 - 200000 - 10000 - 8400 + 48400 + 32200);
  EXPECT_TRUE(cf.investing_lines.empty());
  EXPECT_TRUE(cf.financing_lines.empty());
  EXPECT_EQ(cf.cash_start, 100000);
  EXPECT_EQ(cf.cash_books, 100000 + 34200 + 28000 - 20000 - 5000);
  EXPECT_EQ(cf.cash_end, cf.cash_books);
  EXPECT_EQ(cf.difference, 0);
}

TEST(CashFlow, FixedAssetPurchaseDepreciationAndDisposal) {
  StatementBooks b;
  b.journal("2025-01-03", {{"1501", 5000000, 0}, {"1101", 0, 5000000}});
  auto cf = ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31"));
  EXPECT_EQ(cf.investing_lines, (Lines{{"(مدفوعات) شراء أصول ثابتة", -5000000}}));
  EXPECT_EQ(cf.investing, -5000000);
  EXPECT_EQ(cf.difference, 0);

  // No cash moves. The expense of 100000 lowers the profit and is added back, and in investing it
  // cancels the -100000 of the fixed asset accounts, so both sections come to 0.
  b.journal("2025-02-28", {{"5303", 100000, 0}, {"1502", 0, 100000}});
  cf = ok(cash_flow_build(b.c, "2025-02-01", "2025-02-28"));
  EXPECT_EQ(cf.adjustments, (Lines{{"(+) إهلاك الأصول الثابتة", 100000}}));
  EXPECT_EQ(cf.net_profit, -100000);
  EXPECT_EQ(cf.investing, 0);
  EXPECT_TRUE(cf.investing_lines.empty());
  EXPECT_EQ(cf.operating, 0);

  auto a = asset(b);
  auto d = dispose(b, a, "2025-03-15");
  // The fixed accounts move by 250000 - 500000 = -250000; with the gain of -50000 the base is
  // -300000, all of it explained by the proceeds, so no purchases line appears.
  cf = ok(cash_flow_build(b.c, "2025-03-01", "2025-03-31"));
  EXPECT_EQ(cf.adjustments, (Lines{{"(−) أرباح / (+) خسائر بيع أصول ثابتة", -50000}}));
  EXPECT_EQ(cf.investing_lines, (Lines{{"متحصلات بيع أصول ثابتة", 300000}}));
  EXPECT_EQ(cf.investing, 300000);
  EXPECT_EQ(cf.difference, 0);

  // Voided in April: March keeps its proceeds, April gives them back.
  b.void_doc(d, "2025-04-02");
  cf = ok(cash_flow_build(b.c, "2025-03-01", "2025-03-31"));
  EXPECT_EQ(cf.investing_lines, (Lines{{"متحصلات بيع أصول ثابتة", 300000}}));
  EXPECT_EQ(cf.difference, 0);
  cf = ok(cash_flow_build(b.c, "2025-04-01", "2025-04-30"));
  // The reversal debits the gain account, so the adjustment changes its sign and offsets the lower
  // profit of April.
  EXPECT_EQ(cf.adjustments, (Lines{{"(−) أرباح / (+) خسائر بيع أصول ثابتة", 50000}}));
  EXPECT_EQ(cf.investing_lines, (Lines{{"متحصلات بيع أصول ثابتة", -300000}}));
  EXPECT_EQ(cf.investing, -300000);
  EXPECT_EQ(cf.difference, 0);
  // Together the two cancel.
  cf = ok(cash_flow_build(b.c, "2025-03-01", "2025-04-30"));
  // The gain nets to 50000 - 50000 and the proceeds to 300000 - 300000, and zero amounts get no
  // line.
  EXPECT_TRUE(cf.adjustments.empty());
  EXPECT_TRUE(cf.investing_lines.empty());
  EXPECT_EQ(cf.investing, 0);
}

TEST(CashFlow, LoansAndEquityAreFinancing) {
  StatementBooks b;
  b.journal("2025-01-02", {{"1102", 400000, 0}, {"2201", 0, 400000}});
  b.journal("2025-01-03", {{"1101", 150000, 0}, {"3101", 0, 150000}});
  b.journal("2025-01-04", {{"3301", 20000, 0}, {"1101", 0, 20000}});
  // This account moves by 7000 both ways; it has postings in the period but no net effect on cash.
  b.journal("2025-01-05", {{"3201", 7000, 0}, {"1101", 0, 7000}});
  b.journal("2025-01-06", {{"1101", 7000, 0}, {"3201", 0, 7000}});  // equal sides: no line
  auto cf = ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31"));
  EXPECT_EQ(cf.financing_lines, (Lines{{"الزيادة / (النقص) في القروض", 400000},
                                       {"رأس المال (إضافات / (مسحوبات))", 150000},
                                       {"جاري الشركاء (إضافات / (مسحوبات))", -20000}}));
  // 400000 + 150000 - 20000.
  EXPECT_EQ(cf.financing, 530000);
  EXPECT_TRUE(cf.working_capital.empty());
  EXPECT_EQ(cf.difference, 0);

  // Without the loans key the loans account is working capital.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.loans'"));
  // The 400000 moves from financing to working capital, so the net change stays the same and the
  // difference remains 0.
  cf = ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31"));
  EXPECT_EQ(cf.working_capital, (Lines{{"الزيادة / (النقص): قروض", 400000}}));
  EXPECT_EQ(cf.financing_lines.size(), 2u);
  EXPECT_EQ(cf.difference, 0);
  // A key naming no account is unset as well.
  ASSERT_TRUE(b.c.exec("INSERT INTO settings (key, value) VALUES ('acc.loans', '0000')"));
  // The whole statement must equal the one built with the key deleted.
  EXPECT_EQ(ok(cash_flow_build(b.c, "2025-01-01", "2025-01-31")), cf);
}

TEST(CashFlow, PeriodIsChecked) {
  StatementBooks b;
  auto r = cash_flow_build(b.c, "2025-02-01", "2025-01-31");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("بداية الفترة بعد نهايتها"));
  // The shape is right but January has no such day, so this tests the calendar and not only the
  // pattern.
  r = cash_flow_build(b.c, "2025-01-01", "2025-01-32");
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-01-32\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  // Months and days need both digits, since the queries compare dates as text.
  EXPECT_FALSE(cash_flow_build(b.c, "2025-1-1", "2025-01-31"));
  // Empty ends are open.
  b.opening("2024-12-31", {{"1101", 500, 0}, {"3101", 0, 500}});
  b.journal("2025-01-05", {{"1101", 100, 0}, {"4201", 0, 100}});
  // Even with no start date the opening document counts as starting cash: 500 before, and only the
  // 100 of revenue as movement.
  auto open = ok(cash_flow_build(b.c, "", ""));
  EXPECT_EQ(open.from, "");
  EXPECT_EQ(open.cash_start, 500);
  EXPECT_EQ(open.net_profit, 100);
  EXPECT_EQ(open.difference, 0);
}
