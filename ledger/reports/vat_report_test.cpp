/*
 * Checks the VAT sums of a period, the yearly return and the bounds of the months, on books built
 * through StatementBooks. Document calls give the amount before VAT and then the VAT. A
 * VatReturnMonth is written in declaration order: month, sales, output, purchases, input, net,
 * start, paid, end. Since paid is derived from the other figures, the return tests mix trade
 * documents with entries made straight to the VAT accounts.
 */
#include "ledger/reports/vat_report.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

namespace {

// Wraps the text in a present optional, so d("") is an empty end and not an absent one; both are
// tested as open.
std::optional<std::string> d(const char* s) { return std::string(s); }

}  // namespace

TEST(VatSummary, KindsReturnsAndOpenEnds) {
  StatementBooks b;
  b.sale("2025-01-05", b.customer, false, 100000, 14000);
  b.sale("2025-01-06", std::nullopt, true, 50000, 7000);
  b.sale_return("2025-01-07", b.customer, false, 10000, 1400);
  b.purchase("2025-01-08", b.supplier, false, 40000, 5600, b.item, 1000);
  b.purchase_return("2025-01-09", b.supplier, false, 5000, 700, b.item, 100);
  b.sale("2025-02-01", b.customer, false, 1000, 140);

  // Sales VAT is 14000 + 7000, output 21000 - 1400 = 19600, input 5600 - 700 = 4900, and net
  // 14700. The February sale stays out.
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-01-01"), d("2025-01-31"))),
            (VatSummary{21000, 1400, 5600, 700, 19600, 4900, 14700}));
  auto all = ok(vat_summary_build(b.c, std::nullopt, std::nullopt));
  EXPECT_EQ(all.sales_vat, 21140);
  EXPECT_EQ(ok(vat_summary_build(b.c, d(""), d(""))), all);
  // With the start after the end, the added and the subtracted totals are both read up to the end,
  // so they cancel to zero.
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-02-01"), d("2025-01-01"))), VatSummary{});
  EXPECT_EQ(ok(trade_net_sum(b.c, "sale", "2025-01-01", "2025-01-31")), 150000);
  auto r = vat_summary_build(b.c, d("2025-01-01"), d("2025-01-xx"));
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-01-xx\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}

TEST(VatSummary, VoidedInTheNextMonthLeavesThere) {
  StatementBooks b;
  auto sale = b.sale("2025-03-10", b.customer, false, 100000, 14000);
  b.void_doc(sale, "2025-04-02");
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-03-01"), d("2025-03-31"))).sales_vat, 14000);
  // The reversal is the only thing dated in April, so the sum falls below zero; it is not held at
  // zero.
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-04-01"), d("2025-04-30"))).sales_vat, -14000);
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-03-01"), d("2025-04-30"))), VatSummary{});
  EXPECT_EQ(ok(trade_net_sum(b.c, "sale", "2025-04-01", "2025-04-30")), -100000);
  // More returns than sales, more input than output.
  b.sale_return("2025-05-03", b.customer, false, 10000, 1400);
  b.purchase("2025-05-04", b.supplier, false, 10000, 1400, b.item, 1000);
  auto may = ok(vat_summary_build(b.c, d("2025-05-01"), d("2025-05-31")));
  EXPECT_EQ(may.output, -1400);
  // Output is 0 - 1400 and input is 1400, so net is -1400 - 1400 = -2800.
  EXPECT_EQ(may.net, -2800);
}

