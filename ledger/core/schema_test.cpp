/*
 * Tests creation, upgrade and refusal of database files, then the rules that the tables and
 * triggers enforce. Older files are made by running only the first schema steps and are then
 * upgraded through db_init or schema_migrate. The trigger tests share a fixture that gives each of
 * them a fresh, fully migrated file. Many checks rely on SQLite numbering rows from 1 in an empty
 * table.
 */
#include "ledger/core/schema.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ledger/core/testing.h"

namespace {

// Only for queries that must succeed, as the result is dereferenced without a check.
std::int64_t count(Conn& c, const char* sql) { return *sql_i64(c, sql); }

// The marker tells a missing row from a row with an empty value; a failed query gives it too.
std::string setting(Conn& c, const char* key) {
  auto v = sql_opt_text(c, "SELECT value FROM settings WHERE key = ?1", key);
  return v && *v ? **v : "<none>";
}

// A file left at an older version, made by running only the first steps.
Conn at_version(const std::string& path, int v) {
  // Conn::open is used instead of db_init, which would migrate the file to the newest version at
  // once.
  auto c = Conn::open(path);
  EXPECT_TRUE(c);
  EXPECT_TRUE(schema_migrate_to(*c, v));
  return std::move(*c);
}

}  // namespace

TEST(Schema, NewFileIsCurrentWithSeed) {
  TempDir dir;
  auto c = db_init(dir.file("a.db"));
  ASSERT_TRUE(c) << error_text(c.error());
  EXPECT_EQ(*schema_version(*c), 7);
  EXPECT_EQ(*sql_opt_text(*c, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(count(*c, "PRAGMA foreign_keys"), 1);
  // 37 accounts come from step 1 and 2 from step 5.
  EXPECT_EQ(count(*c, "SELECT count(*) FROM accounts"), 39);
  // 21 rows come from step 1, 5 each from steps 5 and 6, and 1 from step 7.
  EXPECT_EQ(count(*c, "SELECT count(*) FROM settings"), 32);
  EXPECT_EQ(setting(*c, "acc.asset_gain"), "4204");
  EXPECT_EQ(setting(*c, "acc.retained"), "3201");
  EXPECT_EQ(setting(*c, "vat_bp"), "1400");
  EXPECT_EQ(setting(*c, "company_name"), "");
  EXPECT_EQ(setting(*c, "lock_date"), "<none>");
  EXPECT_EQ(count(*c, "SELECT is_cash FROM accounts WHERE code = '1102'"), 1);
  // A second open runs nothing and changes nothing.
  c->close();
  auto again = db_init(dir.file("a.db"));
  ASSERT_TRUE(again);
  EXPECT_EQ(count(*again, "SELECT count(*) FROM settings"), 32);
}

TEST(Schema, OlderFilesRunOnlyTheMissingSteps) {
  // Version 4 still has step 5 ahead of it and version 6 has it behind, so both sides of the
  // dep_same_month insert are covered.
  for (int v : {1, 4, 6}) {
    TempDir dir;
    {
      // The inner scope closes this connection before db_init opens the same file.
      Conn old = at_version(dir.file("old.db"), v);
      EXPECT_EQ(*schema_version(old), v);
      // A value the user changed must survive the later steps.
      ASSERT_TRUE(sql_run(old, "UPDATE settings SET value = '1102' WHERE key = 'acc.cash'"));
      // The key exists only from step 5 on; before that the UPDATE would match no row and still
      // succeed.
      if (v >= 5) ASSERT_TRUE(sql_run(old, "UPDATE settings SET value = '0' WHERE key = 'dep_same_month'"));
    }
    auto c = db_init(dir.file("old.db"));
    ASSERT_TRUE(c) << v << ": " << error_text(c.error());
    EXPECT_EQ(*schema_version(*c), 7);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM accounts"), 39);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM settings"), 32);
    EXPECT_EQ(setting(*c, "acc.cash"), "1102");
    EXPECT_EQ(setting(*c, "dep_same_month"), v >= 5 ? "0" : "1");
  }
}

// Covers both ways an account can be in the way: 4999 holds the wanted name under another code,
// and 5307 holds the wanted code under another name. Neither insert of step 5 happens, so the
// total is 37 seeded plus these 2.
TEST(Schema, StepFiveAdoptsExistingAccounts) {
  TempDir dir;
  Conn c = at_version(dir.file("a.db"), 4);
  ASSERT_TRUE(sql_run(c, "INSERT INTO accounts (code, name, type, category) VALUES ('4999', 'أرباح بيع أصول ثابتة', 'revenue', 'x')"));
  ASSERT_TRUE(sql_run(c, "INSERT INTO accounts (code, name, type, category) VALUES ('5307', 'حساب آخر', 'expense', 'x')"));
  ASSERT_TRUE(schema_migrate(c));
  EXPECT_EQ(count(c, "SELECT count(*) FROM accounts"), 39);
  EXPECT_EQ(setting(c, "acc.asset_gain"), "4999");
  EXPECT_EQ(setting(c, "acc.asset_loss"), "5307");
}

