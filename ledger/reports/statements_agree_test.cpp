// The statements of one posted book against each other and against the
// integrity checks: every figure that two statements both show must agree.
#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"
#include "ledger/core/ok_test.h"
#include "ledger/posting/posted_book_test.h"
#include "ledger/reports/balance_sheet.h"
#include "ledger/reports/cash_flow.h"
#include "ledger/reports/equity_changes.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/integrity_checks.h"
#include "ledger/reports/monthly_summary.h"
#include "ledger/reports/notes.h"
#include "ledger/reports/stock_report.h"
#include "ledger/reports/trial_balance.h"
#include "ledger/reports/vat_report.h"

namespace {

std::optional<std::string> d(const char* s) { return std::string(s); }

}  // namespace

TEST(StatementsAgree, OnAPostedBook) {
  Books b;
  post_statement_book(b.c);
  if (::testing::Test::HasFailure()) return;

  for (auto [from, to] : {std::pair{"2025-01-01", "2025-01-31"}, {"2025-02-01", "2025-02-28"},
                          {"2025-03-01", "2025-03-31"}, {"2025-02-01", "2025-03-31"}, {"", ""}}) {
    SCOPED_TRACE(std::string(from) + ".." + to);
    // The trial balance balances in every column.
    auto tb = ok(trial_balance_rows(b.c, d(from), d(to)));
    Money debit = 0, credit = 0, opening = 0, closing = 0, cash = 0;
    for (const auto& r : tb) {
      debit += r.debit;
      credit += r.credit;
      opening += r.opening_debit - r.opening_credit;
      closing += r.balance;
      if (r.code == "1101" || r.code == "1102") cash += r.balance;
    }
    EXPECT_EQ(debit, credit);
    EXPECT_EQ(opening, 0);
    EXPECT_EQ(closing, 0);

    // Income statement, balance sheet, cash flow and equity tell one story.
    auto is = ok(income_statement_build(b.c, d(from), d(to)));
    auto bs = ok(balance_sheet_build(b.c, to));
    EXPECT_EQ(bs.difference, 0);
    auto cf = ok(cash_flow_build(b.c, from, to));
    EXPECT_EQ(cf.net_profit, is.net_profit);
    EXPECT_EQ(cf.cash_books, cash);
    EXPECT_EQ(cf.cash_end, cf.cash_books);
    EXPECT_EQ(cf.difference, 0);
    auto ec = ok(equity_changes_build(b.c, from, to));
    EXPECT_EQ(ec.rows[1].values[5], is.net_profit);
    EXPECT_EQ(ec.balance_sheet_total, bs.total_equity);
    EXPECT_EQ(ec.difference, 0);

    // The notes break the balance sheet's sections down without losing anything.
    auto fn = ok(fin_notes_build(b.c, to));
    ASSERT_EQ(fn.notes.size(), bs.assets.size() + bs.liabilities.size());
    for (std::size_t i = 0; i < fn.notes.size(); ++i) {
      const Section& s = i < bs.assets.size() ? bs.assets[i] : bs.liabilities[i - bs.assets.size()];
      EXPECT_EQ(fn.notes[i].total_label, "إجمالي " + s.title);
      EXPECT_EQ(fn.notes[i].total, s.total);
      Money lines = 0;
      for (const auto& l : fn.notes[i].lines) lines += l.amount;
      EXPECT_EQ(lines, s.total) << fn.notes[i].title;
    }

    // The stock report closes on the inventory account.
    Money stock = 0;
    for (const auto& r : ok(stock_report_build(b.c, d(from), d(to)))) stock += r.closing_value;
    for (const auto& s : bs.assets)
      if (s.title == "مخزون") EXPECT_EQ(s.total, stock);
  }

  // The opening balances are brought in, never moved.
  for (const auto& r : ok(trial_balance_rows(b.c, d("2025-01-01"), d("2025-01-31"))))
    if (r.code == "3101") EXPECT_EQ(r.opening_credit, 120000);
  auto vr = ok(vat_return_build(b.c, 2025));
  EXPECT_EQ(vr.months[0].start, 3000);
  // The cash sale of February voided on the 2nd of March: in February's VAT,
  // out of March's.
  EXPECT_EQ(vr.months[1].output, 560 + 840);
  EXPECT_EQ(vr.months[2].output, -840);
  EXPECT_EQ(vr.months[2].sales, -6000);

  // Net sales of January: 13900 cash (after both discounts), 34000 on credit, 8000 returned.
  EXPECT_EQ(ok(income_statement_build(b.c, d("2025-01-01"), d("2025-01-31"))).sales.total, 39900);
  EXPECT_EQ(ok(vat_summary_build(b.c, d("2025-01-01"), d("2025-01-31"))).output, 1946 + 4760 - 1120);

  // The whole history: the income statement's profit is the balance sheet's.
  auto is = ok(income_statement_build(b.c, std::nullopt, std::nullopt));
  EXPECT_EQ(is.net_profit, ok(balance_sheet_build(b.c, "2025-12-31")).profit);
  EXPECT_NE(is.net_profit, 0);

  // The year month by month adds up to the year.
  auto year = ok(income_statement_build(b.c, d("2025-01-01"), d("2025-12-31")));
  Money net = 0, sales = 0, collections = 0;
  for (const auto& m : ok(monthly_summary_build(b.c, 2025))) {
    net += m.net_profit;
    sales += m.sales;
    collections += m.collections;
  }
  EXPECT_EQ(net, year.net_profit);
  EXPECT_EQ(sales, year.sales.total);
  EXPECT_EQ(collections, ok(party_cash_movement(b.c, PartyKind::Customer, "2025-01-01", "2025-12-31")));
  auto vat = ok(vat_summary_build(b.c, d("2025-01-01"), d("2025-12-31")));
  Money output = 0, input = 0;
  for (const auto& m : ok(vat_return_build(b.c, 2025)).months) {
    output += m.output;
    input += m.input;
    EXPECT_EQ(m.paid, 0) << m.month;  // only trade documents moved the VAT accounts
  }
  EXPECT_EQ(output, vat.output);
  EXPECT_EQ(input, vat.input);

  for (const auto& r : ok(integrity_checks_run(b.c))) EXPECT_TRUE(r.ok) << r.name << ": " << r.detail;
}

