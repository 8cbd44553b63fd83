/*
 * Checks the document header against a fresh set of books in each test: numbering within a kind,
 * storage of the optional fields, the author, and refusal by date or period lock. Most tests call
 * doc_insert directly, without a surrounding transaction, and read the row back with SQL. The last
 * two wrap bodies in posting_tx to show that success commits, an error removes what the body
 * wrote, and a failed begin keeps the body from running.
 */
#include "ledger/posting/doc_insert.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"
#include "ledger/core/try.h"

namespace {

// Sets only kind and date; the other fields stay unset, which the check for NULL columns relies
// on.
NewDoc doc(std::string kind, std::string date) {
  NewDoc d;
  d.kind = std::move(kind);
  d.date = std::move(date);
  return d;
}

// Replaces an existing lock row, so it can be called again on the same books. A failing ASSERT
// here leaves only this helper, not the calling test.
void lock_until(Conn& c, const char* date) {
  ASSERT_TRUE(sql_run(c, "INSERT OR REPLACE INTO settings (key, value) VALUES ('lock_date', ?1)", date));
}

}  // namespace

TEST(DocInsert, NumbersEachKindOnItsOwn) {
  Books b;
  for (int i = 1; i <= 3; ++i) {
    auto d = doc_insert(b.c, doc("sale", "2024-03-01"));
    ASSERT_TRUE(d) << error_text(d.error());
    EXPECT_EQ(d->number, i);
  }
  auto purchase = doc_insert(b.c, doc("purchase", "2024-03-01"));
  ASSERT_TRUE(purchase);
  EXPECT_EQ(purchase->number, 1);
  auto sale = doc_insert(b.c, doc("sale", "2024-03-02"));
  ASSERT_TRUE(sale);
  // The purchase in between took its number from its own series, so the sales go on from 3 to 4.
  EXPECT_EQ(sale->number, 4);
  EXPECT_EQ(*sql_i64(b.c, "SELECT number FROM docs WHERE id = ?1", sale->id), 4);
}

TEST(DocInsert, StoresEveryHeaderField) {
  Books b;
  ASSERT_TRUE(sql_run(b.c, "INSERT INTO parties (kind, code, name) VALUES ('customer', 'C0001', 'x')"));
  std::int64_t party = b.c.last_insert_id();
  ASSERT_TRUE(sql_run(b.c, "INSERT INTO employees (code, name) VALUES ('E001', 'e')"));
  std::int64_t employee = b.c.last_insert_id();
  // Doubles as the target of the reference and as the document with nothing optional set. Being
  // the first one in new books it has id 1, which the last check uses.
  auto source = doc_insert(b.c, doc("sale", "2024-01-01"));
  ASSERT_TRUE(source);
  NewDoc d = doc("sale_return", "2024-01-05");
  d.party_id = party;
  d.payment = "cash";
  d.cash_account_id = *sql_i64(b.c, "SELECT id FROM accounts WHERE code = '1101'");
  d.voucher_type = "customer_receipt";
  d.ref_doc_id = source->id;
  // The spaces around the text are there on purpose: they would disappear if the note were
  // trimmed.
  d.note = "  ملاحظة ";
  d.employee_id = employee;
  auto posted = doc_insert(b.c, d);
  ASSERT_TRUE(posted) << error_text(posted.error());
  auto st = b.c.prepare(
      "SELECT kind, date, party_id, payment, cash_account_id, voucher_type, ref_doc_id, note, employee_id, "
      "created_by IS NULL, subtotal, total FROM docs WHERE id = ?1");
  st->bind_all(posted->id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "sale_return");
  EXPECT_EQ(*st->text(1), "2024-01-05");
  EXPECT_EQ(*st->i64(2), party);
  EXPECT_EQ(*st->text(3), "cash");
  EXPECT_EQ(*st->i64(4), *d.cash_account_id);
  EXPECT_EQ(*st->text(5), "customer_receipt");
  EXPECT_EQ(*st->i64(6), source->id);
  EXPECT_EQ(*st->text(7), "  ملاحظة ");
  EXPECT_EQ(*st->i64(8), employee);
  EXPECT_EQ(*st->i64(9), 1);  // nobody signed in
  // The insert does not mention the totals, so a new header shows the column's default.
  EXPECT_EQ(*st->i64(10), 0);
  // Absent optional fields are NULL.
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE id = 1 AND party_id IS NULL AND payment IS NULL "
                    "AND cash_account_id IS NULL AND voucher_type IS NULL AND ref_doc_id IS NULL "
                    "AND employee_id IS NULL AND note = ''"),
            1);
}