TEST(VatReturn, TwelveMonthsWithPaymentsOpeningAndVoids) {
  StatementBooks b;
  // An opening VAT balance dated mid-year stands in every month and is never paid.
  b.opening("2024-06-30", {{"1101", 30000, 0}, {"2102", 0, 30000}});
  b.sale("2024-03-10", b.customer, false, 100000, 14000);
  auto voided = b.sale("2024-03-20", b.customer, false, 50000, 7000);
  b.void_doc(voided, "2024-04-02");
  b.purchase("2024-03-15", b.supplier, false, 20000, 2800, b.item, 1000);
  b.expense("2024-05-10", "2102", 20000);  // VAT paid to the authority
  // Falls on the first day after the year, so it must not reach December's end balance.
  b.sale("2025-01-01", b.customer, false, 1000, 140);

  auto r = ok(vat_return_build(b.c, 2024));
  EXPECT_EQ(r.year, 2024);
  EXPECT_EQ(r.vat_out_account, b.acct("2102"));
  ASSERT_EQ(r.months.size(), 12u);
  EXPECT_EQ(r.months[0], (VatReturnMonth{"2024-01", 0, 0, 0, 0, 0, 30000, 0, 30000}));
  // The later voided sale still counts in its own month: output 14000 + 7000, less input 2800,
  // gives 18200, and the balance goes from 30000 to 48200.
  EXPECT_EQ(r.months[2], (VatReturnMonth{"2024-03", 150000, 21000, 20000, 2800, 18200, 30000, 0, 48200}));
  EXPECT_EQ(r.months[3], (VatReturnMonth{"2024-04", -50000, -7000, 0, 0, -7000, 48200, 0, 41200}));
  // The expense debits the VAT account with no trade document behind it, so net is 0 and the fall
  // shows as paid: 41200 + 0 - 21200 = 20000.
  EXPECT_EQ(r.months[4], (VatReturnMonth{"2024-05", 0, 0, 0, 0, 0, 41200, 20000, 21200}));
  EXPECT_EQ(r.months[1].month, "2024-02");
  EXPECT_EQ(r.months[11], (VatReturnMonth{"2024-12", 0, 0, 0, 0, 0, 21200, 0, 21200}));

  // Each month's start and end are the accounts' balance before its first day
  // and before the next month's, lines on the boundaries included.
  b.journal("2024-07-31", {{"1101", 500, 0}, {"2102", 0, 500}});
  b.journal("2024-08-01", {{"1401", 300, 0}, {"1101", 0, 300}});
  b.journal("2024-12-31", {{"2102", 100, 0}, {"1101", 0, 100}});
  b.journal("2025-01-01", {{"2102", 100, 0}, {"1101", 0, 100}});
  r = ok(vat_return_build(b.c, 2024));
  auto years = year_months(2024);
  for (std::size_t i = 0; i < 12; ++i) {
    // The return carries one balance forward through the months' movements, while
    // vat_accounts_balance sums afresh up to each date. A line put in the wrong month would make
    // the two differ.
    EXPECT_EQ(r.months[i].start, ok(vat_accounts_balance(b.c, b.acct("2102"), b.acct("1401"), years[i].from))) << i;
    EXPECT_EQ(r.months[i].end, ok(vat_accounts_balance(b.c, b.acct("2102"), b.acct("1401"), years[i].next))) << i;
    EXPECT_EQ(r.months[i].paid, r.months[i].start + r.months[i].net - r.months[i].end);
  }
  // The July journal credits the VAT account by 500 without a trade document, so the balance rises
  // beyond net and paid turns negative. August's debit of 300 works the other way.
  EXPECT_EQ(r.months[6].paid, -500);
  EXPECT_EQ(r.months[7].paid, 300);
  // The journal of 2025-01-01 is left out, being dated on the first day after the year.
  EXPECT_EQ(r.months[11].end, 21200 + 500 - 300 - 100);

  // February of a leap year runs to the 29th.
  b.sale("2024-02-29", b.customer, false, 1000, 140);
  EXPECT_EQ(ok(vat_return_build(b.c, 2024)).months[1].output, 140);
}

TEST(VatReturn, YearsAndKeys) {
  StatementBooks b;
  // 1999 and 2101 lie just outside the accepted range; the years 2000 and 2100 below are its edges
  // and must pass.
  for (std::uint32_t y : {1999u, 2101u, 0u}) {
    auto r = vat_return_build(b.c, y);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), error_from_text("السنة غلط"));
  }
  EXPECT_EQ(ok(vat_return_build(b.c, 2000)).months[11].month, "2000-12");
  EXPECT_EQ(ok(vat_return_build(b.c, 2100)).months[0].month, "2100-01");
  // Without the setting that names the input VAT account, the whole return fails instead of
  // leaving that account out.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.vat_in'"));
  auto r = vat_return_build(b.c, 2024);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("ربط الحساب"));
}

TEST(YearMonths, BoundsOfEachMonth) {
  auto m = year_months(2023);
  ASSERT_EQ(m.size(), 12u);
  EXPECT_EQ(m[1].to, "2023-02-28");
  EXPECT_EQ(m[8].month, "2023-09");
  // September's next is the first two-digit month, so the leading zero must stop here.
  EXPECT_EQ(m[8].next, "2023-10-01");
  EXPECT_EQ(m[11].from, "2023-12-01");
  EXPECT_EQ(m[11].to, "2023-12-31");
  // December's next moves into the following year.
  EXPECT_EQ(m[11].next, "2024-01-01");
}
