/*
 * Checks that the stored totals agree with the rows they are drawn from. Rows are written with and
 * without the triggers in place, through a restored backup and through direct changes to
 * documents, parties and accounts; after each step, queries that count wrong totals must give 0.
 * Opening a file with db_init is what fills in or rebuilds the totals, so the tests close and
 * reopen files to reach that path. At the end totals are spoiled on purpose, to prove that the
 * checks notice.
 */
#include "ledger/core/read_aids.h"

#include <gtest/gtest.h>

#include "ledger/core/backup.h"
#include "ledger/core/read_aids_checks_test.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/reports/statement_books_test.h"
#include "ledger/reports/stock_report.h"

namespace {

// A failed query gives -1, which matches none of the counts expected here and so cannot pass for a
// clean result of 0.
std::int64_t count(Conn& c, const char* sql) {
  auto v = sql_i64(c, sql);
  EXPECT_TRUE(v) << sql;
  return v ? *v : -1;
}

// A few documents of two kinds on two days, each with a balanced entry.
void post_rows(Conn& c, int first_number) {
  // The four rounds are a journal and a sale on the first day, then the same on the second. Both
  // lines of an entry carry 100 × number, so the amounts differ from one document to the next.
  for (int i = 0; i < 4; ++i) {
    const int number = first_number + i;
    const char* kind = i % 2 ? "sale" : "journal";
    const char* date = i < 2 ? "2025-01-01" : "2025-01-02";
    ASSERT_TRUE(sql_run(c, "INSERT INTO docs (kind, number, date) VALUES (?1, ?2, ?3)", kind, number, date));
    const std::int64_t doc = c.last_insert_id();
    ASSERT_TRUE(sql_run(c, "INSERT INTO journal_entries (doc_id, date) VALUES (?1, ?2)", doc, date));
    const std::int64_t entry = c.last_insert_id();
    ASSERT_TRUE(sql_run(c, "INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (?1, 1, ?2)", entry,
                        100 * number));
    ASSERT_TRUE(sql_run(c, "INSERT INTO journal_lines (entry_id, account_id, credit) VALUES (?1, 2, ?2)", entry,
                        100 * number));
    // In, out, and a change of value alone.
    const std::int64_t qty = i == 3 ? 0 : (i % 2 ? -1000 : 3000);
    ASSERT_TRUE(sql_run(c, "INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) VALUES (?1, 1, ?2, ?3, ?4)",
                        doc, date, qty, qty == 0 ? 7 : qty / 10));
  }
}

// A file of this version written before the totals existed.
void file_without_aids(const std::string& path) {
  // Only the schema is migrated here. Opening with db_init would already create the totals, and
  // the tests need a file that has rows but no totals.
  auto c = Conn::open(path);
  ASSERT_TRUE(c);
  ASSERT_TRUE(schema_migrate(*c));
  ASSERT_TRUE(c->exec("INSERT INTO items (code, name, unit) VALUES ('P0001', 'x', 'u')"));
  post_rows(*c, 1);
}

}  // namespace

