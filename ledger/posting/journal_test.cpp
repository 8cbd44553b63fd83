/*
 * Posts entries through journal_entry_post and checks both what it returns and what reaches the
 * tables. Every test posts to its own JournalBooks, whose one document can hold a single entry, as
 * the last test shows. Refused entries are mostly compared by their exact error, which also fixes
 * the order in which the checks run.
 */
#include "ledger/posting/journal.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"
#include "ledger/posting/doc_insert.h"

namespace {

// Books with the account ids looked up by code and one journal document to post against. If
// doc_insert fails, the failure is recorded and doc_id stays 0, since a constructor cannot return
// an error.
struct JournalBooks : Books {
  std::int64_t cash = 0, sales = 0, customers = 0, doc_id = 0;
  JournalBooks() {
    cash = *sql_i64(c, "SELECT id FROM accounts WHERE code = '1101'");
    customers = *sql_i64(c, "SELECT id FROM accounts WHERE code = '1201'");
    sales = *sql_i64(c, "SELECT id FROM accounts WHERE code = '4101'");
    NewDoc d;
    d.kind = "journal";
    d.date = "2024-05-01";
    auto posted = doc_insert(c, d);
    EXPECT_TRUE(posted);
    if (posted) doc_id = posted->id;
  }
  Status post(const std::vector<JLine>& lines) { return journal_entry_post(c, doc_id, "2024-05-01", "قيد", lines); }
};

// Shorthands for a one-sided line with no party or employee. The amount is not checked, so the
// refusal cases can pass negatives and zeros.
JLine dr(std::int64_t account, std::int64_t amount) { return JLine{account, std::nullopt, std::nullopt, amount, 0, ""}; }
JLine cr(std::int64_t account, std::int64_t amount) { return JLine{account, std::nullopt, std::nullopt, 0, amount, ""}; }

}  // namespace

TEST(JournalEntryPost, WritesTheEntryAndItsNonZeroLinesInOrder) {
  JournalBooks b;
  ASSERT_TRUE(b.c.exec("INSERT INTO parties (kind, code, name) VALUES ('customer', 'C0001', 'x');"
                       "INSERT INTO employees (code, name) VALUES ('E001', 'e');"));
  // The first two 1s are the party and employee ids, which relies on the rows just inserted having
  // received id 1. The line carries both, to show that each column is stored.
  JLine with_party{b.customers, 1, 1, 0, 12345, "سطر العميل"};
  auto r = b.post({dr(b.cash, 12345), JLine{b.sales, std::nullopt, std::nullopt, 0, 0, "فاضي"}, with_party});
  ASSERT_TRUE(r) << error_text(r.error());
  EXPECT_EQ(b.count("SELECT count(*) FROM journal_entries WHERE date = '2024-05-01' AND memo = 'قيد'"), 1);
  auto st = b.c.prepare(
      "SELECT l.account_id, l.party_id, l.employee_id, l.debit, l.credit, l.memo FROM journal_lines l "
      "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
  st->bind_all(b.doc_id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->i64(0), b.cash);
  EXPECT_TRUE(st->is_null(1));
  EXPECT_TRUE(st->is_null(2));
  EXPECT_EQ(*st->i64(3), 12345);
  EXPECT_EQ(*st->i64(4), 0);
  EXPECT_EQ(*st->text(5), "");
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->i64(0), b.customers);
  EXPECT_EQ(*st->i64(1), 1);
  EXPECT_EQ(*st->i64(2), 1);
  EXPECT_EQ(*st->i64(4), 12345);
  EXPECT_EQ(*st->text(5), "سطر العميل");
  // A third row would mean that the zero line between the two had been written.
  EXPECT_FALSE(*st->step());
}

