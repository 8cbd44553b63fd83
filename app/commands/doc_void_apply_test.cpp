/*
 * Tests voiding through the handler frame: who may do it, which ledger errors come back as text,
 * and what remains after an exception. The program's `operator new` is replaced by one that can
 * fail at a chosen allocation, and the last test uses it to break the void at one point after
 * another. After a refusal or failure the tests look for the same traces: a reversal left behind,
 * an open transaction or a held lock.
 */
#include "app/commands/doc_void_apply.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_app.h"
#include "ledger/core/settings.h"
#include "ledger/posting/manual_journal.h"

// Every allocation of this test program goes through these, so that a test
// can make one of them fail (std::bad_alloc) and see what its failure leaves.
// Disarmed, they are malloc and free.
namespace {
// How many more allocations succeed before one throws; -1 means disarmed. With 2, two succeed
// while the count drops to 0, and the third throws. Being thread-local, it leaves other threads'
// allocations alone.
thread_local long g_allocations_until_failure = -1;

void* allocate(std::size_t n) {
  if (g_allocations_until_failure == 0) {
    // Disarmed before throwing, so the code that handles the exception can allocate again, for
    // instance to build the error text.
    g_allocations_until_failure = -1;
    throw std::bad_alloc();
  }
  if (g_allocations_until_failure > 0) --g_allocations_until_failure;
  // `malloc(0)` may return null, which would look like exhausted memory, so at least one byte is
  // requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
// This form must report failure as null, so the exception is caught here. It still draws on the
// same count.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory now comes from `malloc`, so each form of delete has to end in `free`.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A manual journal of 40.00 rent paid in cash.
std::int64_t rent(Conn& c) {
  auto r = journal_doc_post(c, "2025-01-20", "إيجار",
                            {JLine{*account_id_by_code(c, "5202"), {}, {}, 4000, 0, ""},
                             JLine{*account_id_by_code(c, "1101"), {}, {}, 0, 4000, ""}});
  EXPECT_TRUE(r) << error_text(r.error());
  // 0 after a failed post lets the test go on to its own checks, with the failure already
  // recorded.
  return r ? r->id : 0;
}

std::int64_t reversals(Conn& c) { return *sql_i64(c, "SELECT count(*) FROM docs WHERE voucher_type = 'reversal'"); }

bool lock_free(DbState& s) {
  if (!s.lock.try_lock()) return false;
  // The probe has just taken the lock itself, and must give it back for the next call.
  s.lock.unlock();
  return true;
}

}  // namespace

TEST(DocVoidApply, OpenWhileNoUserExists) {
  TestApp t;
  const std::int64_t id = rent(t.conn());
  auto r = doc_void_apply(t.app->state, id, "2025-02-01", "مكرر");
  ASSERT_TRUE(r) << r.error();
  // The rent journal took number 1, and its reversal takes the next.
  EXPECT_EQ(r->number, 2);
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT ref_doc_id FROM docs WHERE id = ?1", r->id), id);
  EXPECT_TRUE(lock_free(t.app->state));
}

TEST(DocVoidApply, ChecksTheVoidingPermissionOfTheSignedInUser) {
  TestApp t;
  t.make_admin();
  // Posted straight through the ledger, so no permission is involved in creating the document.
  const std::int64_t id = rent(t.conn());
  t.make_user("cashier", "cashier");
  t.make_user("accountant", "accountant");
  t.ok("logout");

  // Users exist and nobody is signed in; then a role without the permission.
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "سبب").error(), kSignInFirst);
  t.login("cashier");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "سبب").error(), kNotAllowed);
  // Counted after both refusals, to show that neither wrote anything before answering.
  EXPECT_EQ(reversals(t.conn()), 0);
  EXPECT_TRUE(lock_free(t.app->state));

  t.login("accountant");
  const std::int64_t accountant = *sql_i64(t.conn(), "SELECT id FROM users WHERE name = 'accountant'");
  auto r = doc_void_apply(t.app->state, id, "2025-02-01", "سبب");
  ASSERT_TRUE(r) << r.error();
  // The signed-in user must reach both records, the reversal itself and the audit log.
  EXPECT_EQ(*sql_opt_i64(t.conn(), "SELECT created_by FROM docs WHERE id = ?1", r->id), accountant);
  EXPECT_EQ(*sql_opt_i64(t.conn(), "SELECT user_id FROM audit_log WHERE action = 'void'"), accountant);
}

TEST(DocVoidApply, LedgerErrorsAnswerAsTheirText) {
  TestApp t;
  const std::int64_t id = rent(t.conn());
  // The rent of 2025-01-20 now lies in the locked period. What counts is the date of the void: the
  // first two calls use 2025-02-01, past the lock, so that their own errors show, and the third
  // uses 2025-01-25 to meet the lock.
  ASSERT_TRUE(settings_set(t.conn(), "lock_date", "2025-01-31"));
  EXPECT_EQ(doc_void_apply(t.app->state, 9999, "2025-02-01", "سبب").error(), "المستند مش موجود");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-02-01", "  ").error(), "اكتب سبب الإلغاء");
  EXPECT_EQ(doc_void_apply(t.app->state, id, "2025-01-25", "سبب").error(),
            "الفترة مقفولة لحد 2025-01-31. التصحيح يكون بحركة بتاريخ بعده.");
  EXPECT_EQ(reversals(t.conn()), 0);
  EXPECT_FALSE(t.conn().in_transaction());
  EXPECT_TRUE(lock_free(t.app->state));
}

// Whichever allocation of the void fails, the exception ends inside the
// frame: the answer is its text, nothing of the reversal stays, the
// transaction is closed and the lock free. Past the last allocation the
// void goes through.
TEST(DocVoidApply, AnExceptionInsideIsRolledBackAndAnswered) {
  TestApp t;
  const std::int64_t id = rent(t.conn());
  // The baseline for the checks in the loop: a partly written reversal could leave journal lines
  // even where no document remains.
  const std::int64_t lines = *sql_i64(t.conn(), "SELECT count(*) FROM journal_lines");
  long failures = 0;
  // Each round lets one more allocation succeed than the last, on the same document, which works
  // only because a failed round leaves the ledger unchanged.
  for (long n = 0;; ++n) {
    g_allocations_until_failure = n;
    auto r = doc_void_apply(t.app->state, id, "2025-02-01", "مكرر");
    // A call that needs fewer than or exactly `n` allocations returns with the count still armed,
    // and the next allocation of the test itself could then throw.
    g_allocations_until_failure = -1;
    if (r) break;
    ++failures;
    EXPECT_EQ(r.error(), "خطأ غير متوقع: std::bad_alloc") << "allocation " << n;
    EXPECT_FALSE(t.conn().in_transaction()) << "allocation " << n;
    EXPECT_TRUE(lock_free(t.app->state)) << "allocation " << n;
    // These two stop the test, since later rounds would mean nothing on a changed ledger.
    ASSERT_EQ(reversals(t.conn()), 0) << "allocation " << n;
    ASSERT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM journal_lines"), lines) << "allocation " << n;
  }
  // Guards against a loop that proves nothing, such as one in which the first call already
  // succeeds.
  EXPECT_GT(failures, 10);
  // Exactly one, however many attempts came before it.
  EXPECT_EQ(reversals(t.conn()), 1);
  EXPECT_EQ(t.call("session").json, R"({"users_exist":false,"user":null})");
}