// The code alone isn't enough: with another type the key stays absent, yet the version still
// reaches 7.
TEST(Schema, StepSevenNeedsAnEquityAccount3201) {
  TempDir dir;
  Conn c = at_version(dir.file("a.db"), 6);
  ASSERT_TRUE(sql_run(c, "UPDATE accounts SET type = 'liability' WHERE code = '3201'"));
  ASSERT_TRUE(schema_migrate(c));
  EXPECT_EQ(setting(c, "acc.retained"), "<none>");
  EXPECT_EQ(*schema_version(c), 7);
}

TEST(Schema, FailingStepRollsBackAndKeepsVersion) {
  TempDir dir;
  Conn c = at_version(dir.file("a.db"), 4);
  // Content ahead of the version number: step 5 meets an existing table.
  ASSERT_TRUE(c.exec("CREATE TABLE fixed_assets (x)"));
  auto r = schema_migrate(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::Db);
  EXPECT_NE(r.error().payload.find("already exists"), std::string::npos);
  EXPECT_EQ(*schema_version(c), 4);
  // This setting belongs to the same step, so it must be absent after the failure.
  EXPECT_EQ(setting(c, "dep_same_month"), "<none>");
  // The early return out of run_step must not leave its transaction open.
  EXPECT_FALSE(c.in_transaction());
}

TEST(Schema, RefusesNewerAndForeignFiles) {
  TempDir dir;
  {
    auto c = Conn::open(dir.file("new.db"));
    // One above kSchemaVersion; the number alone is enough for the refusal, so the file needs no
    // tables.
    ASSERT_TRUE(c->exec("PRAGMA user_version = 8"));
  }
  auto newer = db_init(dir.file("new.db"));
  ASSERT_FALSE(newer);
  EXPECT_EQ(error_text(newer.error()), "النسخة دي من إصدار أحدث من البرنامج. حدّث البرنامج الأول.");

  std::ofstream(dir.file("text.db")) << "this is plainly not a database file, just some words of text\n";
  auto text = db_init(dir.file("text.db"));
  ASSERT_FALSE(text);
  EXPECT_EQ(error_text(text.error()), "خطأ في قاعدة البيانات: file is not a database");
}

// Read as a URI, this name would mean a database in memory and no file would appear. It has to
// begin with "file:" to test that, so a directory can't be put in front and the working directory
// is changed instead.
TEST(Schema, FileColonPathStaysAPath) {
  TempDir dir;
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  auto c = db_init("file:books.db?mode=memory");
  // Restored before the assertions, since a failing ASSERT returns at once and would leave later
  // tests in the temporary directory.
  std::filesystem::current_path(old);
  ASSERT_TRUE(c) << error_text(c.error());
  EXPECT_TRUE(std::filesystem::exists(dir.path / "file:books.db?mode=memory"));
}

// db is declared after dir and so is destroyed first, while dir still exists.
class Triggers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = db_init(dir.file("t.db"));
    ASSERT_TRUE(c);
    db = std::move(*c);
  }
  // The SQL takes the number as ?1 and the date as ?2, the reverse of the parameter order here.
  Status insert_doc(const char* date, int number) {
    return sql_run(db, "INSERT INTO docs (kind, number, date) VALUES ('journal', ?1, ?2)", number, date);
  }
  TempDir dir;
  Conn db;
};

TEST_F(Triggers, PeriodLock) {
  ASSERT_TRUE(insert_doc("2024-06-01", 1));
  ASSERT_TRUE(insert_doc("2024-12-30", 2));
  // Set only after the two 2024 documents are in, because the lock would refuse them.
  ASSERT_TRUE(sql_run(db, "INSERT INTO settings (key, value) VALUES ('lock_date', '2024-12-31')"));
  auto locked = [](const Status& s) { return !s && s.error().kind == LedgerError::Kind::PeriodLocked; };
  EXPECT_TRUE(locked(insert_doc("2024-12-31", 3)));
  EXPECT_TRUE(insert_doc("2025-01-01", 4));
  // Refused for the old date, although the new one is open; the next check is the reverse case.
  EXPECT_TRUE(locked(sql_run(db, "UPDATE docs SET date = '2025-01-05' WHERE number = 2")));
  EXPECT_TRUE(locked(sql_run(db, "UPDATE docs SET date = '2024-01-05' WHERE number = 4")));
  EXPECT_TRUE(sql_run(db, "UPDATE docs SET total = 5 WHERE number = 4"));
  EXPECT_TRUE(locked(sql_run(db, "DELETE FROM docs WHERE number = 1")));
  // Journal entries have their own insert trigger, apart from the one on docs.
  EXPECT_TRUE(locked(sql_run(db, "INSERT INTO journal_entries (doc_id, date) VALUES (1, '2024-12-31')")));
}

// With no lock date the trigger compares against empty text, and an empty date counts as less than
// or equal to it.
TEST_F(Triggers, EmptyDateIsRefusedWithoutLock) {
  auto r = insert_doc("", 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, LedgerError::Kind::PeriodLocked);
}