TEST(StatementsAgree, ACorruptedStoredTotalFailsItsCheck) {
  using Failed = std::vector<std::pair<std::string, std::string>>;  // name, detail
  const std::pair<const char*, Failed> cases[] = {
      {"UPDATE docs SET total = 100 WHERE kind = 'receipt'", {{"مفيش سند متوزع بأكتر من قيمته", "0.01 / 0"}}},
      {"UPDATE docs SET vat = vat + 1 WHERE kind = 'sale' AND number = 1",
       {{"ضريبة المخرجات في الفواتير = حركة الحساب", "61.47 / 61.46"}}},
      {"UPDATE docs SET vat = vat - 100 WHERE kind = 'purchase' AND number = 1",
       {{"ضريبة المدخلات في الفواتير = حركة الحساب", "90 / 91"}}},
      {"UPDATE items SET stock_value = stock_value + 1 WHERE name = 'صابون'",
       {{"قيمة مخزون الأصناف = حساب المخزون", "550.01 / 550"}, {"حركات المخزون = أرصدة الأصناف", "0.01 / 0"}}},
  };
  for (const auto& [sql, expected] : cases) {
    Books b;
    post_statement_book(b.c);
    for (const auto& r : ok(integrity_checks_run(b.c))) EXPECT_TRUE(r.ok) << r.name;
    ASSERT_TRUE(b.c.exec(sql)) << sql;
    auto after = ok(integrity_checks_run(b.c));
    ASSERT_EQ(after.size(), 13u);
    Failed failed;
    for (const auto& r : after)
      if (!r.ok) failed.emplace_back(r.name, r.detail);
    EXPECT_EQ(failed, expected) << sql;
  }
}
