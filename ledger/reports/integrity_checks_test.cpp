/*
 * Builds small books, runs integrity_checks_run over them and compares the name, verdict and text
 * of the results, first on sound books and then on damaged ones. Each test or table case starts
 * from a StatementBooks of its own, so no damage carries over. Results are picked by zero-based
 * position, which ties the tests to the order in which the run pushes its checks. The later tests
 * cover runs that must fail outright and runs where the connection reads alone.
 */
#include "ledger/reports/integrity_checks.h"

#include <gtest/gtest.h>

#include <tuple>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

namespace {

// In the order the run pushes them: renaming, moving or adding a check means changing this list
// and the indexes used below.
const std::vector<std::string> kNames = {
    "ميزان المراجعة متزن",
    "كل القيود متزنة",
    "أرصدة العملاء = حساب العملاء",
    "مرتبات الموظفين المستحقة = حساب المرتبات المستحقة",
    "سلف الموظفين = حساب السلف",
    "أرصدة الموردين = حساب الموردين",
    "قيمة مخزون الأصناف = حساب المخزون",
    "حركات المخزون = أرصدة الأصناف",
    "مفيش أصناف برصيد سالب",
    "الخدمات مالهاش حركة مخزون",
    "ضريبة المخرجات في الفواتير = حركة الحساب",
    "ضريبة المدخلات في الفواتير = حركة الحساب",
    "مفيش سند متوزع بأكتر من قيمته",
};

// A small book touching every pair the checks compare.
void trade(StatementBooks& b) {
  // 10000 thousandths cost 50000, so the later moves are valued at 5 per thousandth: 4000 go out
  // at 20000 and 400 come back at 2000. With the voided sale undone, 50000 - 20000 + 2000 = 32000
  // stays in stock, the 320 expected further down.
  b.purchase("2025-01-02", b.supplier, false, 50000, 7000, b.item, 10000);
  auto sale = b.sale("2025-01-05", b.customer, false, 100000, 14000, b.item, 4000, 20000);
  b.sale_return("2025-01-06", b.customer, false, 10000, 1400, sale, b.item, 400, 2000);
  auto r = b.receipt("2025-01-07", b.customer, 50000);
  // Allocates the receipt in full. Only a sum above the total counts as over-allocated, so 50000
  // against 50000 passes, and lowering the total later is enough to break it.
  b.allocate(r, sale, 50000);
  auto voided = b.sale("2025-01-08", std::nullopt, true, 20000, 2800, b.item, 1000, 5000);
  // The invoice side takes the 2800 of VAT off through the voided table, while the account side
  // counts the reversal through the document it refers to. Both must happen for the two figures to
  // agree.
  b.void_doc(voided, "2025-02-01");
  // The employee on the 2104 line puts it in the sub-ledger sum; without one only the account's
  // balance would move.
  b.journal("2025-01-31", {{"5201", 100000, 0}, {"2104", 0, 100000, std::nullopt, b.employee}});
  b.journal("2025-01-20", {{"1202", 30000, 0, std::nullopt, b.employee}, {"1101", 0, 30000}});
}

}  // namespace

TEST(CheckFigure, ShortestDecimalOfHundredths) {
  struct Case {
    std::int64_t v;
    const char* text;
  };
  // The fixed format keeps large values out of exponent form, and the shortest digits drop
  // trailing zeros, so 150000 gives 1500 and not 1500.00.
  for (Case k : {Case{123456, "1234.56"}, Case{100, "1"}, Case{-50, "-0.5"}, Case{0, "0"}, Case{12345, "123.45"},
                 Case{150000, "1500"}, Case{-5, "-0.05"}, Case{3, "0.03"}, Case{1, "0.01"},
                 Case{100000000000000000, "1000000000000000"}, Case{-114000, "-1140"}})
    EXPECT_EQ(check_figure(k.v), k.text) << k.v;
  std::vector<CheckResult> list;
  check_push(list, "x", 1140, 1140);
  check_push(list, "y", 3, 0);
  EXPECT_EQ(list, (std::vector<CheckResult>{{"x", true, "11.4 / 11.4"}, {"y", false, "0.03 / 0"}}));
}

TEST(IntegrityChecks, NewBooksPassEveryCheck) {
  StatementBooks b;
  auto list = ok(integrity_checks_run(b.c));
  ASSERT_EQ(list.size(), 13u);
  // Empty tables still get one span, whose sums are 0. Signs are flipped on integers, so no figure
  // reads -0.
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(list[i], (CheckResult{kNames[i], true, "0 / 0"})) << i;
}

