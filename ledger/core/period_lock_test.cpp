/*
 * Checks the forward-only move of the lock, its audit row and the date check against a real
 * database. The move writes two things, so the tests watch them apart: lock() reads the stored
 * date and lock_rows() counts the audit rows, and a refused or rolled back move must leave both as
 * they were.
 */
#include "ledger/core/period_lock.h"

#include <gtest/gtest.h>

#include "ledger/core/money.h"
#include "ledger/core/schema.h"
#include "ledger/core/settings.h"
#include "ledger/core/testing.h"

namespace {

struct PeriodLockTest : ::testing::Test {
  TempDir dir;
  // Declared after dir, so the folder is there before the file opens and the connection goes
  // before dir does.
  Conn c = std::move(*db_init(dir.file("books.db")));

  std::int64_t lock_rows() { return *sql_i64(c, "SELECT count(*) FROM audit_log WHERE action = 'lock_period'"); }
  std::string lock() { return lock_date_get(c)->value_or("<none>"); }
};

}  // namespace

TEST_F(PeriodLockTest, MovesOnlyForward) {
  ASSERT_TRUE(lock_period_set(c, "2024-06-30"));
  struct Case {
    const char* until;
    bool ok;
    const char* lock_after;
  } cases[] = {
      {"2024-06-29", false, "2024-06-30"},
      {"2023-12-31", false, "2024-06-30"},
      {"2024-06-30", true, "2024-06-30"},  // the same date is written again
      {"2024-07-31", true, "2024-07-31"},
  };
  // 1 here, from the move above. The refused cases leave it, the accepted ones take it to 2 and
  // then 3: setting the same date again is audited too.
  std::int64_t rows = lock_rows();
  for (const auto& k : cases) {
    std::string before = lock();
    auto r = lock_period_set(c, k.until);
    EXPECT_EQ(r.has_value(), k.ok) << k.until;
    if (!r) {
      EXPECT_EQ(r.error(), error_from_text("الفترة مقفولة بالفعل لحد " + before + ". فك الإقفال لورا مش مسموح."));
    }
    if (k.ok) ++rows;
    EXPECT_EQ(lock(), k.lock_after) << k.until;
    EXPECT_EQ(lock_rows(), rows) << k.until;
  }
}

TEST_F(PeriodLockTest, WritesTheAuditRow) {
  ASSERT_TRUE(lock_period_set(c, "2024-03-31"));
  auto st = c.prepare("SELECT action, doc_id, detail, user_id FROM audit_log ORDER BY id DESC LIMIT 1");
  ASSERT_TRUE(st);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "lock_period");
  EXPECT_TRUE(st->is_null(1));
  EXPECT_EQ(*st->text(2), "2024-03-31");
  EXPECT_TRUE(st->is_null(3));
}

TEST_F(PeriodLockTest, InvalidDateIsRefusedBeforeAnything) {
  // Dates are compared as text, so the fixed width matters: "2024-6-30" would sort after
  // "2024-12-31".
  for (const char* bad : {"2024-02-30", "2024-6-30", "", "2024-06-30 "}) {
    auto r = lock_period_set(c, bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error(), date_valid(bad).error());
  }
  EXPECT_EQ(lock(), "<none>");
  EXPECT_EQ(lock_rows(), 0);
}

TEST_F(PeriodLockTest, EmptyStoredLockCountsAsNone) {
  ASSERT_TRUE(settings_set(c, "lock_date", ""));
  ASSERT_TRUE(lock_period_set(c, "2001-01-01"));
  EXPECT_EQ(lock(), "2001-01-01");
}

TEST_F(PeriodLockTest, FailedAuditLeavesTheLockUnchanged) {
  ASSERT_TRUE(lock_period_set(c, "2024-01-31"));
  // Fails the second write of the move, after the new date is already stored, so only the
  // savepoint's rollback can bring January back.
  ASSERT_TRUE(c.exec("CREATE TEMP TRIGGER no_audit BEFORE INSERT ON main.audit_log "
                     "BEGIN SELECT RAISE(ABORT, 'audit refused'); END;"));
  auto r = lock_period_set(c, "2024-02-29");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_db("audit refused"));
  EXPECT_EQ(lock(), "2024-01-31");
  EXPECT_FALSE(c.in_transaction());
}

TEST_F(PeriodLockTest, SharesTheCallersTransaction) {
  {
    // Never committed: leaving the block rolls back the lock and its audit row, though the
    // savepoint inside was released.
    auto tx = Tx::begin(c);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(lock_period_set(c, "2024-05-31"));
    EXPECT_TRUE(c.in_transaction());
  }
  EXPECT_EQ(lock(), "<none>");
  EXPECT_EQ(lock_rows(), 0);
}

TEST_F(PeriodLockTest, CheckRefusesOnOrBeforeTheLockWithItsDate) {
  EXPECT_TRUE(period_lock_check(c, "1999-01-01"));
  ASSERT_TRUE(lock_period_set(c, "2024-06-30"));
  // The lock date itself is still closed; the day after is the first open one.
  struct Case {
    const char* date;
    bool ok;
  } cases[] = {{"2024-06-30", false}, {"2024-01-01", false}, {"2024-07-01", true}, {"2025-01-01", true}};
  for (const auto& k : cases) {
    auto r = period_lock_check(c, k.date);
    EXPECT_EQ(r.has_value(), k.ok) << k.date;
    if (!r) {
      EXPECT_EQ(r.error(), error_period_locked("2024-06-30"));
      EXPECT_EQ(error_text(r.error()), "الفترة مقفولة لحد 2024-06-30. التصحيح يكون بحركة بتاريخ بعده.");
    }
  }
}
