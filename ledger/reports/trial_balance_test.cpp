/*
 * Runs trial_balance_rows on books built through StatementBooks and checks the rows by account
 * code. Whole-row comparisons list the fields in declaration order: code, name, type, opening
 * debit, opening credit, debit, credit, balance. Balances are signed with debit positive, so
 * accounts that normally stand in credit close below zero.
 */
#include "ledger/reports/trial_balance.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

namespace {

// Finds a row by code. The pointer refers into the caller's vector, so it must be used before that
// vector is reassigned, as several tests do with rows.
const TrialBalanceRow* row(const std::vector<TrialBalanceRow>& rows, const std::string& code) {
  for (const auto& r : rows)
    if (r.code == code) return &r;
  // A missing code fails the test without stopping it, so callers still need something they can
  // dereference; the static blank row gives them that.
  ADD_FAILURE() << "no row " << code;
  static TrialBalanceRow none;
  return &none;
}

}  // namespace

TEST(TrialBalance, NewBooksListEveryAccountWithZeros) {
  StatementBooks b;
  // Deactivates one account to show that it is still listed; the last check of this test looks it
  // up.
  ASSERT_TRUE(b.c.exec("UPDATE accounts SET active = 0 WHERE code = '5206'"));
  auto rows = ok(trial_balance_rows(b.c, std::nullopt, std::nullopt));
  EXPECT_EQ(static_cast<std::int64_t>(rows.size()), *sql_i64(b.c, "SELECT count(*) FROM accounts"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) {
      // Strictly less, so a code listed twice fails here as well as a wrong order.
      EXPECT_LT(rows[i - 1].code, rows[i].code);
    }
    // Only the three texts are copied from the row, so equality demands that all five amounts are
    // zero.
    EXPECT_EQ(rows[i], (TrialBalanceRow{rows[i].code, rows[i].name, rows[i].type}));
  }
  EXPECT_EQ(row(rows, "1101")->name, "الخزينة");
  EXPECT_EQ(row(rows, "1101")->type, "asset");
  EXPECT_EQ(row(rows, "5206")->code, "5206");
}

TEST(TrialBalance, OpeningPeriodAndLaterLines) {
  StatementBooks b;
  // The opening document is dated inside the period and still counts as opening.
  b.opening("2025-01-15", {{"1101", 100000, 0}, {"3101", 0, 150000}, {"1102", 50000, 0}});
  b.journal("2024-12-31", {{"1102", 0, 70000}, {"2201", 70000, 0}});  // before the period
  b.receipt("2025-01-20", b.customer, 30000);
  b.expense("2025-02-10", "5202", 20000);  // after the period
  auto rows = ok(trial_balance_rows(b.c, std::string("2025-01-01"), std::string("2025-01-31")));
  EXPECT_EQ(*row(rows, "1101"), (TrialBalanceRow{"1101", "الخزينة", "asset", 100000, 0, 30000, 0, 130000}));
  // The opening document's 50000 less the December credit of 70000 leaves -20000, shown as an
  // opening credit of 20000.
  EXPECT_EQ(*row(rows, "1102"), (TrialBalanceRow{"1102", "البنك", "asset", 0, 20000, 0, 0, -20000}));
  EXPECT_EQ(*row(rows, "3101"), (TrialBalanceRow{"3101", "رأس المال", "equity", 0, 150000, 0, 0, -150000}));
  EXPECT_EQ(row(rows, "1201")->credit, 30000);
  // The expense of February 10 lies after the end, so the account is listed with zeros.
  EXPECT_EQ(*row(rows, "5202"), (TrialBalanceRow{"5202", "إيجارات", "expense"}));

  Money debit = 0, credit = 0, open = 0, closing = 0;
  for (const auto& r : rows) {
    debit += r.debit;
    credit += r.credit;
    // The two opening columns are joined again into one signed amount, because only the signed
    // amounts cancel across accounts when every entry balances.
    open += r.opening_debit - r.opening_credit;
    closing += r.balance;
  }
  EXPECT_EQ(debit, credit);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(closing, 0);

  // Dated after `to`, the opening document counts nowhere.
  rows = ok(trial_balance_rows(b.c, std::nullopt, std::string("2025-01-10")));
  EXPECT_EQ(*row(rows, "1101"), (TrialBalanceRow{"1101", "الخزينة", "asset"}));
  // With the start open nothing lies before the period, so the December journal is now movement
  // instead of opening balance.
  EXPECT_EQ(row(rows, "1102")->credit, 70000);

  // A start after the end: no period movement, the opening holds everything up to `to`.
  rows = ok(trial_balance_rows(b.c, std::string("2025-03-01"), std::string("2025-01-31")));
  // 130000 is the opening document's 100000 plus the receipt of 30000, both dated by January 31.
  EXPECT_EQ(*row(rows, "1101"), (TrialBalanceRow{"1101", "الخزينة", "asset", 130000, 0, 0, 0, 130000}));
}