TEST(IntegrityChecks, FiguresOfAPostedBook) {
  StatementBooks b;
  b.sale("2025-01-05", b.customer, false, 1000, 140);
  b.purchase("2025-01-06", b.supplier, false, 50000, 0, b.item, 1000);
  b.journal("2025-01-31", {{"5201", 100000, 0}, {"2104", 0, 100000, std::nullopt, b.employee}});
  auto list = ok(integrity_checks_run(b.c));
  EXPECT_EQ(list[2].detail, "11.4 / 11.4");
  // The credit of 100000 is a balance of -100000, and this check negates both sides. The supplier
  // check does not, hence -500 below.
  EXPECT_EQ(list[3].detail, "1000 / 1000");
  EXPECT_EQ(list[5].detail, "-500 / -500");
  EXPECT_EQ(list[6].detail, "500 / 500");
  EXPECT_EQ(list[10].detail, "1.4 / 1.4");
  for (const auto& r : list) EXPECT_TRUE(r.ok) << r.name << " " << r.detail;

  StatementBooks full;
  trade(full);
  list = ok(integrity_checks_run(full.c));
  for (const auto& r : list) EXPECT_TRUE(r.ok) << r.name << " " << r.detail;
  EXPECT_EQ(list[10].detail, "126 / 126");  // 140 - 14, the voided sale on both sides
  EXPECT_EQ(list[11].detail, "70 / 70");
}

TEST(IntegrityChecks, EntriesWrittenApartAreStillSummedWhole) {
  // Two entries whose lines were written in turns, one of them unbalanced,
  // as only a raw write could leave them.
  StatementBooks b;
  ASSERT_TRUE(b.c.exec(
      "INSERT INTO docs (kind, number, date) VALUES ('journal', 901, '2025-02-01'), ('journal', 902, '2025-02-01');"
      "INSERT INTO journal_entries (doc_id, date) SELECT id, date FROM docs WHERE number IN (901, 902);"));
  const std::int64_t a = *sql_i64(b.c, "SELECT e.id FROM journal_entries e JOIN docs d ON d.id = e.doc_id WHERE d.number = 901");
  const std::int64_t z = *sql_i64(b.c, "SELECT e.id FROM journal_entries e JOIN docs d ON d.id = e.doc_id WHERE d.number = 902");
  // The runs leave +100, +50, -100 and -40, none of them balanced alone. Added up by entry, the
  // first comes to 0 and the second to 10, so one entry is counted, shown as 0.01 because counts
  // are divided by 100 too.
  for (auto [entry, debit, credit] : {std::tuple{a, 100, 0}, {z, 50, 0}, {a, 0, 100}, {z, 0, 40}})
    ASSERT_TRUE(sql_run(b.c, "INSERT INTO journal_lines (entry_id, account_id, debit, credit) VALUES (?1, 1, ?2, ?3)",
                        entry, debit, credit));
  auto list = ok(integrity_checks_run(b.c));
  EXPECT_EQ(list[0], (CheckResult{"ميزان المراجعة متزن", false, "1.5 / 1.4"}));
  EXPECT_EQ(list[1], (CheckResult{"كل القيود متزنة", false, "0.01 / 0"}));
}

TEST(IntegrityChecks, EachCorruptionFailsItsCheck) {
  struct Case {
    const char* sql;
    std::size_t check;
    const char* detail;
  };
  // Some rows break more than one check; only the one named is compared. The last row moves the
  // customers' account and sub-ledger alike by 5, so that pair stays equal and the trial balance
  // shows the damage.
  const Case cases[] = {
      {"UPDATE items SET stock_value = stock_value + 100 WHERE code = 'P0001'", 6, "321 / 320"},
      {"UPDATE items SET on_hand_milli = on_hand_milli + 1 WHERE code = 'P0001'", 7, "0.01 / 0"},
      {"UPDATE items SET on_hand_milli = -1, stock_value = 0 WHERE code = 'P0002'", 8, "0.01 / 0"},
      {"UPDATE items SET on_hand_milli = 1000 WHERE code = 'P0003'", 9, "0.01 / 0"},
      {"UPDATE docs SET vat = vat + 50 WHERE kind = 'sale_return'", 10, "125.5 / 126"},
      {"UPDATE docs SET vat = 0 WHERE kind = 'purchase'", 11, "0 / 70"},
      {"UPDATE docs SET total = 100 WHERE kind = 'receipt'", 12, "0.01 / 0"},
      {"INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, (SELECT id FROM accounts WHERE code = '1101'), 5)",
       1, "0.01 / 0"},
      {"INSERT INTO journal_lines (entry_id, account_id, party_id, debit) VALUES (1, (SELECT id FROM accounts WHERE "
       "code = '1201'), (SELECT id FROM parties WHERE code = 'C0001'), 5)",
       0, "4400.05 / 4400"},
  };
  for (const Case& k : cases) {
    StatementBooks b;
    trade(b);
    ASSERT_TRUE(b.c.exec(k.sql)) << k.sql;
    auto list = ok(integrity_checks_run(b.c));
    ASSERT_EQ(list.size(), 13u);
    EXPECT_FALSE(list[k.check].ok) << k.sql;
    EXPECT_EQ(list[k.check].detail, k.detail) << k.sql;
    EXPECT_EQ(list[k.check].name, kNames[k.check]);
  }
}

