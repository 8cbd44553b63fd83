/*
 * Exercises the settings readers and account resolvers against a real database file that the
 * fixture creates anew for each test through db_init. The tests lean on the rows seeded there: the
 * VAT rate, the empty company name, the account mappings and the chart of accounts. Each one
 * alters a setting through settings_set or plain SQL and reads it back through the typed function,
 * so the stored text and its interpretation are checked together.
 */
#include "ledger/core/settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

namespace {

struct SettingsTest : ::testing::Test {
  TempDir dir;
  // Declared after dir because its initialiser needs the path; being destroyed in reverse order,
  // the connection also closes before dir goes.
  Conn c = std::move(*db_init(dir.file("books.db")));

  std::int64_t id_of(const char* code) {
    // The first dereference takes the Result, the second the optional, so the code must exist in
    // the chart.
    return **sql_opt_i64(c, "SELECT id FROM accounts WHERE code = ?1", code);
  }
};

}  // namespace

TEST_F(SettingsTest, GetSetInsertsAndReplaces) {
  EXPECT_EQ(*settings_get(c, "company_phone"), std::nullopt);
  ASSERT_TRUE(settings_set(c, "company_phone", "0100"));
  EXPECT_EQ(*settings_get(c, "company_phone"), "0100");
  ASSERT_TRUE(settings_set(c, "company_phone", ""));
  EXPECT_EQ(*settings_get(c, "company_phone"), "");
  // A count of 1 shows that the second set replaced the row instead of adding another.
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM settings WHERE key = 'company_phone'"), 1);
  // Seeded empty, and an empty value is a value, not a missing key.
  EXPECT_EQ(*settings_get(c, "company_name"), "");
}

TEST_F(SettingsTest, SetJoinsTheCallersTransaction) {
  {
    auto tx = Tx::begin(c);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(settings_set(c, "vat_bp", "1000"));
  }  // rolled back
  // Reads the row itself: vat_bp_get would answer 1400 for a missing row too.
  EXPECT_EQ(*settings_get(c, "vat_bp"), "1400");
}

TEST_F(SettingsTest, VatRateReadsOnlyAWholeDecimalInteger) {
  // nullopt stands for a deleted row, unlike "", which is stored. The 64-bit limits parse exactly,
  // while one step beyond either falls back to 1400 instead of being clamped.
  struct Case {
    std::optional<const char*> stored;
    std::int64_t want;
  } cases[] = {
      {"1400", 1400},
      {"+1500", 1500},
      {"-5", -5},
      {"0", 0},
      {"", 1400},
      {" 1400", 1400},
      {"1400 ", 1400},
      {"14%", 1400},
      {"abc", 1400},
      {"+", 1400},
      {"-", 1400},
      {"+-5", 1400},
      {"--5", 1400},
      {"14.5", 1400},
      {"٥٠٠", 1400},  // Arabic-Indic digits are not ASCII digits
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 1400},
      {"-9223372036854775809", 1400},
      {std::nullopt, 1400},
  };
  // The cases share one database, so each must write or delete vat_bp before reading it.
  for (const auto& k : cases) {
    if (k.stored)
      ASSERT_TRUE(settings_set(c, "vat_bp", *k.stored));
    else
      ASSERT_TRUE(sql_run(c, "DELETE FROM settings WHERE key = 'vat_bp'"));
    auto v = vat_bp_get(c);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, k.want) << (k.stored ? *k.stored : "<missing>");
  }
}

TEST_F(SettingsTest, LockDateEmptyOrMissingIsNoLock) {
  EXPECT_EQ(*lock_date_get(c), std::nullopt);
  ASSERT_TRUE(settings_set(c, "lock_date", ""));
  EXPECT_EQ(*lock_date_get(c), std::nullopt);
  ASSERT_TRUE(settings_set(c, "lock_date", "2024-06-30"));
  EXPECT_EQ(*lock_date_get(c), "2024-06-30");
}

TEST_F(SettingsTest, AccountByKeyResolvesTheStoredCode) {
  auto cash = account_by_key(c, "acc.cash");
  ASSERT_TRUE(cash);
  EXPECT_EQ(*cash, id_of("1101"));

  // Pointing the key at another code changes the very next lookup, so no earlier answer is reused.
  ASSERT_TRUE(settings_set(c, "acc.cash", "1102"));
  EXPECT_EQ(*account_by_key(c, "acc.cash"), id_of("1102"));

  // Whether the account is active is not the resolver's concern.
  ASSERT_TRUE(sql_run(c, "UPDATE accounts SET active = 0 WHERE code = '1102'"));
  EXPECT_EQ(*account_by_key(c, "acc.cash"), id_of("1102"));
}

TEST_F(SettingsTest, AccountByKeyFailures) {
  auto missing = account_by_key(c, "acc.nothing");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), error_not_found("ربط الحساب"));
  EXPECT_EQ(error_text(missing.error()), "ربط الحساب مش موجود");

  // The code is compared exactly as stored: a blank makes it another code.
  for (const char* code : {"9999", " 1101", ""}) {
    ASSERT_TRUE(settings_set(c, "acc.sales", code));
    auto r = account_by_key(c, "acc.sales");
    ASSERT_FALSE(r) << code;
    // Unlike an absent key, a key whose code matches no account gets an error naming both code and
    // key.
    EXPECT_EQ(r.error(), error_from_text(std::string("الحساب ") + code + " المربوط بـ acc.sales مش موجود في الدليل"));
  }
}

TEST_F(SettingsTest, AccountIdByCode) {
  EXPECT_EQ(*account_id_by_code(c, "4101"), id_of("4101"));
  // The seeded 4101 is a prefix of this code, so a prefix match would show up here.
  auto r = account_id_by_code(c, "41010");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("الحساب"));
}
