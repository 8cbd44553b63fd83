/*
 * Checks the account type texts and account creation against the Books fixture. The insert tests
 * read the table back, so they cover what is stored as well as what is returned. The refusal cases
 * depend on the fixture's starting accounts, which must include code 1101 and the name used in the
 * last case.
 */
#include "ledger/master/accounts.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"

TEST(AccountType, TextsRoundTripExactly) {
  for (auto t : {AccountType::Asset, AccountType::Liability, AccountType::Equity, AccountType::Revenue,
                 AccountType::Expense})
    EXPECT_EQ(account_type_from_text(account_type_text(t)), t);
  EXPECT_EQ(account_type_text(AccountType::Liability), "liability");
  // Matching neither folds case nor trims, unlike the code and name in account_insert.
  EXPECT_FALSE(account_type_from_text("Asset"));
  EXPECT_FALSE(account_type_from_text(" asset"));
  EXPECT_FALSE(account_type_from_text(""));
}

TEST(AccountInsert, StoresTrimmedFieldsAndReturnsTheId) {
  Books b;
  auto id = account_insert(b.c, {" 1103 ", "  بنك مصر ", "asset", " نقدية وبنوك ", true});
  ASSERT_TRUE(id) << error_text(id.error());
  auto st = b.c.prepare("SELECT code, name, type, category, is_cash, active FROM accounts WHERE id = ?1");
  st->bind_all(*id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "1103");
  EXPECT_EQ(*st->text(1), "بنك مصر");
  EXPECT_EQ(*st->text(2), "asset");
  EXPECT_EQ(*st->text(3), "نقدية وبنوك");
  EXPECT_EQ(*st->i64(4), 1);
  // NewAccount has no active field and the insert does not set it; the value comes from the table.
  EXPECT_EQ(*st->i64(5), 1);
  // An empty category is allowed; nothing is audited.
  EXPECT_TRUE(account_insert(b.c, {"5400", "مصروف جديد", "expense", "", false}));
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
}

TEST(AccountInsert, RefusalsWriteNothing) {
  // Each case breaks one rule. A name of only spaces and tabs counts as missing, and " 1101 "
  // collides with the stored 1101 because trimming comes before the insert.
  struct Case {
    NewAccount a;
    const char* message;
  } cases[] = {
      {{"", "اسم", "asset", "", false}, "كود الحساب واسمه مطلوبين"},
      {{"9001", " \t", "asset", "", false}, "كود الحساب واسمه مطلوبين"},
      {{"9001", "اسم", "Asset", "", false}, "نوع الحساب غير صحيح"},
      {{"9001", "اسم", "asset ", "", false}, "نوع الحساب غير صحيح"},
      {{"9001", "اسم", "liability", "", true}, "حساب النقدية لازم يكون من الأصول"},
      {{"1101", "اسم جديد", "asset", "", false}, "كود الحساب أو اسمه متكرر"},
      {{" 1101 ", "اسم جديد", "asset", "", false}, "كود الحساب أو اسمه متكرر"},
      {{"9001", "الخزينة", "asset", "", false}, "كود الحساب أو اسمه متكرر"},
  };
  Books b;
  for (const auto& k : cases) {
    auto r = account_insert(b.c, k.a);
    ASSERT_FALSE(r) << k.a.code << " " << k.a.name;
    // Compares the whole error, not just its text.
    EXPECT_EQ(r.error(), error_from_text(k.message)) << k.a.code << " " << k.a.name;
  }
  // The count after all the refusals must still be the fixture's own 39 accounts.
  EXPECT_EQ(b.count("SELECT count(*) FROM accounts"), 39);
}
