#include "ledger/core/read_aids.h"

#include <gtest/gtest.h>

#include "ledger/core/backup.h"
#include "ledger/core/read_aids_checks_test.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/reports/stock_report.h"

namespace {

std::int64_t count(Conn& c, const char* sql) {
  auto v = sql_i64(c, sql);
  EXPECT_TRUE(v) << sql;
  return v ? *v : -1;
}

// A few documents of two kinds on two days, each with a balanced entry.
void post_rows(Conn& c, int first_number) {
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
  ASSERT_NO_FATAL_FAILURE(file_without_aids(path));
  auto c = db_init(path);
  ASSERT_TRUE(c) << error_text(c.error());
  EXPECT_EQ(*schema_version(*c), kSchemaVersion);
  EXPECT_EQ(count(*c, "SELECT count(*) FROM account_day_totals"), 4);
  EXPECT_EQ(count(*c, "SELECT debit FROM account_day_totals WHERE account_id = 1 AND date = '2025-01-02'"), 700);
  EXPECT_EQ(count(*c, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*c, kItemTotalsWrong), 0);
  EXPECT_EQ(count(*c, kDocCountsWrong), 0);
  // What the stock report brings into a later period is every move's value,
  // the change of value alone with the rest.
  auto report = stock_report_build(*c, std::string("2025-02-01"), std::nullopt);
  ASSERT_TRUE(report) << error_text(report.error());
  ASSERT_EQ(report->size(), 1u);
  EXPECT_EQ((*report)[0].opening_qty, 3000 * 2 - 1000);
  EXPECT_EQ((*report)[0].opening_value, 300 * 2 - 100 + 7);

  // Written through the triggers, including a kind changed and a row removed.
  post_rows(*c, 11);
  ASSERT_TRUE(c->exec("UPDATE docs SET kind = 'purchase' WHERE number = 11"));
  ASSERT_TRUE(sql_run(*c, "INSERT INTO docs (kind, number, date) VALUES ('receipt', 1, '2025-01-03')"));
  ASSERT_TRUE(c->exec("DELETE FROM docs WHERE kind = 'receipt'"));
  EXPECT_EQ(count(*c, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*c, kDocCountsWrong), 0);

  // Rows written while a trigger was gone: the next open starts the totals
  // over from the rows instead of trusting them.
  for (const char* gone : {"account_day_totals_add", "item_day_totals_add", "doc_counts_insert"}) {
    ASSERT_TRUE(c->exec((std::string("DROP TRIGGER ") + gone).c_str()));
    static int next = 21;
    post_rows(*c, next += 10);
    EXPECT_GT(count(*c, kDayTotalsWrong) + count(*c, kItemTotalsWrong) + count(*c, kDocCountsWrong), 0) << gone;
    c->close();
    c = db_init(path);
    ASSERT_TRUE(c) << error_text(c.error());
    EXPECT_EQ(count(*c, kDayTotalsWrong), 0) << gone;
    EXPECT_EQ(count(*c, kItemTotalsWrong), 0) << gone;
    EXPECT_EQ(count(*c, kDocCountsWrong), 0) << gone;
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
  ASSERT_TRUE(c->exec("INSERT INTO docs (kind, number, date) VALUES ('journal', 1, '2025-01-01');"
                      "INSERT INTO journal_entries (doc_id, date) VALUES (1, '2025-01-01');"
                      "INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, 1, 5000000000000000000)"));
  // SQLite would turn the sum into an inexact real number.
  EXPECT_FALSE(sql_run(*c, "INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, 1, 5000000000000000000)"));
  EXPECT_EQ(count(*c, "SELECT count(*) FROM journal_lines"), 1);
  EXPECT_EQ(count(*c, "SELECT typeof(debit) = 'integer' AND debit = 5000000000000000000 FROM account_day_totals"), 1);
}

TEST(ReadAids, ARestoredCopyWithoutThemGetsThem) {
  TempDir dir;
  const std::string old_copy = dir.file("old.db");
  ASSERT_NO_FATAL_FAILURE(file_without_aids(old_copy));
  auto live = db_init(dir.file("live.db"));
  ASSERT_TRUE(live);
  auto restored = backup_restore_file(*live, dir.path / "backups", old_copy);
  ASSERT_TRUE(restored) << error_text(restored.error());
  EXPECT_EQ(count(*live, "SELECT count(*) FROM account_day_totals"), 4);
  EXPECT_EQ(count(*live, kDayTotalsWrong), 0);
  EXPECT_EQ(count(*live, kItemTotalsWrong), 0);
  EXPECT_EQ(count(*live, kDocCountsWrong), 0);
}
