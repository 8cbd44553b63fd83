/*
 * Drives the session and user commands through TestApp and checks three things together: the
 * reply, the user who is signed in afterwards, and the rows left in the audit log. audit_rows()
 * reads the log in the order it was written, so a test can compare it before and after a refusal
 * or look at its last row. Ids in the expected texts follow the order of creation, beginning with
 * 1 for the administrator.
 */
#include "app/commands/user_commands.h"

#include <gtest/gtest.h>

#include "app/commands/session_commands.h"
#include "app/dispatch/testing_app.h"

namespace {

// One audit entry without its id. The user is optional because an entry may be written while
// nobody is signed in; the defaulted comparison lets whole vectors be compared.
struct AuditRow {
  std::string action;
  std::string detail;
  std::optional<std::int64_t> user_id;
  bool operator==(const AuditRow&) const = default;
};

std::vector<AuditRow> audit_rows(Conn& c) {
  std::vector<AuditRow> rows;
  auto st = c.prepare("SELECT action, detail, user_id FROM audit_log ORDER BY id");
  EXPECT_TRUE(st.has_value());
  while (*st->step()) rows.push_back({*st->text(0), *st->text(1), *st->opt_i64(2)});
  return rows;
}

std::int64_t count(Conn& c, const char* sql) { return *sql_i64(c, sql); }

TEST(SessionCommands, FirstUserIsAnAdministratorAndSignedInByItsCreation) {
  TestApp t;
  // Parsed values are compared here, without regard to key order; the later comparison of the raw
  // text fixes the order too.
  EXPECT_EQ(t.ok("session"), Json::parse(R"({"users_exist":false,"user":null})"));
  EXPECT_EQ(t.err("user_create", {{"name", "vera"}, {"password", "secret1"}, {"role", "viewer"}}),
            "أول مستخدم لازم يكون مدير");
  // The refusal left no row behind, so the next creation is still that of the first user.
  EXPECT_EQ(count(t.conn(), "SELECT count(*) FROM users"), 0);

  // The blanks around the name are trimmed before it is stored, as the session and the audit rows
  // below show.
  Reply created = t.call("user_create", {{"name", "  Sara  "}, {"password", "secret1"}, {"role", "admin"}});
  ASSERT_TRUE(created.ok()) << created.error();
  EXPECT_EQ(created.json, "1");
  EXPECT_EQ(t.call("session").json, R"({"users_exist":true,"user":{"id":1,"name":"Sara","role":"admin","active":true}})");
  // The creation is recorded without a user; the sign-in that follows carries it.
  EXPECT_EQ(audit_rows(t.conn()), (std::vector<AuditRow>{{"user_create", "Sara (admin)", std::nullopt},
                                                         {"login", "Sara", 1}}));

  // The second user may have any role and is not signed in by its creation.
  EXPECT_EQ(t.make_user("carol", "cashier"), 2);
  EXPECT_EQ(t.ok("session")["user"]["name"], "Sara");
  // Names clash without regard to case: "SARA" meets the stored "Sara".
  EXPECT_EQ(t.err("user_create", {{"name", "SARA"}, {"password", "secret1"}, {"role", "viewer"}}),
            "الاسم ده موجود بالفعل");
}

// Each case breaks one rule or two; where two are broken, the expected text shows which check
// comes first.
TEST(SessionCommands, CreationChecksComeInOrderAndWriteNothingWhenRefused) {
  TestApp t;
  t.make_admin("boss");
  // Taken after the administrator exists, so that any entry added by a refused creation would show
  // as a difference.
  const auto before = audit_rows(t.conn());
  struct Case {
    const char* name;
    const char* password;
    const char* text;
  } cases[] = {
      {"  ", "123", "اسم المستخدم مطلوب"},  // the blank name first
      {"x", "12345", "كلمة السر لازم تكون 6 حروف أو أرقام على الأقل"},
      {"BOSS", "12345", "كلمة السر لازم تكون 6 حروف أو أرقام على الأقل"},  // the length before the clash
      {"Boss", "123456", "الاسم ده موجود بالفعل"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.err("user_create", {{"name", c.name}, {"password", c.password}, {"role", "viewer"}}), c.text)
        << c.name << "/" << c.password;
  EXPECT_EQ(count(t.conn(), "SELECT count(*) FROM users"), 1);
  EXPECT_EQ(audit_rows(t.conn()), before);
}

TEST(SessionCommands, LoginPausesEveryAttemptAndAFailureKeepsTheUser) {
  TestApp t;
  t.make_admin("boss");
  t.make_user("ahmed", "accountant", "pass word");
  // Drops the pauses recorded during set-up, so that only the three attempts below are counted.
  t.pauses.clear();

  EXPECT_EQ(t.err("login", {{"name", "nobody"}, {"password", "whatever"}}), "الاسم أو كلمة السر غلط");
  // The password is compared exactly, trailing blank included, while the name in the successful
  // attempt below may differ in case and outer blanks.
  EXPECT_EQ(t.err("login", {{"name", "ahmed"}, {"password", "pass word "}}), "الاسم أو كلمة السر غلط");
  EXPECT_EQ(t.ok("session")["user"]["name"], "boss");

  EXPECT_EQ(t.call("login", {{"name", " AHMED "}, {"password", "pass word"}}).json,
            R"({"id":2,"name":"ahmed","role":"accountant","active":true})");
  EXPECT_EQ(t.ok("session")["user"]["name"], "ahmed");
  // Two failures and one success give three equal pauses; the session calls between them add none.
  EXPECT_EQ(t.pauses, (std::vector<std::chrono::milliseconds>(3, kLoginPause)));

  // A suspended user learns so only with the right password.
  t.login("boss");
  t.ok("user_update", {{"id", 2}, {"role", "accountant"}, {"active", false}});
  EXPECT_EQ(t.err("login", {{"name", "ahmed"}, {"password", "pass word"}}), "المستخدم ده موقوف");
  // With a wrong password the suspended user gets the same answer as an unknown name.
  EXPECT_EQ(t.err("login", {{"name", "ahmed"}, {"password", "wrong one"}}), "الاسم أو كلمة السر غلط");
  EXPECT_EQ(t.ok("session")["user"]["name"], "boss");
}

// The refused "info" shows that the application has forgotten the user; the audit row of the
// second sign-out, with no user, shows that the connection has too.
TEST(SessionCommands, LogoutSignsOutOnBothSides) {
  TestApp t;
  t.make_admin("boss");
  EXPECT_EQ(t.call("logout").json, "null");
  EXPECT_EQ(t.ok("session"), Json::parse(R"({"users_exist":true,"user":null})"));
  EXPECT_EQ(t.err("info"), kSignInFirst);
  // The entry still carries user 1, so it is written before the connection lets go of the user.
  EXPECT_EQ(audit_rows(t.conn()).back(), (AuditRow{"logout", "", 1}));
  // Signing out again, with nobody signed in, still succeeds.
  t.ok("logout");
  EXPECT_EQ(audit_rows(t.conn()).back(), (AuditRow{"logout", "", std::nullopt}));
}

TEST(UserCommands, ListIsOrderedByNameWithoutRegardToCase) {
  TestApp t;
  t.make_admin("carol");
  t.make_user("Basma", "cashier");
  t.make_user("ahmed", "viewer");
  // A plain byte order would put "Basma" first, since capitals sort before small letters; the ids
  // show that creation order plays no part either.
  EXPECT_EQ(t.call("users_list").json,
            R"([{"id":3,"name":"ahmed","role":"viewer","active":true},)"
            R"({"id":2,"name":"Basma","role":"cashier","active":true},)"
            R"({"id":1,"name":"carol","role":"admin","active":true}])");
}

TEST(UserCommands, TheLastActiveAdministratorStays) {
  TestApp t;
  t.make_admin("boss");
  const auto helper = t.make_user("helper", "accountant");
  const auto before = audit_rows(t.conn());
  // An administrator can be lost in two ways, by changing the role or by clearing the active flag;
  // each is tried alone on the only one.
  for (Json change : {Json{{"id", 1}, {"role", "accountant"}, {"active", true}},
                      Json{{"id", 1}, {"role", "admin"}, {"active", false}}}) {
    EXPECT_EQ(t.err("user_update", change), "لازم يفضل مدير واحد نشط على الأقل") << change.dump();
  }
  EXPECT_EQ(t.err("user_update", {{"id", 99}, {"role", "viewer"}, {"active", true}}), "المستخدم مش موجود");
  // Neither the two refused changes nor the unknown id left an audit entry.
  EXPECT_EQ(audit_rows(t.conn()), before);
  EXPECT_EQ(count(t.conn(), "SELECT count(*) FROM users WHERE id = 1 AND role = 'admin' AND active = 1"), 1);

  // With a second active administrator the same change passes.
  t.ok("user_update", {{"id", helper}, {"role", "admin"}, {"active", true}});
  // The administrator gives up their own role here, which is allowed because the helper remains as
  // an active one.
  EXPECT_EQ(t.call("user_update", {{"id", 1}, {"role", "accountant"}, {"active", false}}).json, "null");
  EXPECT_EQ(audit_rows(t.conn()).back(), (AuditRow{"user_update", "1: accountant active=false", 1}));
}

TEST(UserCommands, PasswordChangeIsCheckedAndRecorded) {
  TestApp t;
  t.make_admin("boss");
  const auto id = t.make_user("ahmed", "viewer");
  EXPECT_EQ(t.err("user_password", {{"id", id}, {"password", "12345"}}),
            "كلمة السر لازم تكون 6 حروف أو أرقام على الأقل");
  // The password is long enough this time, so the unknown id is what gets refused.
  EXPECT_EQ(t.err("user_password", {{"id", 42}, {"password", "123456"}}), "المستخدم مش موجود");
  EXPECT_NE(audit_rows(t.conn()).back().action, "user_password");
  t.login("ahmed");  // the old password still works
  t.login("boss");
  EXPECT_EQ(t.call("user_password", {{"id", id}, {"password", "new secret"}}).json, "null");
  // The detail "2" is the user whose password changed; the 1 is the administrator who changed it.
  EXPECT_EQ(audit_rows(t.conn()).back(), (AuditRow{"user_password", "2", 1}));
  // The old password stops working once the new one is set.
  EXPECT_EQ(t.err("login", {{"name", "ahmed"}, {"password", "secret1"}}), "الاسم أو كلمة السر غلط");
  t.login("ahmed", "new secret");
}

}  // namespace