TEST_F(Triggers, PostedRowsAreImmutable) {
  ASSERT_TRUE(insert_doc("2025-01-01", 1));
  // Row triggers fire only for rows that a statement touches, so each table under test needs at
  // least one row.
  ASSERT_TRUE(db.exec(R"SQL(
    INSERT INTO journal_entries (doc_id, date) VALUES (1, '2025-01-01');
    INSERT INTO journal_lines (entry_id, account_id, debit) VALUES (1, 1, 100);
    INSERT INTO items (code, name, unit) VALUES ('P0001', 'x', 'u');
    INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) VALUES (1, 1, '2025-01-01', 1000, 100);
    INSERT INTO fixed_assets (code, name, acquired, cost, life_months, start_month) VALUES ('FA-001', 'a', '2025-01-01', 100, 12, '2025-01');
    INSERT INTO asset_depreciation (doc_id, asset_id, month, amount) VALUES (1, 1, '2025-01', 5);
    INSERT INTO asset_disposals (doc_id, asset_id, date) VALUES (1, 1, '2025-01-01');
    INSERT INTO employees (code, name) VALUES ('E001', 'e');
    INSERT INTO payslips (doc_id, employee_id, month, basic, allowances, extra, gross, insured_wage, emp_ins,
      martyrs, tax, advance, other, net, employer_ins) VALUES (1, 1, '2025-01', 0,0,0,0,0,0,0,0,0,0,0,0);
  )SQL"));
  const char* tables[] = {"journal_lines", "journal_entries", "stock_moves", "asset_depreciation",
                          "asset_disposals", "payslips"};
  for (const char* t : tables) {
    // Setting doc_id to itself changes no value, but it still fires the BEFORE UPDATE trigger.
    for (std::string sql : {std::string("UPDATE ") + t + " SET doc_id = doc_id", std::string("DELETE FROM ") + t}) {
      // journal_lines has no doc_id column, so without this swap the UPDATE would fail for the
      // wrong reason.
      if (std::string(t) == "journal_lines") sql = sql.find("UPDATE") == 0 ? "UPDATE journal_lines SET memo = 'x'" : sql;
      auto r = sql_run(db, sql);
      ASSERT_FALSE(r) << sql;
      EXPECT_EQ(error_text(r.error()), "الحركات المرحّلة ما بتتعدلش. التصحيح يكون بحركة جديدة.") << sql;
    }
  }
}

TEST_F(Triggers, TableChecksAndUniqueness) {
  ASSERT_TRUE(insert_doc("2025-01-01", 1));
  ASSERT_TRUE(sql_run(db, "INSERT INTO journal_entries (doc_id, date) VALUES (1, '2025-01-01')"));
  EXPECT_FALSE(sql_run(db, "INSERT INTO journal_lines (entry_id, account_id) VALUES (1, 1)"));
  EXPECT_FALSE(sql_run(db, "INSERT INTO journal_lines (entry_id, account_id, debit, credit) VALUES (1, 1, 5, 5)"));
  EXPECT_TRUE(sql_run(db, "INSERT INTO docs (kind, number, date, voucher_type, ref_doc_id) VALUES ('journal', 2, '2025-01-02', 'reversal', 1)"));
  // Number 3 is unused, so the kind and number constraint holds and only the one-reversal index
  // can refuse the row.
  auto twice = sql_run(db, "INSERT INTO docs (kind, number, date, voucher_type, ref_doc_id) VALUES ('journal', 3, '2025-01-02', 'reversal', 1)");
  ASSERT_FALSE(twice);
  EXPECT_NE(twice.error().payload.find("UNIQUE"), std::string::npos);
  EXPECT_EQ(count(db, "SELECT reversal_id FROM voided WHERE doc_id = 1"), 2);
  EXPECT_TRUE(sql_run(db, "INSERT INTO users (name, pass_hash, role) VALUES ('Ali', 'h', 'admin')"));
  EXPECT_FALSE(sql_run(db, "INSERT INTO users (name, pass_hash, role) VALUES ('aLI', 'h', 'viewer')"));
}

TEST(Schema, ReadIndexesAreAddedAtOpenWithoutChangingTheVersion) {
  TempDir dir;
  { Conn current = at_version(dir.file("v7.db"), 7); }
  auto c = db_init(dir.file("v7.db"));
  ASSERT_TRUE(c) << error_text(c.error());
  EXPECT_EQ(*schema_version(*c), 7);
  EXPECT_EQ(count(*c, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'stock_moves_doc'"), 1);
  // A void reads the document's stock moves through it, not by scanning
  // every move of the books.
  {
    // The fourth column of the plan holds its readable text, which names the index used.
    auto plan = c->prepare("EXPLAIN QUERY PLAN SELECT item_id, qty_milli, value FROM stock_moves WHERE doc_id = ?1");
    ASSERT_TRUE(plan);
    ASSERT_TRUE(*plan->step());
    EXPECT_NE(plan->text(3)->find("stock_moves_doc"), std::string::npos) << *plan->text(3);
  }
  c->close();
  // Opening again finds it there and adds nothing.
  auto again = db_init(dir.file("v7.db"));
  ASSERT_TRUE(again);
  // One index comes from step 1 and the other two are added at open.
  EXPECT_EQ(count(*again, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'stock_moves%'"), 3);
}
