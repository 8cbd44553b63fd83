/*
 * Checks the fixed-asset commands from the request to the exact JSON or error text. The tests save
 * assets with the `asset` form, post depreciation or a disposal, then read the register and the
 * schedule back to see the effect. Most answers are compared as whole texts, so a change in key
 * order or wording shows up here. The last tests fix the order of the refusals, arguments before
 * permissions before dates, and what each role may do.
 */
#include "app/commands/asset_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_app.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"

namespace {

// Holds just the fields that a save requires; a test adds `category` or `salvage` to the result
// when it needs them.
Json asset(const std::string& name, const std::string& acquired, Money cost, std::int64_t life) {
  return {{"name", name}, {"acquired", acquired}, {"cost", cost}, {"life_months", life}};
}

// Looked up by account code, so the tests don't depend on the order in which the accounts were
// created.
std::string id_of(Conn& c, const char* code) {
  return std::to_string(*sql_i64(c, "SELECT id FROM accounts WHERE code = ?1", code));
}

}  // namespace

TEST(AssetCommands, SaveRegisterAndScheduleAnswersKeyByKey) {
  TestApp t;
  // Without salvage and category: 0 and an empty text.
  EXPECT_EQ(t.call("asset_save", {{"id", nullptr}, {"asset", asset(" سيارة ", "2025-01-10", 120000, 12)}}).json, "1");
  // Leaving the id out creates an asset, just as the null id above does.
  EXPECT_EQ(t.call("asset_save", {{"asset", asset("مكتب", "2025-07-01", 2400, 12)}}).json, "2");
  // One document for each month: January and February of the car. The desk starts in July and adds
  // nothing yet.
  EXPECT_EQ(t.call("depreciation_post", {{"through", "2025-02"}}).json,
            R"([{"id":1,"number":1},{"id":2,"number":2}])");
  // Both months are booked by now, so the same request posts nothing more.
  EXPECT_EQ(t.call("depreciation_post", {{"through", "2025-02"}}).json, "[]");

  // The car costs 120000 over 12 months, 10000 a month. Up to 31 March that makes 30000
  // accumulated and 90000 of book value; 20000 is booked, so 10000 is unposted. The desk, acquired
  // in July, is not listed yet. `books_cost` is 0 because saving an asset posts no purchase: the
  // first document was the depreciation.
  EXPECT_EQ(t.call("assets_register", {{"asOf", "2025-03-31"}}).json,
            R"({"as_of":"2025-03-31","rows":[)"
            R"({"id":1,"code":"FA-001","name":"سيارة","category":"","acquired":"2025-01-10","cost":120000,)"
            R"("salvage":0,"life_months":12,"start_month":"2025-01","same_month":true,"monthly":10000,)"
            R"("accumulated":30000,"book_value":90000,"booked":20000,"unposted":10000,"status":"active",)"
            R"("disposed_on":null,"disposal_doc_id":null,"proceeds":0}],)"
            R"("register_cost":120000,"books_cost":0,"register_booked":20000,"books_accumulated":20000})");
  // The day before the month's end stops at the month before.
  EXPECT_EQ(t.ok("assets_register", {{"asOf", "2025-03-30"}})["rows"][0]["accumulated"], 20000);

  // The desk gives 2400 / 12 = 200 a month from July, so 2025 holds six months, 1200 in all, and
  // the other half falls in 2026.
  EXPECT_EQ(t.call("assets_schedule", {{"year", 2025}}).json,
            R"([{"asset_id":1,"code":"FA-001","name":"سيارة",)"
            R"("months":[10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000],"total":120000},)"
            R"({"asset_id":2,"code":"FA-002","name":"مكتب","months":[0,0,0,0,0,0,200,200,200,200,200,200],)"
            R"("total":1200}])");
  // Both assets are fully depreciated before 2030, and an asset with nothing in the year gets no
  // row.
  EXPECT_EQ(t.call("assets_schedule", {{"year", 2030}}).json, "[]");
  EXPECT_EQ(t.err("assets_schedule", {{"year", 1999}}), "السنة غلط");
  EXPECT_EQ(t.err("assets_register", {{"asOf", "2025-02-30"}}),
            "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}

TEST(AssetCommands, UpdatesAnswerTheGivenIdAndFreezeTheTerms) {
  TestApp t;
  t.ok("asset_save", {{"asset", asset("سيارة", "2025-01-10", 120000, 12)}});
  // This posting is what freezes the cost, the date and the life; the name and the category stay
  // open to change.
  t.ok("depreciation_post", {{"through", "2025-01"}});
  Json renamed = asset("سيارة ملاكي", "2025-01-10", 120000, 12);
  renamed["category"] = "سيارات";
  EXPECT_EQ(t.call("asset_save", {{"id", 1}, {"asset", renamed}}).json, "1");
  EXPECT_EQ(t.ok("assets_register", {{"asOf", "2025-01-31"}})["rows"][0]["category"], "سيارات");
  // A cost higher by a single unit is enough for the refusal.
  EXPECT_EQ(t.err("asset_save", {{"id", 1}, {"asset", asset("سيارة", "2025-01-10", 120001, 12)}}),
            "الأصل ده عليه إهلاك مرحّل، فالتكلفة والتاريخ والعمر مايتغيروش. ألغي قيود إهلاكه الأول، أو صحّح بقيد يومية.");
  // An unknown id is refused; it does not create an asset.
  EXPECT_EQ(t.err("asset_save", {{"id", 7}, {"asset", renamed}}), "الأصل مش موجود");

  // The values sit right at the limits: a life of 0 or 1201 months is just outside 1 to 1200, and
  // a salvage of 100 equals the cost where it must be below it. A name of one space counts as
  // missing.
  struct Case {
    Json form;
    const char* want;
  } cases[] = {
      {asset("a", "2025-01-01", 100, 0), "العمر الإنتاجي لازم يكون من شهر لـ 100 سنة"},
      {asset("a", "2025-01-01", 100, 1201), "العمر الإنتاجي لازم يكون من شهر لـ 100 سنة"},
      {[] { Json j = asset("a", "2025-01-01", 100, 12); j["salvage"] = 100; return j; }(),
       "قيمة الخردة لازم تكون أقل من التكلفة ومش سالبة"},
      {asset(" ", "2025-01-01", 100, 12), "اسم الأصل مطلوب"},
      {asset("a", "2025-01-01", 0, 12), "التكلفة لازم أكبر من صفر"},
  };
  for (const auto& k : cases) EXPECT_EQ(t.err("asset_save", {{"asset", k.form}}), k.want);
}

TEST(AssetCommands, DisposalAnswersThePostedDocument) {
  TestApp t;
  t.ok("asset_save", {{"asset", asset("سيارة", "2025-01-10", 1200000, 60)}});
  // Proceeds absent: scrapped, no cash account needed.
  EXPECT_EQ(t.call("asset_dispose", {{"disposal", {{"asset_id", 1}, {"date", "2025-03-15"}, {"cash_account_id", nullptr}}}})
                .json,
            R"({"id":1,"number":1})");
  // The later date doesn't help: an asset is disposed of once.
  EXPECT_EQ(t.err("asset_dispose", {{"disposal", {{"asset_id", 1}, {"date", "2025-04-01"}}}}), "الأصل ده اتستبعد بالفعل");
  t.ok("asset_save", {{"asset", asset("مكتب", "2025-01-10", 1000, 10)}});
  // Account 1201 exists but is neither a cash box nor a bank, so it can't receive the proceeds.
  EXPECT_EQ(t.err("asset_dispose", {{"disposal", {{"asset_id", 2}, {"date", "2025-04-01"}, {"proceeds", 5},
                                                  {"cash_account_id", std::stoll(id_of(t.conn(), "1201"))}}}}),
            "المتحصل لازم يدخل خزينة أو بنك");
  // Proceeds without a cash account are accepted, unlike those sent to an unsuitable one. The
  // number 2 shows that the two refusals above used up no document number.
  EXPECT_EQ(t.call("asset_dispose", {{"disposal", {{"asset_id", 2}, {"date", "2025-04-01"}, {"proceeds", 500},
                                                   {"note", "بيع"}}}})
                .json,
            R"({"id":2,"number":2})");
  // Disposed assets stay listed with the details of their disposal, but no longer count in
  // `register_cost`.
  Json reg = t.ok("assets_register", {{"asOf", "2025-04-30"}});
  EXPECT_EQ(reg["rows"][1]["status"], "disposed");
  EXPECT_EQ(reg["rows"][1]["disposed_on"], "2025-04-01");
  EXPECT_EQ(reg["rows"][1]["disposal_doc_id"], 2);
  EXPECT_EQ(reg["rows"][1]["proceeds"], 500);
  EXPECT_EQ(reg["register_cost"], 0);
}

TEST(AssetCommands, TheStartRuleSetting) {
  TestApp t;
  EXPECT_EQ(t.call("set_dep_same_month", {{"same", false}}).json, "null");
  EXPECT_EQ(*settings_get(t.conn(), "dep_same_month"), std::optional<std::string>("0"));
  // Saved while the rule is off, so an asset acquired on 31 March starts in April.
  t.ok("asset_save", {{"asset", asset("a", "2025-03-31", 100, 1)}});
  EXPECT_EQ(t.call("set_dep_same_month", {{"same", true}}).json, "null");
  EXPECT_EQ(*settings_get(t.conn(), "dep_same_month"), std::optional<std::string>("1"));
  // The rule was turned on after the save, yet the asset keeps the one it was saved under. Its
  // start in April is after the date asked for, hence "not_started".
  Json row = t.ok("assets_register", {{"asOf", "2025-03-31"}})["rows"][0];
  EXPECT_EQ(row["start_month"], "2025-04");
  EXPECT_EQ(row["same_month"], false);
  EXPECT_EQ(row["status"], "not_started");
}

TEST(AssetCommands, ArgumentRefusalsComeBeforeTheLock) {
  TestApp t;
  // The cases cover a missing argument, a missing field inside an argument, a wrong type and a
  // number out of range: 3000000000 is above 2147483647, the largest 32-bit integer. Text isn't
  // converted either, so "1" is no id and "true" no boolean.
  struct Case {
    const char* cmd;
    Json args;
    const char* want;
  } cases[] = {
      {"set_dep_same_month", {{"same", "true"}},
       "invalid args `same` for command `set_dep_same_month`: invalid type: string \"true\", expected a boolean"},
      {"set_dep_same_month", Json::object(),
       "invalid args `same` for command `set_dep_same_month`: command set_dep_same_month missing required key same"},
      {"asset_save", {{"id", nullptr}},
       "invalid args `asset` for command `asset_save`: command asset_save missing required key asset"},
      {"asset_save", {{"asset", {{"name", "x"}, {"acquired", "2025-01-01"}, {"cost", 5}}}},
       "invalid args `asset` for command `asset_save`: missing field `life_months`"},
      {"asset_save", {{"id", "1"}, {"asset", asset("a", "2025-01-01", 1, 1)}},
       "invalid args `id` for command `asset_save`: invalid type: string \"1\", expected i64"},
      {"asset_dispose", {{"disposal", {{"date", "2025-01-01"}}}},
       "invalid args `disposal` for command `asset_dispose`: missing field `asset_id`"},
      {"assets_register", Json::object(),
       "invalid args `asOf` for command `assets_register`: command assets_register missing required key asOf"},
      {"assets_schedule", {{"year", 3000000000LL}},
       "invalid args `year` for command `assets_schedule`: invalid value: integer `3000000000`, expected i32"},
      {"depreciation_post", {{"through", nullptr}},
       "invalid args `through` for command `depreciation_post`: invalid type: null, expected a string"},
  };
  // Refused before the permission check: even a viewer sees the argument error.
  t.make_admin("boss");
  t.make_user("vera", "viewer");
  t.login("vera");
  for (const auto& k : cases) EXPECT_EQ(t.err(k.cmd, k.args), k.want) << k.cmd;
  // "2025-13" is a valid string argument, so the viewer is stopped by the permission check, before
  // anyone looks at the month.
  EXPECT_EQ(t.err("depreciation_post", {{"through", "2025-13"}}), std::string(kNotAllowed));
}

TEST(AssetCommands, WhoMayDoWhat) {
  TestApp t;
  t.make_admin("boss");
  t.make_user("acc", "accountant");
  t.make_user("vera", "viewer");
  t.make_user("cash", "cashier");
  t.login("vera");
  EXPECT_TRUE(t.call("assets_register", {{"asOf", "2025-01-31"}}).ok());
  EXPECT_TRUE(t.call("assets_schedule", {{"year", 2025}}).ok());
  EXPECT_EQ(t.err("asset_save", {{"asset", asset("a", "2025-01-01", 1, 1)}}), std::string(kNotAllowed));
  t.login("cash");
  EXPECT_EQ(t.err("assets_register", {{"asOf", "2025-01-31"}}), std::string(kNotAllowed));
  t.login("acc");
  EXPECT_EQ(t.call("asset_save", {{"asset", asset("a", "2025-01-01", 1200, 12)}}).json, "1");
  // The accountant passes the permission check, and the same value now fails as a date. The month
  // is completed with a first day, which is why the text names "2025-13-01".
  EXPECT_EQ(t.err("depreciation_post", {{"through", "2025-13"}}),
            "التاريخ \"2025-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  // An accountant may save assets but not change the start rule; the administrator below may.
  EXPECT_EQ(t.err("set_dep_same_month", {{"same", false}}), std::string(kNotAllowed));
  t.login("boss");
  EXPECT_EQ(t.call("set_dep_same_month", {{"same", false}}).json, "null");
}