TEST(TrialBalance, VoidedSaleAndItsReversalBothCount) {
  StatementBooks b;
  auto sale = b.sale("2025-03-10", b.customer, false, 100000, 14000);
  b.void_doc(sale, "2025-03-12");
  auto rows = ok(trial_balance_rows(b.c, std::string("2025-03-01"), std::string("2025-03-31")));
  // The sale debits 100000 plus 14000 VAT and its reversal credits the same. Both columns keep the
  // full 114000; only the balance nets to zero.
  EXPECT_EQ(*row(rows, "1201"), (TrialBalanceRow{"1201", "العملاء", "asset", 0, 0, 114000, 114000, 0}));
  EXPECT_EQ(*row(rows, "4101"), (TrialBalanceRow{"4101", "إيرادات المبيعات", "revenue", 0, 0, 100000, 100000, 0}));
  // Voided in the next period: the sale stands in March's closing, April brings it in and takes it out.
  auto sale2 = b.sale("2025-03-20", b.customer, false, 50000, 7000);
  b.void_doc(sale2, "2025-04-02");
  rows = ok(trial_balance_rows(b.c, std::string("2025-04-01"), std::string("2025-04-30")));
  // March's credit of 7000 is April's opening credit, and the reversal's debit of 7000 brings the
  // balance to zero.
  EXPECT_EQ(*row(rows, "2102"), (TrialBalanceRow{"2102", "ضريبة القيمة المضافة - مخرجات", "liability", 0, 7000, 7000, 0, 0}));
}

TEST(TrialBalance, CodesSortAsText) {
  StatementBooks b;
  ASSERT_TRUE(b.c.exec("INSERT INTO accounts (code, name, type, category) VALUES ('9', 'تسعة', 'asset', ''), "
                       "('10', 'عشرة', 'asset', '')"));
  auto rows = ok(trial_balance_rows(b.c, std::nullopt, std::nullopt));
  std::size_t at10 = 0, at9 = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].code == "10") at10 = i;
    if (rows[i].code == "9") at9 = i;
  }
  // As text "10" sorts before "9", the reverse of their numeric order. The other account codes
  // must fall between them for these two positions to hold.
  EXPECT_EQ(at10, 0u);
  EXPECT_EQ(at9, rows.size() - 1);
}

TEST(TrialBalance, EndsOpenWhenAbsentOrEmptyAndRefusedWhenNotDates) {
  StatementBooks b;
  b.opening("2030-06-30", {{"1101", 500, 0}, {"3101", 0, 500}});
  b.receipt("2031-01-05", b.customer, 200);
  auto whole = ok(trial_balance_rows(b.c, std::nullopt, std::nullopt));
  EXPECT_EQ(ok(trial_balance_rows(b.c, std::string(), std::string())), whole);
  // Even with both ends open, the opening document's 500 stays in the opening column and only the
  // receipt's 200 is movement.
  EXPECT_EQ(*row(whole, "1101"), (TrialBalanceRow{"1101", "الخزينة", "asset", 500, 0, 200, 0, 700}));

  // The first has the right shape but is no calendar day. The last lacks the zero in its month,
  // which comparing dates as text depends on.
  for (const char* bad : {"2025-02-30", "2025/01/01", "x", "2025-1-01"}) {
    auto r = trial_balance_rows(b.c, std::string(bad), std::nullopt);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(error_text(r.error()), std::string("التاريخ \"") + bad + "\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
    EXPECT_FALSE(trial_balance_rows(b.c, std::nullopt, std::string(bad))) << bad;
  }
}