TEST(DocInsert, RecordsTheSignedInUser) {
  Books b;
  // The session lives in a temporary table of this connection; IF NOT EXISTS lets the script run
  // whether or not the table is already there.
  ASSERT_TRUE(b.c.exec("INSERT INTO users (name, pass_hash, role) VALUES ('u', 'x', 'admin');"
                       "CREATE TEMP TABLE IF NOT EXISTS session (user_id INTEGER);"
                       "INSERT INTO temp.session (user_id) SELECT id FROM users;"));
  auto d = doc_insert(b.c, doc("journal", "2024-01-01"));
  ASSERT_TRUE(d);
  EXPECT_EQ(*sql_i64(b.c, "SELECT created_by FROM docs WHERE id = ?1", d->id),
            *sql_i64(b.c, "SELECT id FROM users WHERE name = 'u'"));
}

TEST(DocInsert, DateAndPeriodLock) {
  // The lock date itself is closed: with a lock at 2024-06-30, that day is refused and 2024-07-01
  // passes.
  struct Case {
    const char* lock;  // null: no lock row
    const char* date;
    std::optional<LedgerError> error;
  } cases[] = {
      {nullptr, "1999-01-01", std::nullopt},
      {"", "1999-01-01", std::nullopt},
      {"2024-06-30", "2024-06-30", error_period_locked("2024-06-30")},
      {"2024-06-30", "2024-01-15", error_period_locked("2024-06-30")},
      {"2024-06-30", "2024-07-01", std::nullopt},
      // The date is checked before the lock is read.
      {"2025-01-01", "2024-02-30", error_from_text("التاريخ \"2024-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD")},
      {nullptr, "2024-2-3", error_from_text("التاريخ \"2024-2-3\" غير صحيح. الشكل المطلوب YYYY-MM-DD")},
  };
  for (const auto& k : cases) {
    // New books for every case, so no lock carries over and a refused insert can be checked
    // against an empty table.
    Books b;
    if (k.lock) lock_until(b.c, k.lock);
    auto r = doc_insert(b.c, doc("sale", k.date));
    if (k.error) {
      ASSERT_FALSE(r) << k.date;
      EXPECT_EQ(r.error(), *k.error) << k.date;
      EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 0);
    } else {
      // The message is built only when the check fails, so error() is not called on a result that
      // holds a value.
      EXPECT_TRUE(r) << k.date << ": " << error_text(r.error());
    }
  }
}

TEST(DocInsert, LockRefusalNamesTheDateToTheUser) {
  Books b;
  lock_until(b.c, "2024-06-30");
  auto r = doc_insert(b.c, doc("receipt", "2024-06-30"));
  ASSERT_FALSE(r);
  EXPECT_NE(error_text(r.error()).find("2024-06-30"), std::string::npos) << error_text(r.error());
}

TEST(DocTotalsSet, WritesTheThreeTotals) {
  Books b;
  auto d = doc_insert(b.c, doc("sale", "2024-01-01"));
  ASSERT_TRUE(d);
  ASSERT_TRUE(doc_totals_set(b.c, d->id, 10000, 1400, 11400));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE subtotal = 10000 AND vat = 1400 AND total = 11400"), 1);
}

TEST(PostingTx, CommitsOnSuccessAndRollsBackOnError) {
  Books b;
  // The return type is spelled out because the body returns both errors and a PostedDoc, and
  // posting_tx takes its own return type from it.
  auto ok = posting_tx(b.c, [&]() -> Result<PostedDoc> {
    auto d = TRY(doc_insert(b.c, doc("sale", "2024-01-01")));
    TRYV(doc_totals_set(b.c, d.id, 1, 0, 1));
    return d;
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->number, 1);
  EXPECT_FALSE(b.c.in_transaction());
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 1);

  // The document is inserted before the refusal, so the unchanged count below proves a rollback
  // and not just an early exit.
  auto bad = posting_tx(b.c, [&]() -> Result<PostedDoc> {
    auto d = TRY(doc_insert(b.c, doc("sale", "2024-01-02")));
    (void)d;
    return invalid("مرفوض");
  });
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), error_from_text("مرفوض"));
  EXPECT_FALSE(b.c.in_transaction());
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 1);
  // The number of the rolled-back document is free again.
  auto next = doc_insert(b.c, doc("sale", "2024-01-03"));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->number, 2);
}

TEST(PostingTx, AFailedBeginIsReturned) {
  Books b;
  // SQLite does not nest BEGIN, so the one inside posting_tx fails while this transaction is open.
  ASSERT_TRUE(b.c.exec("BEGIN"));
  bool ran = false;
  auto r = posting_tx(b.c, [&]() -> Status {
    ran = true;
    return {};
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Db);
  EXPECT_FALSE(ran);
  // Succeeds only if the outer transaction is still open, which shows that the failed begin did
  // not end it.
  ASSERT_TRUE(b.c.exec("ROLLBACK"));
}