TEST(ReadAids, TotalsFollowTheRowsAndAreRebuiltWhenAnyPartIsMissing) {
  TempDir dir;
  const std::string path = dir.file("b.db");
  // A fatal assertion inside a helper only leaves the helper, so this wrapper is needed to stop
  // the test as well.
  ASSERT_NO_FATAL_FAILURE(file_without_aids(path));
  auto c = db_init(path);
  ASSERT_TRUE(c) << error_text(c.error());
  EXPECT_EQ(*schema_version(*c), kSchemaVersion);
  // Two accounts on two days make four totals.
  EXPECT_EQ(count(*c, "SELECT count(*) FROM account_day_totals"), 4);
  // The second day holds documents 3 and 4, so the debit is 300 + 400.
  EXPECT_EQ(count(*c, "SELECT debit FROM account_day_totals WHERE account_id = 1 AND date = '2025-01-02'"), 700);
  EXPECT_EQ(count(*c, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*c, kItemTotalsWrong), 0);
  EXPECT_EQ(count(*c, kDocCountsWrong), 0);
  // What the stock report brings into a later period is every move's value,
  // the change of value alone with the rest.
  auto report = stock_report_build(*c, std::string("2025-02-01"), std::nullopt);
  ASSERT_TRUE(report) << error_text(report.error());
  ASSERT_EQ(report->size(), 1u);
  // The report starts after the last move, so all four fall into the opening figures.
  EXPECT_EQ((*report)[0].opening_qty, 3000 * 2 - 1000);
  EXPECT_EQ((*report)[0].opening_value, 300 * 2 - 100 + 7);

  // Written through the triggers, including a kind changed and a row removed.
  post_rows(*c, 11);
  // Number 11 is a journal, the first document of the second batch, so its count has to move from
  // one kind to another.
  ASSERT_TRUE(c->exec("UPDATE docs SET kind = 'purchase' WHERE number = 11"));
  ASSERT_TRUE(sql_run(*c, "INSERT INTO docs (kind, number, date) VALUES ('receipt', 1, '2025-01-03')"));
  // Removes the receipt just added, which takes the count through both the insert and the delete
  // trigger.
  ASSERT_TRUE(c->exec("DELETE FROM docs WHERE kind = 'receipt'"));
  EXPECT_EQ(count(*c, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*c, kDocCountsWrong), 0);

  // Rows written while a trigger was gone: the next open starts the totals
  // over from the rows instead of trusting them.
  for (const char* gone : {"account_day_totals_add", "item_day_totals_add", "doc_counts_insert"}) {
    // One trigger is dropped per round, so each kind of total is tested as the stale one.
    ASSERT_TRUE(c->exec((std::string("DROP TRIGGER ") + gone).c_str()));
    // Gives first numbers 31, 41 and 51, clear of the documents already posted.
    static int next = 21;
    post_rows(*c, next += 10);
    // The three counts are added because a different one goes wrong in each round. Without this
    // check a rebuild that had nothing to repair would also pass.
    EXPECT_GT(count(*c, kDayTotalsWrong) + count(*c, kItemTotalsWrong) + count(*c, kDocCountsWrong), 0) << gone;
    c->close();
    // The rebuild happens on opening, so the connection is closed first and the file opened again.
    c = db_init(path);
    ASSERT_TRUE(c) << error_text(c.error());
    EXPECT_EQ(count(*c, kDayTotalsWrong), 0) << gone;
    EXPECT_EQ(count(*c, kItemTotalsWrong), 0) << gone;
    EXPECT_EQ(count(*c, kDocCountsWrong), 0) << gone;
    // Correct totals are not enough: the dropped trigger must be back as well, or later rows would
    // no longer be followed.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                        "('account_day_totals_add', 'item_day_totals_add', 'doc_counts_insert', "
                        "'doc_counts_delete', 'doc_counts_kind')"),
              5);
  }
}

TEST(ReadAids, ADayTotalBeyondSixtyFourBitsRefusesTheLine) {
  TempDir dir;
  auto c = db_init(dir.file("b.db"));
  ASSERT_TRUE(c);
  // One line of 5 × 10^18 fits below the signed 64-bit limit of about 9.22 × 10^18; a second on
  // the same account and day would make 10^19.
  ASSERT_TRUE(c->exec("INSERT INTO docs (kind, number, date) VALUES ('journal', 1, '2025-01-01');"
                      "INSERT INTO journal_entries (doc_id, date) VALUES (1, '2025-01-01');"
                      "INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, 1, 5000000000000000000)"));
  // SQLite would turn the sum into an inexact real number.
  EXPECT_FALSE(sql_run(*c, "INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, 1, 5000000000000000000)"));
  // The refused line must leave no trace: the journal keeps its single line and the day total is
  // still the exact integer from before.
  EXPECT_EQ(count(*c, "SELECT count(*) FROM journal_lines"), 1);
  EXPECT_EQ(count(*c, "SELECT typeof(debit) = 'integer' AND debit = 5000000000000000000 FROM account_day_totals"), 1);
}

TEST(ReadAids, ARestoredCopyWithoutThemGetsThem) {
  TempDir dir;
  const std::string old_copy = dir.file("old.db");
  ASSERT_NO_FATAL_FAILURE(file_without_aids(old_copy));
  auto live = db_init(dir.file("live.db"));
  ASSERT_TRUE(live);
  // The live file starts with no documents, so the four totals found afterwards must come from the
  // restored rows.
  auto restored = backup_restore_file(*live, dir.path / "backups", old_copy);
  ASSERT_TRUE(restored) << error_text(restored.error());
  EXPECT_EQ(count(*live, "SELECT count(*) FROM account_day_totals"), 4);
  EXPECT_EQ(count(*live, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*live, kItemTotalsWrong), 0);
  EXPECT_EQ(count(*live, kDocCountsWrong), 0);
}

namespace {

void expect_right(Conn& c, const std::string& after) {
  // The message names both the check and the step before it, since the same checks run after many
  // different changes.
  for (const auto& k : totals_checks()) EXPECT_EQ(count(c, k.sql.c_str()), 0) << k.name << " after " << after;
}

// A sale's lines of items, written after its row as the postings do.
void lines_add(StatementBooks& b, std::int64_t doc, std::int64_t item, std::int64_t qty, std::int64_t amount) {
  // The amount is passed separately from the document's own, so the caller has to keep the two in
  // step.
  ASSERT_TRUE(sql_run(b.c,
                      "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, amount) "
                      "VALUES (?1, ?2, 'x', ?3, 0, ?4)",
                      doc, item, qty, amount));
}

}  // namespace

