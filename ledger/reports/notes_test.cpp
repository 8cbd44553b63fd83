/*
 * Checks the notes against books whose balances can be added up by hand: the grouping by category,
 * the breakdown by party and item, the cut to eight lines, and the policy texts that depend on
 * settings. The cut is tested both through whole notes and by calling it directly with short
 * lists.
 */
#include "ledger/reports/notes.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

namespace {

using Lines = std::vector<LabeledAmount>;

}  // namespace

TEST(FinNotes, NotesByCategoryWithPartiesAndItems) {
  StatementBooks b;
  // Cash ends at 50000 - 9000 - 700 = 40300. The first item's stock is the opening 10000 plus the
  // 5000 purchase, so it ranks below the second item's 20000. The sales here name no item and
  // leave stock alone.
  b.opening("2025-01-01", {{"1101", 50000, 0}, {"1301", 30000, 0}, {"3101", 0, 80000}},
            {{b.item, 2000, 10000}, {b.item2, 1000, 20000}});
  b.sale("2025-01-05", b.customer, false, 10000, 1400);
  b.sale("2025-01-06", b.customer2, false, 3000, 420);
  b.purchase("2025-01-07", b.supplier, false, 5000, 700, b.item, 1000);
  b.journal("2025-01-08", {{"1102", 9000, 0}, {"1101", 0, 9000}});
  b.journal("2025-01-09", {{"1202", 700, 0, std::nullopt, b.employee}, {"1101", 0, 700}});
  // Adds 114 with VAT to the customers: the January notes must stay at 14820, while the open-ended
  // call further down reaches 14934.
  b.sale("2025-02-01", b.customer, false, 100, 14);  // after as_of

  auto fn = ok(fin_notes_build(b.c, "2025-01-31"));
  EXPECT_EQ(fn.as_of, "2025-01-31");
  ASSERT_EQ(fn.notes.size(), 6u);
  EXPECT_EQ(fn.notes[0], (Note{"إيضاح (1): نقدية وبنوك", {{"1101  الخزينة", 40300}, {"1102  البنك", 9000}},
                               "إجمالي نقدية وبنوك", 49300}));
  EXPECT_EQ(fn.notes[1], (Note{"إيضاح (2): عملاء", {{"شركة النور", 11400}, {"محل الأمل", 3420}}, "إجمالي عملاء", 14820}));
  EXPECT_EQ(fn.notes[2].title, "إيضاح (3): أصول متداولة أخرى");
  EXPECT_EQ(fn.notes[2].lines, (Lines{{"1202  سلف الموظفين", 700}, {"1401  ضريبة القيمة المضافة - مدخلات", 700}}));
  EXPECT_EQ(fn.notes[3], (Note{"إيضاح (4): مخزون", {{"صنف ب", 20000}, {"صنف أ", 15000}}, "إجمالي مخزون", 35000}));
  EXPECT_EQ(fn.notes[4], (Note{"إيضاح (5): موردون", {{"مورد الدلتا", 5700}}, "إجمالي موردون", 5700}));
  EXPECT_EQ(fn.notes[5].title, "إيضاح (6): التزامات أخرى");
  // Output VAT is the 1400 and 420 of the two January sales; the February sale's 14 is left out.
  EXPECT_EQ(fn.notes[5].lines, (Lines{{"2102  ضريبة القيمة المضافة - مخرجات", 1820}}));

  // An empty as_of is an open end; a bad one is refused.
  EXPECT_EQ(ok(fin_notes_build(b.c, "")).notes[1].total, 14934);
  // February has no 30th day, so a date of the right shape is still refused.
  auto r = fin_notes_build(b.c, "2025-02-30");
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}

