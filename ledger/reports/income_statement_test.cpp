/*
 * Checks the income statement on books posted by each test: the empty period, the sections of the
 * seed chart, the grouping of expenses by category, and the failures on bad keys and dates. Two
 * tests also build the balance sheet from the same books and compare its profit. The helpers
 * reduce sections to titles and codes, so a comparison covers both membership and order.
 */
#include "ledger/reports/income_statement.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/balance_sheet.h"
#include "ledger/reports/statement_books_test.h"

namespace {

std::vector<std::string> titles(const std::vector<Section>& s) {
  std::vector<std::string> out;
  for (const auto& x : s) out.push_back(x.title);
  return out;
}

std::vector<std::string> codes(const Section& s) {
  std::vector<std::string> out;
  for (const auto& l : s.lines) out.push_back(l.code);
  return out;
}

}  // namespace

TEST(IncomeStatement, EmptyPeriod) {
  StatementBooks b;
  auto is = ok(income_statement_build(b.c, std::string("2025-01-01"), std::string("2025-01-31")));
  // With no movement only the two fixed sections keep their titles; the category lists are empty
  // and the totals stay 0.
  IncomeStatement want;
  want.sales.title = "صافي المبيعات";
  want.cost_of_sales.title = "تكلفة المبيعات";
  EXPECT_EQ(is, want);
}

TEST(IncomeStatement, SectionsOfTheSeedChart) {
  StatementBooks b;
  b.purchase("2025-01-02", b.supplier, false, 60000, 8400, b.item, 6000);
  b.sale("2025-01-05", b.customer, false, 100000, 14000, b.item, 4000, 40000);
  b.sale_return("2025-01-07", b.customer, false, 10000, 1400, std::nullopt, b.item, 1000, 10000);
  b.adjustment("2025-01-08", b.item, -500, 5000);
  b.expense("2025-01-10", "5201", 15000);
  b.expense("2025-01-10", "5301", 4000);
  b.journal("2025-01-12", {{"1101", 3000, 0}, {"4201", 0, 3000}});
  b.journal("2025-01-13", {{"2101", 1000, 0, b.supplier}, {"4202", 0, 1000}});
  // An opening document inside the period never enters the income statement.
  b.opening("2025-01-01", {{"1101", 7000, 0}, {"4201", 0, 7000}});

  auto is = ok(income_statement_build(b.c, std::nullopt, std::string("2025-01-31")));
  EXPECT_EQ(is.sales.title, "صافي المبيعات");
  EXPECT_EQ(codes(is.sales), (std::vector<std::string>{"4101", "4102"}));
  // The return appears at its net 10000, without the 1400 on top of it, and negative inside the
  // sales section.
  EXPECT_EQ(is.sales.lines[1], (SectionLine{"4102", "مردودات ومسموحات المبيعات", -10000, b.acct("4102")}));
  EXPECT_EQ(is.sales.total, 90000);
  EXPECT_EQ(codes(is.cost_of_sales), (std::vector<std::string>{"5101", "5102"}));
  // The sale's cost of 40000, less 10000 for the returned goods, plus the 5000 stock shortage,
  // makes 35000.
  EXPECT_EQ(is.cost_of_sales.total, 35000);
  EXPECT_EQ(is.gross_profit, 55000);
  EXPECT_EQ(titles(is.expenses), (std::vector<std::string>{"مصروفات تشغيلية", "مصروفات إدارية"}));
  EXPECT_EQ(is.total_expenses, 19000);
  EXPECT_EQ(is.operating_profit, 36000);
  ASSERT_EQ(titles(is.other_revenue), (std::vector<std::string>{"إيرادات أخرى"}));
  EXPECT_EQ(codes(is.other_revenue[0]), (std::vector<std::string>{"4201", "4202"}));
  EXPECT_EQ(is.other_revenue[0].total, 4000);
  // 55000 gross profit - 19000 expenses + 4000 other revenue = 40000; the 7000 of the opening
  // document is not in it.
  EXPECT_EQ(is.net_profit, 40000);

  // The balance sheet of the same books shows the same profit, plus the opening's.
  auto bs = ok(balance_sheet_build(b.c, "2025-01-31"));
  EXPECT_EQ(bs.profit, 47000);
  EXPECT_EQ(bs.difference, 0);
}

TEST(IncomeStatement, GroupsByCategoryInOrderOfFirstAccount) {
  StatementBooks b;
  // The first category is given to two accounts with another category's account between them by
  // code, and one account has no category at all.
  ASSERT_TRUE(b.c.exec("INSERT INTO accounts (code, name, type, category) VALUES "
                       "('5202x', 'أ', 'expense', 'ك1'), ('5250', 'ب', 'expense', 'ك2'), "
                       "('5310', 'ج', 'expense', 'ك1'), ('5400', 'د', 'expense', ''), "
                       "('5401', 'هـ', 'expense', 'أخرى'), ('5402', 'و', 'expense', 'ك3')"));
  for (const char* code : {"5202x", "5250", "5310", "5400", "5401"}) b.expense("2025-02-01", code, 100);
  b.journal("2025-02-02", {{"5402", 100, 0}, {"1101", 0, 100}});
  b.journal("2025-02-03", {{"1101", 100, 0}, {"5402", 0, 100}});  // back to 0: no section
  auto is = ok(income_statement_build(b.c, std::nullopt, std::nullopt));
  // The account without a category gets the title "أخرى" but keeps a section apart from the
  // account whose category really is that word, so the title appears twice.
  EXPECT_EQ(titles(is.expenses), (std::vector<std::string>{"ك1", "ك2", "أخرى", "أخرى"}));
  // 5310 joins 5202x although 5250 lies between them, because a section takes its place from its
  // first account.
  EXPECT_EQ(codes(is.expenses[0]), (std::vector<std::string>{"5202x", "5310"}));
  EXPECT_EQ(is.expenses[0].total, 200);
  EXPECT_EQ(codes(is.expenses[2]), (std::vector<std::string>{"5400"}));
  EXPECT_EQ(codes(is.expenses[3]), (std::vector<std::string>{"5401"}));
  // Five accounts of 100 each; 5402 nets to 0 and adds nothing.
  EXPECT_EQ(is.total_expenses, 500);
  EXPECT_EQ(is.net_profit, -500);
}

TEST(IncomeStatement, RevenueOfThePeriodKeysAndDates) {
  StatementBooks b;
  b.journal("2025-03-01", {{"1101", 100000, 0}, {"4101", 0, 100000}});
  auto is = ok(income_statement_build(b.c, std::string("2025-03-01"), std::string("2025-03-31")));
  EXPECT_EQ(is.net_profit, 100000);
  // The books hold no earlier result, so the profit of March alone equals the balance sheet's.
  EXPECT_EQ(ok(balance_sheet_build(b.c, "2025-03-31")).profit, 100000);

  // The key is required even though these books have no cost of sales.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.cogs'"));
  auto r = income_statement_build(b.c, std::nullopt, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("ربط الحساب"));
  // The key now exists but names a code that is not in the chart, which gives a different kind of
  // error from a missing key.
  ASSERT_TRUE(b.c.exec("INSERT INTO settings (key, value) VALUES ('acc.cogs', '5999')"));
  r = income_statement_build(b.c, std::nullopt, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Invalid);

  // The acc.cogs binding is still broken here, so getting the date's message also shows that the
  // dates are checked before the account keys.
  r = income_statement_build(b.c, std::string("2025-02-29"), std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-02-29\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}
