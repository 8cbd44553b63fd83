/*
 * Exercises signing in and out against a real database in a temporary folder. Each test starts
 * with two active users and nobody signed in, then looks at three things: the returned result, the
 * user recorded for the connection, and the newest audit row. Refusals must leave the last two
 * untouched. To show that session and audit change together, some tests make the audit insert fail
 * with a trigger.
 */
#include "ledger/core/login.h"

#include <gtest/gtest.h>

#include "ledger/core/passwords.h"
#include "ledger/core/schema.h"
#include "ledger/core/session.h"
#include "ledger/core/testing.h"

namespace {

// An unknown name and a wrong password must give this same error, so that the answer does not
// reveal which names exist.
const LedgerError kWrong = error_from_text("الاسم أو كلمة السر غلط");
const LedgerError kSuspended = error_from_text("المستخدم ده موقوف");

struct LoginTest : ::testing::Test {
  TempDir dir;
  // Declared after dir, so the folder exists before the database is created and the connection
  // closes before the folder object is destroyed.
  Conn c = std::move(*db_init(dir.file("books.db")));
  std::int64_t ahmed = 0, sara = 0;

  void SetUp() override {
    ahmed = add("ahmed", *password_hash("secret1"), "accountant", true);
    sara = add("Sara", *password_hash("sara-pass"), "admin", true);
  }

  // Inserts the row directly and takes the hash as given, which lets tests store hashes that
  // password_hash would not produce.
  std::int64_t add(const char* name, const std::string& hash, const char* role, bool active) {
    EXPECT_TRUE(sql_run(c, "INSERT INTO users (name, pass_hash, role, active) VALUES (?1, ?2, ?3, ?4)", name, hash,
                        role, active));
    return c.last_insert_id();
  }
  std::optional<std::int64_t> who() { return *current_user_id(c); }
  std::int64_t audit_rows() { return *sql_i64(c, "SELECT count(*) FROM audit_log"); }
  // Makes every later audit insert on this connection fail. The trigger is temporary, so it is not
  // stored in the database file.
  void refuse_audit() {
    ASSERT_TRUE(c.exec("CREATE TEMP TRIGGER no_audit BEFORE INSERT ON main.audit_log "
                       "BEGIN SELECT RAISE(ABORT, 'audit refused'); END;"));
  }
  struct Row {
    std::string action, detail;
    std::optional<std::int64_t> user_id;
  };
  // The newest row is the one with the highest id. user_id is optional because a logout with
  // nobody signed in records none.
  Row last() {
    auto st = c.prepare("SELECT action, detail, user_id FROM audit_log ORDER BY id DESC LIMIT 1");
    EXPECT_TRUE(st && *st->step());
    return {*st->text(0), *st->text(1), *st->opt_i64(2)};
  }
};

}  // namespace

TEST_F(LoginTest, NameIsTrimmedAndAsciiCaseIgnored) {
  // Trimming covers more than ASCII blanks: the list includes a no-break space and an ideographic
  // space.
  for (const char* typed : {"ahmed", " ahmed  ", "AHMED", "Ahmed", "\u00A0ahmed\u3000", "\tahmed\n"}) {
    auto u = user_login(c, typed, "secret1");
    ASSERT_TRUE(u) << "[" << typed << "] " << error_text(u.error());
    EXPECT_EQ(*u, (SessionUser{ahmed, "ahmed", Role::accountant, true}));
    EXPECT_EQ(who(), ahmed);
    Row r = last();
    EXPECT_EQ(r.action, "login");
    EXPECT_EQ(r.detail, "ahmed");  // as stored
    EXPECT_EQ(r.user_id, ahmed);
  }
  auto s = user_login(c, "sara", "sara-pass");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "Sara");
  EXPECT_EQ(last().detail, "Sara");
}

