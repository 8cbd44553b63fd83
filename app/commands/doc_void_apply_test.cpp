#include "app/commands/doc_void_apply.h"

#include <gtest/gtest.h>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_app.h"
#include "ledger/core/settings.h"
#include "ledger/posting/manual_journal.h"

namespace {

// A manual journal of 40.00 rent paid in cash.
std::int64_t rent(Conn& c) {
  auto r = journal_doc_post(c, "2025-01-20", "إيجار",
                            {JLine{*account_id_by_code(c, "5202"), {}, {}, 4000, 0, ""},
                             JLine{*account_id_by_code(c, "1101"), {}, {}, 0, 4000, ""}});
  EXPECT_TRUE(r) << error_text(r.error());
  return r ? r->id : 0;
}

std::int64_t reversals(Conn& c) { return *sql_i64(c, "SELECT count(*) FROM docs WHERE voucher_type = 'reversal'"); }

bool lock_free(DbState& s) {
  if (!s.lock.try_lock()) return false;
  s.lock.unlock();
  return true;
}

}  // namespace

TEST(DocVoidApply, OpenWhileNoUserExists) {
  TestApp t;
  const std::int64_t id = rent(t.conn());
  auto r = doc_void_apply(t.app->state, id, "2025-02-01", "مكرر");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->number, 2);
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT ref_doc_id FROM docs WHERE id = ?1", r->id), id);
  EXPECT_TRUE(lock_free(t.app->state));
}

TEST(DocVoidApply, ChecksTheVoidingPermissionOfTheSignedInUser) {
  TestApp t;
  t.make_admin();
  const std::int64_t id = rent(t.conn());
  t.make_user("cashier", "cashier");
  t.make_user("accountant", "accountant");
  t.ok("logout");

  // Users exist and nobody is signed in; then a role without the permission.
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "سبب").error(), kSignInFirst);
  t.login("cashier");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "سبب").error(), kNotAllowed);
  EXPECT_EQ(reversals(t.conn()), 0);
  EXPECT_TRUE(lock_free(t.app->state));

  t.login("accountant");
  const std::int64_t accountant = *sql_i64(t.conn(), "SELECT id FROM users WHERE name = 'accountant'");
  auto r = doc_void_apply(t.app->state, id, "2025-02-01", "سبب");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*sql_opt_i64(t.conn(), "SELECT created_by FROM docs WHERE id = ?1", r->id), accountant);
  EXPECT_EQ(*sql_opt_i64(t.conn(), "SELECT user_id FROM audit_log WHERE action = 'void'"), accountant);
}

TEST(DocVoidApply, LedgerErrorsAnswerAsTheirText) {
  TestApp t;
  const std::int64_t id = rent(t.conn());
  ASSERT_TRUE(settings_set(t.conn(), "lock_date", "2025-01-31"));
  EXPECT_EQ(doc_void_apply(t.app->state, 9999, "2025-02-01", "سبب").error(), "المستند مش موجود");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "  ").error(), "اكتب سبب الإلغاء");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-01-25", "سبب").error(),
            "الفترة مقفولة لحد 2025-01-31. التصحيح يكون بحركة بتاريخ بعده.");
  EXPECT_EQ(reversals(t.conn()), 0);
  EXPECT_FALSE(t.conn().in_transaction());
  EXPECT_TRUE(lock_free(t.app->state));
}