TEST(FinNotes, TopEightThenOtherBalances) {
  StatementBooks b;
  std::vector<std::int64_t> ids;
  for (int i = 1; i <= 10; ++i)
    ids.push_back(b.insert("INSERT INTO parties (kind, code, name) VALUES ('customer', 'K" + std::to_string(i) +
                           "', 'عميل " + std::to_string(i) + "')"));
  // Customer number n owes n × 10000, which makes 550000 in all and puts the latest inserted
  // customer first in the note.
  for (int i = 0; i < 10; ++i) b.sale("2025-01-05", ids[i], false, (i + 1) * 10000, 0);
  // One customer with a credit balance is never named.
  b.receipt("2025-01-06", b.customer2, 5000);

  auto fn = ok(fin_notes_build(b.c, "2025-01-31"));
  const Note* customers = nullptr;
  // Found by its total label, since the title carries a number that depends on which other
  // categories have balances.
  for (const auto& n : fn.notes)
    if (n.total_label == "إجمالي عملاء") customers = &n;
  ASSERT_TRUE(customers);
  ASSERT_EQ(customers->lines.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(customers->lines[i], (LabeledAmount{"عميل " + std::to_string(10 - i), (10 - i) * 10000}));
  // The remainder holds the two smallest debts, 20000 and 10000, less the 5000 credit balance that
  // is not named.
  EXPECT_EQ(customers->lines[8], (LabeledAmount{"أرصدة أخرى", 20000 + 10000 - 5000}));
  EXPECT_EQ(customers->total, 550000 - 5000);
}

TEST(FinNotes, LinesCut) {
  // Equal amounts keep their order; zeros go; what the sub-ledger misses of the
  // account stands in "أرصدة أخرى".
  EXPECT_EQ(note_lines_cut({{"أ", 100}, {"ب", 0}, {"ج", 300}, {"د", 100}}, 500),
            (Lines{{"ج", 300}, {"أ", 100}, {"د", 100}}));
  // The lines explain 100 of the account's 150, so the missing 50 is shown as the remainder.
  EXPECT_EQ(note_lines_cut({{"أ", 100}}, 150), (Lines{{"أ", 100}, {"أرصدة أخرى", 50}}));
  // Neither negative line may be named, so the remainder is the whole -150.
  EXPECT_EQ(note_lines_cut({{"أ", -100}, {"ب", -50}}, -150), (Lines{{"أرصدة أخرى", -150}}));
  // No lines and a zero account give an empty list, without a remainder line of zero.
  EXPECT_EQ(note_lines_cut({}, 0), Lines{});
}

TEST(FinNotes, ZeroBalancesAndPolicies) {
  StatementBooks b;
  b.journal("2025-01-01", {{"1102", 100, 0}, {"3101", 0, 100}});
  // Brings the bank account back to zero, 100 - 100, and opens a loan of 400 that the next entry
  // repays; cash is left with 500 - 400 = 100.
  b.journal("2025-01-02", {{"1101", 500, 0}, {"1102", 0, 100}, {"2201", 0, 400}});
  b.journal("2025-01-03", {{"2201", 400, 0}, {"1101", 0, 400}});
  auto fn = ok(fin_notes_build(b.c, "2025-01-31"));
  ASSERT_EQ(fn.notes.size(), 1u);  // the loans category is all zero
  EXPECT_EQ(fn.notes[0].lines, (Lines{{"1101  الخزينة", 100}}));

  ASSERT_EQ(fn.policies.size(), 6u);
  EXPECT_EQ(fn.policies[2],
            "الإيراد: المبيعات بالصافي بعد الخصم والمردودات وقبل ضريبة القيمة المضافة (14%)، والضريبة التزام.");
  EXPECT_EQ(fn.policies[3],
            "الأصول الثابتة: بالتكلفة، وبتتهلك بالقسط الثابت الشهري من شهر الشراء. أرباح أو خسائر البيع بتظهر في قائمة الدخل.");
  struct Case {
    const char* vat;
    const char* same_month;  // null: no setting
    const char* rate;
    const char* start;
  };
  // The last case stores "00", which shows that the setting is compared as text: it is not "0", so
  // the purchase month stays.
  for (Case k : {Case{"1450", "0", "14.5", "من الشهر اللي بعد الشراء"}, Case{"1400", "1", "14", "من شهر الشراء"},
                 Case{"1400", nullptr, "14", "من شهر الشراء"}, Case{"1400", "00", "14", "من شهر الشراء"}}) {
    ASSERT_TRUE(sql_run(b.c, "UPDATE settings SET value = ?1 WHERE key = 'vat_bp'", k.vat));
    // Clears the row left by the case before, so that the null case really runs without the
    // setting.
    ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'dep_same_month'"));
    if (k.same_month)
      ASSERT_TRUE(sql_run(b.c, "INSERT INTO settings (key, value) VALUES ('dep_same_month', ?1)", k.same_month));
    fn = ok(fin_notes_build(b.c, "2025-01-31"));
    // The opening bracket is part of the text searched for, so a rate that merely ends in the same
    // digits would not match.
    EXPECT_NE(fn.policies[2].find(std::string("(") + k.rate + "%)"), std::string::npos) << k.vat;
    EXPECT_NE(fn.policies[3].find(k.start), std::string::npos) << (k.same_month ? k.same_month : "none");
  }
}
