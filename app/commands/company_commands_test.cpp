/*
 * Runs info, set_company and lock_period by name through a test application and compares the
 * replies as JSON or as error text. Settings and documents that these commands do not write are
 * put in through the connection directly, then read back through info. The permission cases depend
 * on order: calls made before make_admin run with no user at all, later ones need someone signed
 * in.
 */
#include "app/commands/company_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"
#include "ledger/core/settings.h"

namespace {

// Activity carries spaces so that trimming shows; the footer is empty unless a test passes one.
Json company(const std::string& name, std::string footer = "") {
  return {{"name", name},    {"activity", " Trade "}, {"phone", "0100"},         {"address", "Cairo"},
          {"tax_id", "123"}, {"commercial_reg", "cr9"}, {"footer", std::move(footer)}};
}

std::int64_t account_id(Conn& c, const char* code) { return *sql_i64(c, "SELECT id FROM accounts WHERE code = ?1", code); }

TEST(InfoCommand, AnswersTheSettingsOfAFreshDatabase) {
  TestApp t;
  Conn& c = t.conn();
  // Compared as text, so the order of the keys counts too. The account ids are looked up because
  // the answer holds row ids, not account codes.
  const std::string expected =
      R"({"company":{"name":"","activity":"","phone":"","address":"","tax_id":"","commercial_reg":"","footer":""},)"
      R"("vat_bp":1400,"lock_date":null,)"
      R"("customers_account":)" + std::to_string(account_id(c, "1201")) +
      R"(,"suppliers_account":)" + std::to_string(account_id(c, "2101")) +
      R"(,"inventory_account":)" + std::to_string(account_id(c, "1301")) +
      R"(,"salaries_payable_account":)" + std::to_string(account_id(c, "2104")) +
      R"(,"advances_account":)" + std::to_string(account_id(c, "1202")) +
      R"(,"opening_id":null,"dep_same_month":true})";
  EXPECT_EQ(t.call("info").json, expected);
}

TEST(InfoCommand, ReadsTheDepreciationRuleTheOpeningDocumentAndFailsWhole) {
  TestApp t;
  Conn& c = t.conn();
  for (auto [value, same] : {std::pair{"0", false}, {"1", true}, {"", true}, {"no", true}, {"00", true}}) {
    ASSERT_TRUE(settings_set(c, "dep_same_month", value));
    EXPECT_EQ(t.ok("info")["dep_same_month"], same) << value;
  }
  ASSERT_TRUE(sql_run(c, "INSERT INTO docs (kind, number, date) VALUES ('opening', 1, '2024-01-01')"));
  EXPECT_EQ(t.ok("info")["opening_id"], c.last_insert_id());

  // No account has the code 9999, so this one mapping fails the reply although the other fields
  // could be read.
  ASSERT_TRUE(settings_set(c, "acc.advances", "9999"));
  EXPECT_EQ(t.err("info"), "الحساب 9999 المربوط بـ acc.advances مش موجود في الدليل");
}

TEST(SetCompanyCommand, StoresTheTrimmedFieldsTogether) {
  TestApp t;
  EXPECT_EQ(t.call("set_company", {{"company", company("  Acme  ")}}).json, "null");
  Json info = t.ok("info");
  EXPECT_EQ(info["company"], Json::parse(R"({"name":"Acme","activity":"Trade","phone":"0100","address":"Cairo",
      "tax_id":"123","commercial_reg":"cr9","footer":""})"));
  // Read under the settings key, since the JSON name commercial_reg and the stored name company_cr
  // differ.
  EXPECT_EQ(*settings_get(t.conn(), "company_cr"), std::optional<std::string>("cr9"));

  // The array form, in field order; a member that names no field is passed over.
  Json as_object = company("Beta", "thanks");
  as_object["email"] = "x@y";
  t.ok("set_company", {{"company", as_object}});
  EXPECT_EQ(t.ok("info")["company"]["footer"], "thanks");
  // The array has to hold all seven members in the order of RecordDef; the empty ones overwrite
  // the stored texts.
  t.ok("set_company", {{"company", Json::array({"Gamma", "", "", "", "", "", ""})}});
  EXPECT_EQ(t.ok("info")["company"]["name"], "Gamma");
}

TEST(SetCompanyCommand, RefusesABlankNameOrAShortRecordAndWritesNothing) {
  TestApp t;
  t.ok("set_company", {{"company", company("Acme")}});
  t.make_admin("boss");
  t.make_user("view", "viewer");
  t.login("view");
  // The blank name is reported even to a user who may not change the company.
  EXPECT_EQ(t.err("set_company", {{"company", company(" \t ")}}), "اكتب اسم الشركة");
  EXPECT_EQ(t.err("set_company", {{"company", company("Other")}}), "مش مسموح لك تعمل ده. كلم المدير.");
  t.login("boss");
  Json no_footer = company("Other");
  // An absent field is refused, while an empty one is accepted. Filling it in silently would wipe
  // a stored footer.
  no_footer.erase("footer");
  EXPECT_EQ(t.err("set_company", {{"company", no_footer}}),
            "invalid args `company` for command `set_company`: missing field `footer`");
  EXPECT_EQ(t.err("set_company", {{"company", Json::array({"Other", ""})}}),
            "invalid args `company` for command `set_company`: invalid length 2, expected struct Company with 7 elements");
  // Acme was stored at the start, so none of the four refused calls has reached the settings.
  EXPECT_EQ(t.ok("info")["company"]["name"], "Acme");
}

TEST(LockPeriodCommand, MovesOnlyForward) {
  TestApp t;
  t.make_admin("boss");
  EXPECT_EQ(t.call("lock_period", {{"until", "2024-06-30"}}).json, "null");
  EXPECT_EQ(t.ok("info")["lock_date"], "2024-06-30");
  EXPECT_EQ(t.err("lock_period", {{"until", "2024-06-29"}}), "الفترة مقفولة بالفعل لحد 2024-06-30. فك الإقفال لورا مش مسموح.");
  // The same date again is accepted; only an earlier one is refused.
  t.ok("lock_period", {{"until", "2024-06-30"}});
  t.ok("lock_period", {{"until", "2024-07-31"}});
  EXPECT_EQ(t.ok("info")["lock_date"], "2024-07-31");
  // Three accepted calls leave three rows: June 30 twice and July 31 once. The refused June 29
  // adds none.
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM audit_log WHERE action = 'lock_period'"), 3);

  t.make_user("acc", "accountant");
  t.login("acc");
  EXPECT_EQ(t.err("lock_period", {{"until", "2024-12-31"}}), "مش مسموح لك تعمل ده. كلم المدير.");
  EXPECT_EQ(t.ok("info")["lock_date"], "2024-07-31");
}

TEST(LockPeriodCommand, IsOpenUntilTheFirstUserExists) {
  TestApp t;
  t.ok("lock_period", {{"until", "2024-01-31"}});
  t.make_admin("boss");
  // make_admin leaves boss signed in, so without the logout the next call would not meet the
  // sign-in error.
  t.ok("logout");
  EXPECT_EQ(t.err("lock_period", {{"until", "2024-02-29"}}), "لازم تسجّل الدخول الأول");
}

}  // namespace
