/*
 * Runs the monthly posting against real books and reads the result back through SQL: documents,
 * journal lines, depreciation rows, balances and audit entries. A typical test creates assets,
 * sets up a lock date, opening balance, void or disposal, posts through a month, and then often
 * posts again to show that nothing is due twice. What is due follows from the rows that still
 * count, so voiding a document brings its months back. Tests that loop over cases open new books
 * for each, because posted months would otherwise leak into the next case.
 */
#include "ledger/assets/depreciation.h"

#include <gtest/gtest.h>

#include "ledger/assets/asset_disposal.h"
#include "ledger/assets/asset_fixture_test.h"

namespace {

// One journal line reduced to what the tests compare. The defaulted equality lets a whole document
// be checked as one vector, order included.
struct Line {
  std::int64_t account;
  Money debit, credit;
  std::string memo;
  bool operator==(const Line&) const = default;
};

// Ordering by line id returns the lines in the order they were inserted, so the expected vectors
// also fix the sequence: debit before credit, asset after asset.
std::vector<Line> lines_of(Conn& c, std::int64_t doc_id) {
  std::vector<Line> out;
  auto st = c.prepare(
      "SELECT l.account_id, l.debit, l.credit, l.memo FROM journal_lines l JOIN journal_entries e "
      "ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
  st->bind_all(doc_id);
  while (*st->step()) out.push_back(Line{*st->i64(0), *st->i64(1), *st->i64(2), *st->text(3)});
  return out;
}

// Month and amount of each depreciation row of a document.
std::vector<std::pair<std::string, Money>> rows_of(Conn& c, std::int64_t doc_id) {
  std::vector<std::pair<std::string, Money>> out;
  auto st = c.prepare("SELECT month, amount FROM asset_depreciation WHERE doc_id = ?1 ORDER BY asset_id, month");
  st->bind_all(doc_id);
  while (*st->step()) out.emplace_back(*st->text(0), *st->i64(1));
  return out;
}

// The two dereferences unwrap the result and then the optional, so the query must succeed and find
// a non-null value; callers pass ids of documents just posted.
std::string text_col(Conn& c, const char* sql, std::int64_t id) { return **sql_opt_text(c, sql, id); }

}  // namespace

TEST(Depreciation, OneDocumentPerMonthAndNothingTwice) {
  AssetBooks b;
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  auto first = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(first) << error_of(first);
  ASSERT_EQ(first->size(), 6u);
  const char* dates[] = {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31", "2025-06-30"};
  // The depreciable 1000000 over 60 months is 16666.67 a month. The rounded totals 16667, 33333,
  // 50000, 66667, 83333, 100000 differ by exactly these amounts.
  const Money amounts[] = {16667, 16666, 16667, 16667, 16666, 16667};
  for (std::size_t i = 0; i < 6; ++i) {
    const PostedDoc& d = (*first)[i];
    EXPECT_EQ(d.number, static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(text_col(b.c, "SELECT date FROM docs WHERE id = ?1", d.id), dates[i]);
    EXPECT_EQ(text_col(b.c, "SELECT kind || '/' || voucher_type FROM docs WHERE id = ?1", d.id), "journal/depreciation");
    // The first seven characters of the date are its month, "2025-01" out of "2025-01-31".
    const std::string note = std::string("إهلاك شهر ") + std::string(dates[i], 7);
    EXPECT_EQ(text_col(b.c, "SELECT note FROM docs WHERE id = ?1", d.id), note);
    EXPECT_EQ(text_col(b.c, "SELECT memo FROM journal_entries WHERE doc_id = ?1", d.id), note);
    // The WHERE clause is part of the check: the total is found only if the subtotal equals it and
    // the VAT is zero.
    EXPECT_EQ(*sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1 AND subtotal = total AND vat = 0", d.id), amounts[i]);
    EXPECT_EQ(lines_of(b.c, d.id), (std::vector<Line>{{b.expense(), amounts[i], 0, "FA-001 سيارة"},
                                                      {b.accum(), 0, amounts[i], "FA-001 سيارة"}}));
    EXPECT_EQ(rows_of(b.c, d.id), (std::vector<std::pair<std::string, Money>>{{std::string(dates[i], 7), amounts[i]}}));
  }
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'depreciation'"), 6);

  auto again = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(again) << error_of(again);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 6);

  // Voiding April makes April, and only April, due again.
  b.void_doc((*first)[3].id, "2025-07-05");
  // The other five months still have their rows, so the gap in the middle is filled without
  // touching them, and April gets the same 16667 as before because its amount depends on the month
  // index and not on what was posted.
  auto redo = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(redo) << error_of(redo);
  ASSERT_EQ(redo->size(), 1u);
  EXPECT_EQ(text_col(b.c, "SELECT date FROM docs WHERE id = ?1", redo->front().id), "2025-04-30");
  EXPECT_EQ(rows_of(b.c, redo->front().id), (std::vector<std::pair<std::string, Money>>{{"2025-04", 16667}}));
  EXPECT_EQ(b.months_posted(car).size(), 6u);
  // Accumulated depreciation is a credit balance, hence the minus sign. The voided April and its
  // replacement must net to one April for the total to be 100000 again.
  EXPECT_EQ(-b.balance(b.accum()), 100000);
}

TEST(Depreciation, TheWholeLifeSumsToCostLessSalvage) {
  AssetBooks b;
  const std::int64_t a = b.asset("مكتب", "2025-01-01", 1000000, 0, 36);
  // The life ends in 2027-12, three years before the month asked for, so the run has to stop by
  // itself after 36 documents.
  auto r = depreciation_post_through(b.c, "2030-12");
  ASSERT_TRUE(r) << error_of(r);
  EXPECT_EQ(r->size(), 36u);
  EXPECT_EQ(*sql_i64(b.c, "SELECT sum(amount) FROM asset_depreciation WHERE asset_id = ?1", a), 1000000);
  EXPECT_EQ(b.balance(b.expense()), 1000000);
  EXPECT_TRUE(depreciation_post_through(b.c, "2031-01")->empty());
}

TEST(Depreciation, AssetsShareTheMonthInCodeOrder) {
  AssetBooks b;
  b.asset("سيارة", "2025-01-10", 120000, 0, 12);            // FA-001 from 2025-01
  b.asset("مكتب", "2025-02-20", 240000, 0, 12, false);      // FA-002 from 2025-03
  const std::int64_t gone = b.asset("طابعة", "2025-01-01", 1200, 0, 12);  // FA-003, disposed of
  b.asset("شاشة", "2024-01-01", 1200, 0, 12);               // FA-004, done in 2024-12
  // With the same-month rule the disposal itself posts January, 1200 / 12 = 100, and closes the
  // asset. The run below must then add nothing for it, neither January again nor a later month.
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{gone, "2025-01-15", 0, std::nullopt, ""}));
  // Fifteen documents are expected: twelve for FA-004's 2024, then January to March 2025. FA-002
  // was created without the same-month rule, so its February purchase first appears in March.
  auto r = depreciation_post_through(b.c, "2025-03");
  ASSERT_TRUE(r) << error_of(r);
  // FA-004's months of 2024 come first, each alone.
  ASSERT_EQ(r->size(), 15u);
  EXPECT_EQ(text_col(b.c, "SELECT date FROM docs WHERE id = ?1", r->front().id), "2024-01-31");
  const std::int64_t march = r->back().id;
  EXPECT_EQ(lines_of(b.c, march), (std::vector<Line>{{b.expense(), 10000, 0, "FA-001 سيارة"},
                                                      {b.accum(), 0, 10000, "FA-001 سيارة"},
                                                      {b.expense(), 20000, 0, "FA-002 مكتب"},
                                                      {b.accum(), 0, 20000, "FA-002 مكتب"}}));
  EXPECT_EQ(*sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1", march), 30000);
  EXPECT_EQ(b.months_posted(gone), (std::vector<std::string>{"2025-01"}));  // only the disposal's catch-up
}

TEST(Depreciation, OpeningBalancesCoverTheMonthsBeforeThem) {
  // A month counts as covered by the opening balances when its last day is on or before the
  // opening date. An opening on 2025-01-31 covers January, while one on 2025-01-15 leaves the
  // whole of January to be posted.
  struct Case {
    const char* opening;
    const char* first_posted;
  } cases[] = {
      {"2024-12-31", "2025-01"},
      {"2025-01-15", "2025-01"},
      {"2025-01-31", "2025-02"},
  };
  for (const auto& k : cases) {
    AssetBooks b;
    const std::int64_t a = b.asset("سيارة", "2024-06-01", 1200000, 0, 60);
    b.opening(k.opening);
    auto r = depreciation_post_through(b.c, "2025-03");
    ASSERT_TRUE(r) << error_of(r);
    // front() and back() below need at least one month.
    ASSERT_FALSE(b.months_posted(a).empty());
    EXPECT_EQ(b.months_posted(a).front(), k.first_posted) << k.opening;
    EXPECT_EQ(b.months_posted(a).back(), "2025-03") << k.opening;
  }
}

TEST(Depreciation, RefusalsAndNothingDue) {
  AssetBooks b;
  // The month is checked as a date with "-01" appended, which is why the message quotes
  // "2025-13-01" and not the text passed in.
  EXPECT_EQ(error_text(depreciation_post_through(b.c, "2025-13").error()),
            "التاريخ \"2025-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(error_text(depreciation_post_through(b.c, "2025-1").error()),
            "التاريخ \"2025-1-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  // Nothing due: no account is looked up.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.dep_expense'"));
  auto none = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(none) << error_of(none);
  EXPECT_TRUE(none->empty());
  b.asset("سيارة", "2025-07-01", 1200, 0, 12);
  // The asset starts in July, so a run through June still succeeds although the expense account's
  // setting is gone. The run through July has an amount to post and fails on the missing setting.
  EXPECT_TRUE(depreciation_post_through(b.c, "2025-06")->empty());
  EXPECT_EQ(depreciation_post_through(b.c, "2025-07").error(), error_not_found("ربط الحساب"));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 0);
}