// Covers each kind of document the totals depend on, cash and credit, with and without a party,
// spread over several months. The checks run after the postings, after the voids and after each
// direct change.
TEST(ReadAids, EveryFamilyFollowsThePostingsTheVoidsAndTheRareChanges) {
  StatementBooks b;
  b.purchase("2025-01-02", b.supplier, false, 50000, 7000, b.item, 10000);
  b.purchase("2025-02-03", b.supplier, true, 30000, 4200, b.item2, 5000);
  const auto sale = b.sale("2025-01-05", b.customer, false, 100000, 14000, b.item, 4000, 20000);
  lines_add(b, sale, b.item, 4000, 100000);
  const auto cash_sale = b.sale("2025-01-08", std::nullopt, true, 20000, 2800, b.item, 1000, 5000);
  lines_add(b, cash_sale, b.item, 1000, 20000);
  const auto other = b.sale("2025-03-09", b.customer2, true, 7000, 980, b.item2, 100, 600);
  lines_add(b, other, b.item2, 100, 7000);
  // Lifts the document's subtotal and total by 10 while its line stays at 7000, so totals drawn
  // from documents and from lines can no longer agree by chance.
  ASSERT_TRUE(sql_run(b.c, "UPDATE docs SET subtotal = subtotal + 10, total = total + 10 WHERE id = ?1", other));
  const auto ret = b.sale_return("2025-01-06", b.customer, false, 10000, 1400, sale, b.item, 400, 2000);
  lines_add(b, ret, b.item, 400, 10000);
  const auto r = b.receipt("2025-01-07", b.customer, 50000);
  // Allocates 30000 of the 50000 receipt, so that part of the voucher is left over.
  b.allocate(r, sale, 30000);
  b.receipt("2025-02-07", b.customer2, 9000);
  b.supplier_payment("2025-02-10", b.supplier, 20000);
  b.expense("2025-02-11", "5202", 3000);
  b.opening("2025-01-01", {{"1101", 5000, 0}, {"1201", 4000, 0, b.customer}, {"3101", 0, 9000}});
  expect_right(b.c, "the postings");

  // The cash sale is from January and its void from February, so the two fall into different
  // months' totals.
  b.void_doc(cash_sale, "2025-02-01");
  b.void_doc(ret, "2025-02-15");
  b.void_doc(r, "2025-03-01");
  // Posted in March and voided in April within one statement; the id returned by the purchase goes
  // straight to the void.
  b.void_doc(b.purchase("2025-03-02", b.supplier, false, 100, 14, b.item, 10), "2025-04-01");
  expect_right(b.c, "the voids");

  // Changes no posting makes, each followed at once.
  for (const char* sql : {
           "UPDATE docs SET date = '2025-01-20' WHERE id = (SELECT min(id) FROM docs WHERE kind = 'sale')",
           "UPDATE docs SET party_id = (SELECT id FROM parties WHERE code = 'C0002') WHERE kind = 'sale_return'",
           "UPDATE docs SET kind = 'purchase', number = 900 WHERE kind = 'sale' AND party_id = (SELECT id FROM parties WHERE code = 'C0002')",
           "UPDATE docs SET ref_doc_id = NULL, voucher_type = NULL WHERE voucher_type = 'reversal' AND date = '2025-02-01'",
           "UPDATE doc_lines SET amount = amount + 5",
           "UPDATE parties SET kind = 'supplier' WHERE code = 'C0001'",
           "UPDATE accounts SET is_cash = 0 WHERE code = '1101'",
           "UPDATE accounts SET is_cash = 1 WHERE code = '1101'",
           "UPDATE allocations SET amount = amount - 100",
           "DELETE FROM allocations",
           "DELETE FROM doc_lines WHERE amount > 50000",
       }) {
    ASSERT_TRUE(b.c.exec(sql)) << sql;
    // Checked after each statement and not once at the end, because a later change could hide an
    // error, such as the cash flag that is switched off and then on again.
    expect_right(b.c, sql);
  }

  // And the checks see a wrong total.
  ASSERT_TRUE(b.c.exec("UPDATE party_sales_month_totals SET amount = amount + 1"));
  EXPECT_GT(count(b.c, kLevelsWrong.c_str()), 0);
  ASSERT_TRUE(b.c.exec("UPDATE cash_day_totals SET amount = amount + 1"));
  EXPECT_GT(count(b.c, kCashTotalsWrong.c_str()), 0);
  // No document here has the id 999, so the check must also notice a stored rest that belongs to
  // nothing.
  ASSERT_TRUE(b.c.exec("INSERT INTO voucher_rests (doc_id, rest) VALUES (999, 5)"));
  EXPECT_GT(count(b.c, kVoucherRestsWrong.c_str()), 0);
}