// Both lines of each entry balance, so the trial balance passes; only the comparison with the
// sub-ledgers, which skip lines without a party or employee, reveals the gap.
TEST(IntegrityChecks, AControlAccountPostingWithoutItsPartyFails) {
  StatementBooks b;
  b.journal("2025-01-05", {{"1201", 2000, 0}, {"4201", 0, 2000}});   // no customer on the line
  b.journal("2025-01-05", {{"2101", 0, 3000}, {"5202", 3000, 0}});   // no supplier
  b.journal("2025-01-05", {{"1202", 700, 0}, {"1101", 0, 700}});     // no employee
  b.journal("2025-01-05", {{"5201", 900, 0}, {"2104", 0, 900}});     // no employee
  auto list = ok(integrity_checks_run(b.c));
  EXPECT_EQ(list[2], (CheckResult{kNames[2], false, "0 / 20"}));
  EXPECT_EQ(list[3], (CheckResult{kNames[3], false, "0 / 9"}));
  EXPECT_EQ(list[4], (CheckResult{kNames[4], false, "0 / 7"}));
  EXPECT_EQ(list[5], (CheckResult{kNames[5], false, "0 / -30"}));
  EXPECT_TRUE(list[0].ok);
}

TEST(IntegrityChecks, AMissingAccountKeyFailsTheWholeRun) {
  for (const char* key : {"acc.customers", "acc.salaries_payable", "acc.advances", "acc.suppliers", "acc.inventory",
                          "acc.vat_out", "acc.vat_in"}) {
    StatementBooks b;
    ASSERT_TRUE(sql_run(b.c, "DELETE FROM settings WHERE key = ?1", key));
    auto r = integrity_checks_run(b.c);
    ASSERT_FALSE(r) << key;
    EXPECT_EQ(r.error(), error_not_found("ربط الحساب")) << key;
  }
  StatementBooks b;
  // The key is present here but its value is not accepted, which must give the Invalid kind.
  ASSERT_TRUE(b.c.exec("UPDATE settings SET value = '9999' WHERE key = 'acc.advances'"));
  auto r = integrity_checks_run(b.c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Invalid);
}

TEST(IntegrityChecks, TheSameFiguresWhenTheConnectionReadsAlone) {
  StatementBooks b;
  trade(b);
  // A planted mismatch gives the lists a failing figure to agree on, not just passes.
  ASSERT_TRUE(b.c.exec("UPDATE items SET on_hand_milli = on_hand_milli + 1 WHERE code = 'P0001'"));
  const auto shared = ok(integrity_checks_run(b.c));
  EXPECT_FALSE(shared[7].ok);
  // With the write lock held by another connection the readers cannot be
  // sure of one state: the connection reads alone, and sees only what is
  // committed.
  auto other = Conn::open(b.dir.file("books.db"));
  ASSERT_TRUE(other);
  // If this uncommitted update were seen, more items would differ from their moves and the count
  // would change.
  ASSERT_TRUE(other->exec("BEGIN IMMEDIATE; UPDATE items SET on_hand_milli = on_hand_milli + 1"));
  EXPECT_EQ(ok(integrity_checks_run(b.c)), shared);
  // The run opened its own read transaction and must have ended it.
  EXPECT_FALSE(b.c.in_transaction());
  ASSERT_TRUE(other->exec("ROLLBACK"));
  // Inside the caller's transaction.
  ASSERT_TRUE(b.c.exec("BEGIN"));
  EXPECT_EQ(ok(integrity_checks_run(b.c)), shared);
  // SQLite refuses a ROLLBACK with no transaction open, so this also shows that the run left the
  // caller's transaction alone.
  ASSERT_TRUE(b.c.exec("ROLLBACK"));
}