TEST(Depreciation, AFailureInAnyMonthPostsNoMonth) {
  AssetBooks b;
  b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  // January and February come before the failing March, so the zero counts below prove that work
  // already done in the run is taken back.
  ASSERT_TRUE(b.c.exec("CREATE TEMP TRIGGER fail_march BEFORE INSERT ON asset_depreciation "
                       "WHEN NEW.month = '2025-03' BEGIN SELECT RAISE(ABORT, 'boom'); END"));
  auto r = depreciation_post_through(b.c, "2025-06");
  ASSERT_FALSE(r);
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 0);
  EXPECT_EQ(b.count("SELECT count(*) FROM asset_depreciation"), 0);
  EXPECT_EQ(b.count("SELECT count(*) FROM journal_lines"), 0);
  // The failed run must not leave its transaction open on the connection.
  EXPECT_FALSE(b.c.in_transaction());
}

TEST(Depreciation, LockedMonthsGoIntoTheFirstOpenMonth) {
  struct Case {
    // The month's last day decides, not its first. A lock on 2025-03-31 closes March, so April
    // carries four months; a lock on 2025-03-15 leaves 2025-03-31 open, so March carries itself
    // and the two months before it.
    const char* lock;
    const char* first_doc;  // date of the first document
    std::vector<std::string> carried;  // months of its rows
  } cases[] = {
      {"2025-03-31", "2025-04-30", {"2025-01", "2025-02", "2025-03", "2025-04"}},
      {"2025-03-15", "2025-03-31", {"2025-01", "2025-02", "2025-03"}},
      {"2024-12-31", "2025-01-31", {"2025-01"}},
  };
  for (const auto& k : cases) {
    AssetBooks b;
    const std::int64_t a = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
    ASSERT_TRUE(settings_set(b.c, "lock_date", k.lock));
    auto r = depreciation_post_through(b.c, "2025-06");
    ASSERT_TRUE(r) << k.lock << ": " << error_of(r);
    const std::int64_t doc = r->front().id;
    EXPECT_EQ(text_col(b.c, "SELECT date FROM docs WHERE id = ?1", doc), k.first_doc);
    std::vector<std::string> months;
    Money sum = 0;
    for (const auto& [m, v] : rows_of(b.c, doc)) {
      months.push_back(m);
      sum += v;
    }
    EXPECT_EQ(months, k.carried) << k.lock;
    // One pair of lines per asset with the months' sum.
    EXPECT_EQ(lines_of(b.c, doc),
              (std::vector<Line>{{b.expense(), sum, 0, "FA-001 سيارة"}, {b.accum(), 0, sum, "FA-001 سيارة"}}));
    // Carrying changes which document holds a month, never the number of rows or the total: six
    // rows and 100000 for every lock date.
    EXPECT_EQ(b.months_posted(a).size(), 6u);
    EXPECT_EQ(-b.balance(b.accum()), 100000);
    EXPECT_TRUE(depreciation_post_through(b.c, "2025-06")->empty());
  }
}

