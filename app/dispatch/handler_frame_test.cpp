/*
 * Exercises the command frame against a test application: recovery after an exception, the
 * permission check with codes computed under the lock, and the exact JSON text that the reply
 * helpers produce.
 */
#include "app/dispatch/handler_frame.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/dispatch/testing_app.h"
#include "ledger/core/settings.h"

namespace {

// A handler that fails unexpectedly half-way through its writes.
TEST(HandlerFrame, AnExceptionRollsBackAndLeavesTheLockUsable) {
  TestApp t;
  // The first pass opens the transaction with a plain BEGIN, which only the frame can end; the
  // second holds it in a Tx that is destroyed while the exception unwinds. Both must finish with
  // no transaction open.
  for (bool own_guard : {false, true}) {
    // No user exists in this application, so the check with an empty code list passes and the work
    // runs.
    Reply r = db_frame(*t.app, true, {}, [&](Db& db) -> Reply {
      std::optional<Tx> tx;
      if (own_guard) tx.emplace(*Tx::begin(db.conn));
      else EXPECT_TRUE(db.conn.exec("BEGIN"));
      EXPECT_TRUE(settings_set(db.conn, "company_name", "half written"));
      throw std::runtime_error("boom");
    });
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error(), "خطأ غير متوقع: boom");
    EXPECT_FALSE(t.conn().in_transaction());
    // The empty name shows that the write made before the throw was undone.
    EXPECT_EQ(*settings_get(t.conn(), "company_name"), std::optional<std::string>(""));
    // The next command runs: the lock was released and is not poisoned.
    EXPECT_EQ(t.call("session").json, R"({"users_exist":false,"user":null})");
  }
}

TEST(HandlerFrame, CodesFromTheStoredRowAreCheckedUnderTheLock) {
  TestApp t;
  t.make_admin("boss");
  t.make_user("view", "viewer");
  t.login("view");
  // The row carries no codes and no handler: with_db_stored takes only the application from the
  // call, and the codes come from the callback.
  const CommandDef def{"party_save", {Access::Kind::ByArgument, {}}, nullptr};
  const Request req{"party_save", Json::object(), "", ""};
  const Call call{*t.app, req, def};
  auto work = [](Db&) { return reply_null(); };
  auto codes = [](std::vector<Permission> c) {
    return [c](Db& db) -> std::expected<std::vector<Permission>, std::string> {
      EXPECT_TRUE(db.user.has_value());
      return c;
    };
  };
  // A viewer holds reports alone, so purchases is refused and reports passes.
  EXPECT_EQ(with_db_stored(call, codes({Permission::purchases}), work).error(), kNotAllowed);
  EXPECT_TRUE(with_db_stored(call, codes({Permission::reports}), work).ok());
  auto broken = [](Db&) -> std::expected<std::vector<Permission>, std::string> {
    return std::unexpected(std::string("الطرف مش موجود"));
  };
  // The callback's own error comes back unchanged, before any permission check or work.
  EXPECT_EQ(with_db_stored(call, broken, work).error(), "الطرف مش موجود");
}

TEST(HandlerFrame, RepliesKeepTheirForms) {
  EXPECT_EQ(reply_id(Result<std::int64_t>(-12)).json, "-12");
  EXPECT_EQ(reply_unit(Status()).json, "null");
  Reply failed = reply_unit(Status(fail(error_not_found("المستخدم"))));
  // The json member keeps the quotes of a JSON string, while error() gives the bare text.
  EXPECT_EQ(failed.json, "\"المستخدم مش موجود\"");
  EXPECT_EQ(failed.error(), "المستخدم مش موجود");
  EXPECT_EQ(reply_posted(Result<PostedDoc>(PostedDoc{12, 3})).json, R"({"id":12,"number":3})");
  EXPECT_EQ(reply_posted(Result<PostedDoc>(fail(error_from_text("لا")))).error(), "لا");
  EXPECT_EQ(reply_error("say \"x\"").json, R"("say \"x\"")");
}

}  // namespace