TEST_F(LoginTest, RefusalsLeaveTheEarlierSignIn) {
  std::int64_t empty = add("empty", "", "viewer", true);
  std::int64_t broken = add("broken", "$argon2id$v=19$m=19456,t=2,p=1$bad", "viewer", true);
  (void)empty;
  (void)broken;
  // Sara signs in first, so that a refusal which cleared or replaced the session would show. The
  // row count is taken after her own login row.
  ASSERT_TRUE(user_login(c, "Sara", "sara-pass"));
  std::int64_t rows = audit_rows();
  struct Case {
    const char* name;
    const char* password;
  } cases[] = {
      {"nobody", "secret1"},     {"ahmed", "secret2"},  {"ahmed", "secret1 "}, {"ahmed", " secret1"},
      {"ahmed", "SECRET1"},      {"ahmed", ""},         {"empty", ""},         {"empty", "anything"},
      {"broken", "secret1"},     {"", "secret1"},       {"ahme", "secret1"},   {"ahmed x", "secret1"},
  };
  // Passwords are compared exactly: unlike names, they are neither trimmed nor case-folded, so
  // "secret1 " and "SECRET1" fail.
  for (const auto& k : cases) {
    auto r = user_login(c, k.name, k.password);
    ASSERT_FALSE(r) << k.name << "/" << k.password;
    EXPECT_EQ(r.error(), kWrong) << k.name << "/" << k.password;
    EXPECT_EQ(who(), sara);
  }
  EXPECT_EQ(audit_rows(), rows);
}

// The password is checked before the active flag, so a wrong password on a suspended account gets
// the general refusal and does not reveal the suspension.
TEST_F(LoginTest, SuspendedOnlyToWhoKnowsThePassword) {
  ASSERT_TRUE(sql_run(c, "UPDATE users SET active = 0 WHERE id = ?1", ahmed));
  auto right = user_login(c, "ahmed", "secret1");
  ASSERT_FALSE(right);
  EXPECT_EQ(right.error(), kSuspended);
  auto wrong = user_login(c, "ahmed", "secret9");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(), kWrong);
  EXPECT_EQ(who(), std::nullopt);
  EXPECT_EQ(audit_rows(), 0);
}

TEST_F(LoginTest, SigningInAgainReplacesTheUser) {
  ASSERT_TRUE(user_login(c, "ahmed", "secret1"));
  ASSERT_TRUE(user_login(c, "sara", "sara-pass"));
  EXPECT_EQ(who(), sara);
  // Switching users writes no logout row for the one replaced, and the session table still holds a
  // single row.
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM audit_log WHERE action = 'logout'"), 0);
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM temp.session"), 1);
}

TEST_F(LoginTest, LogoutRecordsWhoLeft) {
  ASSERT_TRUE(user_login(c, "ahmed", "secret1"));
  ASSERT_TRUE(user_logout(c));
  Row r = last();
  EXPECT_EQ(r.action, "logout");
  EXPECT_EQ(r.detail, "");
  // The audit row takes its user from the session, so logout has to write it before clearing the
  // session; in the other order this would be empty.
  EXPECT_EQ(r.user_id, ahmed);
  EXPECT_EQ(who(), std::nullopt);

  // Nobody signed in: still a row, with no user.
  ASSERT_TRUE(user_logout(c));
  EXPECT_EQ(last().action, "logout");
  EXPECT_EQ(last().user_id, std::nullopt);
}

TEST_F(LoginTest, LogoutOnAFreshConnection) {
  ASSERT_TRUE(user_logout(c));
  EXPECT_EQ(last().user_id, std::nullopt);
  EXPECT_EQ(who(), std::nullopt);
}

// Login sets the session before writing the audit row, so Ahmed is still signed in only because
// the savepoint undoes that change. Logout writes the audit row first and stops there, before it
// touches the session.
TEST_F(LoginTest, FailedAuditLeavesTheSessionAsItWas) {
  ASSERT_TRUE(user_login(c, "ahmed", "secret1"));
  refuse_audit();
  auto in = user_login(c, "sara", "sara-pass");
  ASSERT_FALSE(in);
  EXPECT_EQ(in.error(), error_db("audit refused"));
  EXPECT_EQ(who(), ahmed);

  auto out = user_logout(c);
  ASSERT_FALSE(out);
  EXPECT_EQ(who(), ahmed);
  // A savepoint left open by either failure would keep the connection inside a transaction.
  EXPECT_FALSE(c.in_transaction());
}

// With no earlier user to return to, the rollback must restore the signed-out state.
TEST_F(LoginTest, FailedAuditOnFirstSignInLeavesNobody) {
  refuse_audit();
  ASSERT_FALSE(user_login(c, "ahmed", "secret1"));
  EXPECT_EQ(who(), std::nullopt);
}