TEST(Depreciation, AVoidedLockedMonthIsCaughtUpLater) {
  AssetBooks b;
  const std::int64_t a = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  auto posted = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(posted);
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-06-30"));
  b.void_doc((*posted)[3].id, "2025-07-02");  // April
  auto r = depreciation_post_through(b.c, "2025-07");
  ASSERT_TRUE(r) << error_of(r);
  // April's own month end is locked, so it joins July: one document with two rows, each under its
  // own month.
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ(text_col(b.c, "SELECT date FROM docs WHERE id = ?1", r->front().id), "2025-07-31");
  EXPECT_EQ(rows_of(b.c, r->front().id),
            (std::vector<std::pair<std::string, Money>>{{"2025-04", 16667}, {"2025-07", 16667}}));
  EXPECT_EQ(b.months_posted(a).size(), 7u);
  // The locked month alone, with nothing of July's own: an asset whose life
  // ended in June still gets its April in July's document.
  AssetBooks short_life;
  const std::int64_t s = short_life.asset("طابعة", "2025-01-01", 600, 0, 6);
  auto six = depreciation_post_through(short_life.c, "2025-06");
  ASSERT_TRUE(six);
  ASSERT_TRUE(settings_set(short_life.c, "lock_date", "2025-06-30"));
  short_life.void_doc((*six)[3].id, "2025-07-02");
  // The range reaches September, yet the catch-up belongs in the first month after the lock, so
  // the document is dated 2025-07-31 and August and September get none.
  auto later = depreciation_post_through(short_life.c, "2025-09");
  ASSERT_TRUE(later) << error_of(later);
  ASSERT_EQ(later->size(), 1u);
  EXPECT_EQ(text_col(short_life.c, "SELECT date FROM docs WHERE id = ?1", later->front().id), "2025-07-31");
  EXPECT_EQ(short_life.months_posted(s).size(), 6u);
}

TEST(Depreciation, NothingOpenToCarryTheLockedMonths) {
  AssetBooks b;
  b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-06-30"));
  // The range ends inside the locked period, so no month in it can carry the amounts. The run
  // reports the lock instead of returning an empty list, which would read as nothing due.
  auto r = depreciation_post_through(b.c, "2025-06");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_period_locked("2025-06-30"));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 0);
  // A month after the lock takes them all.
  auto july = depreciation_post_through(b.c, "2025-07");
  ASSERT_TRUE(july) << error_of(july);
  ASSERT_EQ(july->size(), 1u);
  // Seven months total 116666.67, rounded to 116667. That is 7 × 16667 = 116669 less 2, since
  // February and May are 16666.
  EXPECT_EQ(*sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1", july->front().id), 7 * 16667 - 2);
}