TEST(JournalEntryPost, Refusals) {
  // Supplies account ids for the table of cases. The cases run on books of their own, so this
  // relies on the accounts getting the same ids each time.
  JournalBooks probe;
  const std::int64_t cash = probe.cash, sales = probe.sales;
  // The largest amount accepted. One line of big + 1 is refused with its line number, while big
  // and 1 on two lines pass the line check and fail on their sum.
  const std::int64_t big = 1'000'000'000'000'000;
  struct Case {
    const char* what;
    std::vector<JLine> lines;
    LedgerError error;
  } cases[] = {
      {"no lines", {}, error_from_text("القيد لازم يكون فيه سطرين على الأقل بمبالغ")},
      {"one debit", {dr(cash, 100)}, error_from_text("القيد لازم يكون فيه سطرين على الأقل بمبالغ")},
      {"only zero lines", {dr(cash, 0), cr(sales, 0)}, error_from_text("القيد لازم يكون فيه سطرين على الأقل بمبالغ")},
      {"two credits", {cr(cash, 100), cr(sales, 100)}, error_from_text("القيد لازم يكون فيه سطرين على الأقل بمبالغ")},
      {"unbalanced", {dr(cash, 10000), cr(sales, 9000)}, error_from_text("القيد غير متزن: مدين 10000 ودائن 9000")},
      {"both sides", {JLine{cash, {}, {}, 50, 50, ""}, JLine{sales, {}, {}, 50, 50, ""}},
       error_from_text("كل سطر في القيد لازم يكون مدين أو دائن بمبلغ موجب")},
      // A negative amount is reported before the unbalanced total.
      {"negative", {dr(cash, 100), cr(sales, -100)}, error_from_text("كل سطر في القيد لازم يكون مدين أو دائن بمبلغ موجب")},
      {"negative debit with credit", {JLine{cash, {}, {}, -5, 10, ""}, cr(sales, 5)},
       error_from_text("كل سطر في القيد لازم يكون مدين أو دائن بمبلغ موجب")},
      // A missing account is reported before the balance is looked at.
      {"missing account", {dr(cash, 100), cr(99999, 50)}, error_not_found("الحساب")},
      {"line above the bound", {dr(cash, big + 1), cr(sales, big + 1)},
       error_from_text("السطر 1: الرقم ده أكبر من المسموح بيه")},
      {"line numbers count dropped lines", {dr(cash, 0), dr(cash, 10), cr(sales, big + 1)},
       error_from_text("السطر 3: الرقم ده أكبر من المسموح بيه")},
      {"sum above the bound", {dr(cash, big), dr(cash, 1), cr(sales, big), cr(sales, 1)},
       error_from_text("الرقم ده أكبر من المسموح بيه")},
  };
  for (const auto& k : cases) {
    JournalBooks b;
    auto r = b.post(k.lines);
    ASSERT_FALSE(r) << k.what;
    EXPECT_EQ(r.error(), k.error) << k.what << ": " << error_text(r.error());
    // The counts show that a refusal leaves nothing behind, not even the entry row.
    EXPECT_EQ(b.count("SELECT count(*) FROM journal_entries"), 0) << k.what;
    EXPECT_EQ(b.count("SELECT count(*) FROM journal_lines"), 0) << k.what;
  }
}

TEST(JournalEntryPost, InactiveAccountIsRefused) {
  JournalBooks b;
  ASSERT_TRUE(sql_run(b.c, "UPDATE accounts SET active = 0 WHERE id = ?1", b.sales));
  auto r = b.post({dr(b.cash, 100), cr(b.sales, 100)});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("الحساب موقوف ومينفعش الترحيل عليه"));
  // A zero line on the inactive account is dropped before it is looked at.
  ASSERT_TRUE(b.post({dr(b.cash, 100), cr(b.customers, 100), cr(b.sales, 0)}));
}

TEST(JournalEntryPost, TheLargestBalancedEntryIsAccepted) {
  JournalBooks b;
  const std::int64_t big = 1'000'000'000'000'000;
  ASSERT_TRUE(b.post({dr(b.cash, big), cr(b.sales, big)}));
  // Just the debit line adds to this sum, so the total is big and not twice that.
  EXPECT_EQ(b.count("SELECT sum(debit) FROM journal_lines"), big);
}

TEST(JournalEntryPost, ASecondEntryForTheDocumentFails) {
  JournalBooks b;
  ASSERT_TRUE(b.post({dr(b.cash, 100), cr(b.sales, 100)}));
  // This entry is valid by itself, so the refusal comes from the database when the row is
  // inserted, hence the Db kind.
  auto r = b.post({dr(b.cash, 100), cr(b.sales, 100)});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Db);
}
