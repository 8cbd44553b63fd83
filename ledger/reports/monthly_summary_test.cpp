/*
 * Posts small sets of documents to fresh books and compares the monthly rows and the cash movement
 * with sums worked out by hand. The first case covers a whole year, the second the cash effect of
 * voids and of entries without a customer or supplier, the third the year limits and a missing
 * account mapping.
 */
#include "ledger/reports/monthly_summary.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/statement_books_test.h"

TEST(MonthlySummary, IncomeFiguresPurchasesAndCash) {
  StatementBooks b;
  b.purchase("2025-01-03", b.supplier, true, 60000, 8400, b.item, 6000);      // cash: paid
  b.purchase("2025-01-04", b.supplier, false, 10000, 1400, b.item, 1000);     // credit: not yet
  b.purchase_return("2025-01-05", b.supplier, true, 5000, 700, b.item, 500);  // refunded in cash
  b.sale("2025-01-06", std::nullopt, true, 30000, 4200, b.item, 2000, 20000);
  b.sale("2025-01-07", b.customer, false, 50000, 7000, b.item, 1000, 10000);
  b.sale_return("2025-01-08", std::nullopt, true, 3000, 420, std::nullopt, b.item, 100, 1000);
  b.expense("2025-01-09", "5202", 4000);
  b.journal("2025-01-10", {{"1101", 2500, 0}, {"4201", 0, 2500}});
  b.receipt("2025-02-02", b.customer, 20000);
  b.supplier_payment("2025-02-03", b.supplier, 11400);

  auto rows = ok(monthly_summary_build(b.c, 2025));
  ASSERT_EQ(rows.size(), 12u);
  // Sales are 30000 + 50000 - 3000 and their cost 20000 + 10000 - 1000, so gross profit is 48000;
  // less 4000 of expenses plus 2500 of other revenue it gives 46500. Purchases are 60000 + 10000 -
  // 5000. The cash columns include VAT, and the 2500 journal into cash is not in collections
  // because it has no party.
  MonthlySummaryRow jan{"2025-01", 77000, 29000, 48000, 4000, 2500, 46500, 65000, 34200 - 3420, 68400 - 5700};
  EXPECT_EQ(rows[0], jan);
  // Settling January's credit documents moves only the cash columns; 11400 is the 10000 purchase
  // with its 1400 VAT.
  EXPECT_EQ(rows[1], (MonthlySummaryRow{"2025-02", 0, 0, 0, 0, 0, 0, 0, 20000, 11400}));
  EXPECT_EQ(rows[11], MonthlySummaryRow{"2025-12"});

  auto is = ok(income_statement_build(b.c, std::string("2025-01-01"), std::string("2025-01-31")));
  EXPECT_EQ(rows[0].expenses, is.total_expenses);
  EXPECT_EQ(rows[0].net_profit, is.net_profit);
}

TEST(MonthlySummary, ReversalsCountAsTheirDocumentAndOtherCashCountsNowhere) {
  StatementBooks b;
  auto r1 = b.receipt("2025-03-05", b.customer, 9000);
  b.void_doc(r1, "2025-03-06");  // within the month: nets to 0
  auto r2 = b.receipt("2025-03-07", b.customer, 4000);
  b.void_doc(r2, "2025-04-01");  // the reversal has no party of its own
  auto cash_sale = b.sale("2025-03-08", std::nullopt, true, 1000, 0);
  b.void_doc(cash_sale, "2025-04-02");
  b.journal("2025-03-09", {{"1101", 700, 0}, {"3101", 0, 700}});       // no party: neither
  b.journal("2025-03-10", {{"1101", 300, 0}, {"2201", 0, 300}});
  b.journal("2025-03-11", {{"1102", 5000, 0}, {"1101", 0, 5000}});     // a transfer
  b.opening("2025-03-01", {{"1101", 8000, 0}, {"1201", 0, 8000, b.customer}});  // openings never count

  // March keeps the 4000 receipt and the 1000 cash sale, whose voids are dated in April, so April
  // shows the same 5000 taken back.
  EXPECT_EQ(ok(party_cash_movement(b.c, PartyKind::Customer, "2025-03-01", "2025-03-31")), 5000);
  EXPECT_EQ(ok(party_cash_movement(b.c, PartyKind::Customer, "2025-04-01", "2025-04-30")), -5000);
  EXPECT_EQ(ok(party_cash_movement(b.c, PartyKind::Supplier, "2025-03-01", "2025-04-30")), 0);
  // A cash sale without a party never counts for suppliers.
  b.sale("2025-05-01", std::nullopt, true, 500, 0);
  EXPECT_EQ(ok(party_cash_movement(b.c, PartyKind::Supplier, "2025-05-01", "2025-05-31")), 0);
}

TEST(MonthlySummary, YearIsChecked) {
  StatementBooks b;
  // The years just outside each end of the accepted range.
  for (std::uint32_t y : {1999u, 2101u}) {
    auto r = monthly_summary_build(b.c, y);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), error_from_text("السنة غلط"));
  }
  EXPECT_EQ(ok(monthly_summary_build(b.c, 2000)).size(), 12u);
  // Without the sales account's mapping the income statement cannot be built, and its error must
  // come through unchanged.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.sales'"));
  auto r = monthly_summary_build(b.c, 2025);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("ربط الحساب"));
}
