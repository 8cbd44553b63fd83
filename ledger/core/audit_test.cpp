#include "ledger/core/audit.h"

#include <gtest/gtest.h>

#include "ledger/core/schema.h"
#include "ledger/core/session.h"
#include "ledger/core/testing.h"

namespace {

struct AuditTest : ::testing::Test {
  TempDir dir;
  Conn c = std::move(*db_init(dir.file("books.db")));

  struct Row {
    std::string action;
    std::optional<std::int64_t> doc_id;
    std::optional<std::string> detail;
    std::optional<std::int64_t> user_id;
    std::string at;
  };
  Row last() {
    auto st = c.prepare("SELECT action, doc_id, detail, user_id, at FROM audit_log ORDER BY id DESC LIMIT 1");
    EXPECT_TRUE(st && *st->step());
    return {*st->text(0), *st->opt_i64(1), *st->opt_text(2), *st->opt_i64(3), *st->text(4)};
  }
};

}  // namespace

TEST_F(AuditTest, NobodySignedInGivesNullUser) {
  ASSERT_TRUE(audit_log_write(c, audit_action::post, 42, "sale 1"));
  Row r = last();
  EXPECT_EQ(r.action, "post");
  EXPECT_EQ(r.doc_id, 42);
  EXPECT_EQ(r.detail, "sale 1");
  EXPECT_EQ(r.user_id, std::nullopt);
  // SQLite's datetime('now'): "YYYY-MM-DD HH:MM:SS".
  EXPECT_EQ(r.at.size(), 19u);
  EXPECT_EQ(r.at[10], ' ');
}

TEST_F(AuditTest, CarriesTheSignedInUserAndKeepsEmptyDetail) {
  ASSERT_TRUE(sql_run(c, "INSERT INTO users (id, name, pass_hash, role) VALUES (7, 'mona', 'x', 'admin')"));
  ASSERT_TRUE(session_set(c, 7));
  ASSERT_TRUE(audit_log_write(c, audit_action::logout, std::nullopt, ""));
  Row r = last();
  EXPECT_EQ(r.user_id, 7);
  EXPECT_EQ(r.doc_id, std::nullopt);
  EXPECT_EQ(r.detail, "");
}

TEST_F(AuditTest, RolledBackWithTheCallersTransaction) {
  {
    auto tx = Tx::begin(c);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(audit_log_write(c, audit_action::void_doc, 1, "x"));
  }
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM audit_log"), 0);
}
