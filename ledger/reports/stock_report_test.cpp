/*
 * Checks the stock report against books whose figures can be added up by hand. Each test fills its
 * own StatementBooks, runs stock_report_build and compares rows, which come in code order, so
 * rows[0] is item and rows[1] is item2 until a test changes the codes.
 */
#include "ledger/reports/stock_report.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

TEST(StockReport, OpeningInOutAndClosingOfThePeriod) {
  StatementBooks b;
  // Opening stock dated inside the period still counts as brought in.
  b.opening("2025-01-10", {{"1301", 20000, 0}, {"3101", 0, 20000}}, {{b.item, 4000, 20000}});
  b.purchase("2024-12-20", b.supplier, false, 10000, 1400, b.item, 2000);  // before the period
  b.purchase("2025-01-12", b.supplier, false, 30000, 4200, b.item, 6000);
  b.sale("2025-01-15", b.customer, false, 40000, 5600, b.item, 5000, 25000);
  b.sale_return("2025-01-18", b.customer, false, 8000, 1120, std::nullopt, b.item, 1000, 5000);
  b.adjustment("2025-01-20", b.item, -500, 2500);
  b.sale("2025-02-03", b.customer, false, 8000, 1120, b.item, 1000, 5000);  // after the period

  auto rows = ok(stock_report_build(b.c, std::string("2025-01-01"), std::string("2025-01-31")));
  ASSERT_EQ(rows.size(), 2u);  // the service item is never listed
  // Opening is 2000 + 4000, worth 10000 + 20000. Ins are 6000 + 1000, worth 30000 + 5000, and outs
  // 5000 + 500, worth 25000 + 2500. The closing 7500 is above the level of 5000, so the flag is
  // false.
  StockReportRow a{b.item, "P0001", "صنف أ", "قطعة", 6000, 30000, 7000, 35000, 5500, 27500, 7500, 37500, 5000, false};
  EXPECT_EQ(rows[0], a);
  // An item without moves is still listed, with every figure 0.
  EXPECT_EQ(rows[1], (StockReportRow{b.item2, "P0002", "صنف ب", "كرتونة"}));

  // The whole history ends with the stored running stock.
  rows = ok(stock_report_build(b.c, std::nullopt, std::nullopt));
  EXPECT_EQ(rows[0].closing_qty, *sql_i64(b.c, "SELECT on_hand_milli FROM items WHERE id = ?1", b.item));
  EXPECT_EQ(rows[0].closing_value, *sql_i64(b.c, "SELECT stock_value FROM items WHERE id = ?1", b.item));
  EXPECT_EQ(rows[0].opening_qty, 4000);  // only the opening document before the start of the books
  // Empty text has to act as an open end, just like an absent one.
  EXPECT_EQ(ok(stock_report_build(b.c, std::string(), std::string())), rows);

  // Before the opening document's date it counts nowhere.
  rows = ok(stock_report_build(b.c, std::nullopt, std::string("2025-01-05")));
  EXPECT_EQ(rows[0].opening_qty, 0);
  // Only the December purchase falls before this end, and with an open start it counts as an in.
  EXPECT_EQ(rows[0].in_qty, 2000);
}

TEST(StockReport, ReversalsMoveBySignAndServicesStayOut) {
  StatementBooks b;
  b.purchase("2025-01-02", b.supplier, true, 10000, 1400, b.item2, 2000);
  auto s = b.sale("2025-01-05", std::nullopt, true, 9000, 1260, b.item2, 1000, 5000);
  b.void_doc(s, "2025-01-06");  // puts the stock back: an "in"
  // Written with move directly, since the report has to drop it for being a service, not for lack
  // of moves.
  b.move(s, b.service, "2025-01-05", -1000, 0);  // stray move of a service
  auto rows = ok(stock_report_build(b.c, std::nullopt, std::nullopt));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].item_id, b.item2);
  // The purchase's 2000 and the 1000 put back, worth 10000 + 5000. The sale stays in the outs, as
  // a reversal does not cancel it there.
  EXPECT_EQ(rows[1].in_qty, 3000);
  EXPECT_EQ(rows[1].in_value, 15000);
  EXPECT_EQ(rows[1].out_qty, 1000);
  EXPECT_EQ(rows[1].out_value, 5000);
  EXPECT_EQ(rows[1].closing_qty, 2000);
  EXPECT_EQ(rows[1].closing_value, 10000);
}

TEST(StockReport, ReorderFlag) {
  struct Case {
    std::int64_t reorder, closing;
    bool needs;
  };
  for (Case k : {Case{0, 0, false}, Case{5000, 5000, true}, Case{5000, 5001, false}, Case{5000, 4999, true},
                 Case{0, -10, false}}) {
    // New books for each case, so that the closing stock is exactly the one move below.
    StatementBooks b;
    ASSERT_TRUE(sql_run(b.c, "UPDATE items SET reorder_milli = ?1 WHERE id = ?2", k.reorder, b.item));
    auto d = b.doc({"adjustment", "2025-01-01"});
    // move is called without a journal entry because only the quantity matters here, and it can be
    // 0 or negative.
    b.move(d, b.item, "2025-01-01", k.closing, 0);
    auto rows = ok(stock_report_build(b.c, std::nullopt, std::nullopt));
    EXPECT_EQ(rows[0].needs_reorder, k.needs) << k.reorder << " " << k.closing;
    EXPECT_EQ(rows[0].reorder_milli, k.reorder);
  }
}

TEST(StockReport, CodesSortAsTextAndBadDatesAreRefused) {
  StatementBooks b;
  ASSERT_TRUE(b.c.exec("UPDATE items SET code = '9' WHERE code = 'P0001'"));
  ASSERT_TRUE(b.c.exec("UPDATE items SET code = '10' WHERE code = 'P0002'"));
  auto rows = ok(stock_report_build(b.c, std::nullopt, std::nullopt));
  ASSERT_EQ(rows.size(), 2u);
  // As text "10" sorts before "9"; as numbers the order would be the other way round.
  EXPECT_EQ(rows[0].code, "10");
  // The start is open, so the error can only come from month 13 in the end date.
  auto r = stock_report_build(b.c, std::nullopt, std::string("2025-13-01"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("التاريخ \"2025-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"));
}
