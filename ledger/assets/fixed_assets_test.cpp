/*
 * Exercises creating, updating, listing and reading assets on a real database, plus reading the
 * form from JSON. Most tests start from form(), change the one thing under test, and read the row
 * back to see what was stored. Depreciation posting is brought in for the freeze test, where a
 * posted month locks the terms and voiding it releases them. Refusals are checked twice over: by
 * the message and by what the tables still contain.
 */
#include "ledger/assets/fixed_assets.h"

#include <gtest/gtest.h>

#include "ledger/assets/asset_fixture_test.h"
#include "ledger/assets/depreciation.h"

namespace {

// The defaults form a valid asset, so a case names arguments only as far as the one it wants to
// change.
NewAsset form(std::string name = "سيارة", std::string acquired = "2025-01-10", Money cost = 1200000,
              Money salvage = 200000, std::int64_t life = 60) {
  return NewAsset{std::move(name), "", std::move(acquired), cost, salvage, life};
}

}  // namespace

TEST(FixedAssets, CodesTrimmedTextsAndAudit) {
  AssetBooks b;
  NewAsset f = form("  سيارة نقل \t");
  f.category = " سيارات ";
  auto id = asset_create(b.c, f);
  ASSERT_TRUE(id) << error_of(id);
  auto got = asset_get(b.c, *id);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (FixedAsset{*id, "FA-001", "سيارة نقل", "سيارات", "2025-01-10", 1200000, 200000, 60, "2025-01",
                              true}));
  EXPECT_EQ(**sql_opt_text(b.c, "SELECT detail FROM audit_log WHERE action = 'create_asset'"),
            std::to_string(*id) + ": سيارة نقل");
  // The highest FA number counts, whatever its width; other codes do not.
  ASSERT_TRUE(b.c.exec("INSERT INTO fixed_assets (code, name, acquired, cost, life_months, start_month) "
                       "VALUES ('X-7', 'x', '2025-01-01', 1, 1, '2025-01'), "
                       "('FA-999', 'y', '2025-01-01', 1, 1, '2025-01')"));
  // The highest number is 999, from FA-999, so the next is 1000. Three digits are a minimum width,
  // not a limit, and X-7 plays no part.
  EXPECT_EQ(asset_get(b.c, *asset_create(b.c, form("z")))->code, "FA-1000");
  // Code order is text order.
  auto all = assets_all(b.c);
  ASSERT_TRUE(all);
  std::vector<std::string> codes;
  for (const auto& a : *all) codes.push_back(a.code);
  // At the fourth character '0' < '1' < '9', which puts FA-1000 between FA-001 and FA-999.
  EXPECT_EQ(codes, (std::vector<std::string>{"FA-001", "FA-1000", "FA-999", "X-7"}));
}

TEST(FixedAssets, StartMonthFollowsTheSettingOfTheDay) {
  struct Case {
    const char* setting;  // null: the row is absent
    const char* acquired;
    const char* start;
    bool same;
  } cases[] = {
      {"1", "2025-03-31", "2025-03", true},  {"0", "2025-03-31", "2025-04", false},
      {"0", "2025-12-01", "2026-01", false}, {nullptr, "2025-03-01", "2025-03", true},
      {"yes", "2025-03-01", "2025-03", true}, {" 0", "2025-03-01", "2025-03", true},
  };
  // Only the exact text "0" turns the rule off; " 0" with a leading space, "yes" and a missing row
  // all leave it on.
  for (const auto& k : cases) {
    AssetBooks b;
    if (k.setting)
      ASSERT_TRUE(settings_set(b.c, "dep_same_month", k.setting));
    else
      ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'dep_same_month'"));
    auto id = asset_create(b.c, form("a", k.acquired));
    ASSERT_TRUE(id) << error_of(id);
    auto a = asset_get(b.c, *id);
    EXPECT_EQ(a->start_month, k.start) << k.acquired;
    EXPECT_EQ(a->same_month, k.same) << k.acquired;
    // The rule stays with the asset when the setting changes later.
    ASSERT_TRUE(settings_set(b.c, "dep_same_month", k.same ? "0" : "1"));
    ASSERT_TRUE(asset_update(b.c, *id, form("a", "2025-06-15")));
    // The setting now says the opposite of the asset's rule. June for a same-month asset and July
    // otherwise show that the stored rule was used for the new date.
    EXPECT_EQ(asset_get(b.c, *id)->start_month, k.same ? "2025-06" : "2025-07");
  }
}

TEST(FixedAssets, ValidationInOrderWritesNothing) {
  // Several forms break more than one rule, to fix which message wins: the blank name with an
  // impossible date reports the date, and a salvage of −1 with a life of 0 reports the salvage.
  // The name holding a no-break space must count as blank.
  struct Case {
    NewAsset f;
    const char* want;
  } cases[] = {
      {form("", "2025-02-30"), "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {form(" \u00a0 ", "2025-01-01", 0), "اسم الأصل مطلوب"},
      {form("a", "2025-01-01", 0), "التكلفة لازم أكبر من صفر"},
      {form("a", "2025-01-01", -5), "التكلفة لازم أكبر من صفر"},
      {form("a", "2025-01-01", 100, -1, 0), "قيمة الخردة لازم تكون أقل من التكلفة ومش سالبة"},
      {form("a", "2025-01-01", 100, 100), "قيمة الخردة لازم تكون أقل من التكلفة ومش سالبة"},
      {form("a", "2025-01-01", 100, 0, 0), "العمر الإنتاجي لازم يكون من شهر لـ 100 سنة"},
      {form("a", "2025-01-01", 100, 0, 1201), "العمر الإنتاجي لازم يكون من شهر لـ 100 سنة"},
      {form("a", "2025-01-01", 1'000'000'000'000'001, 0, 12), "الرقم ده أكبر من المسموح بيه"},
  };
  AssetBooks b;
  for (const auto& k : cases) {
    auto r = asset_create(b.c, k.f);
    ASSERT_FALSE(r) << k.want;
    EXPECT_EQ(error_text(r.error()), k.want);
  }
  EXPECT_EQ(b.count("SELECT count(*) FROM fixed_assets"), 0);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
  // The edges themselves are accepted.
  EXPECT_TRUE(asset_create(b.c, form("a", "2025-01-01", 1, 0, 1)));
  // The largest cost accepted, with salvage one hundredth below it and the longest life of 1200
  // months.
  EXPECT_TRUE(asset_create(b.c, form("b", "2025-01-01", 1'000'000'000'000'000, 999'999'999'999'999, 1200)));
}

TEST(FixedAssets, AFailedAuditLeavesNoRow) {
  AssetBooks b;
  auto id = asset_create(b.c, form("قديم"));
  ASSERT_TRUE(id);
  // The audit entry is written after the asset row, so making it fail shows that the row already
  // inserted or changed is undone as well.
  ASSERT_TRUE(b.c.exec("CREATE TEMP TRIGGER no_audit BEFORE INSERT ON audit_log BEGIN SELECT RAISE(ABORT, 'x'); END"));
  EXPECT_FALSE(asset_create(b.c, form("جديد")));
  EXPECT_FALSE(asset_update(b.c, *id, form("اسم تاني")));
  EXPECT_EQ(b.count("SELECT count(*) FROM fixed_assets"), 1);
  EXPECT_EQ(asset_get(b.c, *id)->name, "قديم");
  EXPECT_FALSE(b.c.in_transaction());
}

TEST(FixedAssets, TermsAreFrozenWhileDepreciationOrADisposalCounts) {
  AssetBooks b;
  const std::int64_t id = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  const char* frozen =
      "الأصل ده عليه إهلاك مرحّل، فالتكلفة والتاريخ والعمر مايتغيروش. ألغي قيود إهلاكه الأول، أو صحّح بقيد يومية.";
  // Before anything is posted every term may change.
  ASSERT_TRUE(asset_update(b.c, id, form("سيارة", "2025-02-10")));
  EXPECT_EQ(asset_get(b.c, id)->start_month, "2025-02");
  // The date goes back to January because an asset starting in February would have nothing due in
  // the run through 2025-01.
  ASSERT_TRUE(asset_update(b.c, id, form("سيارة", "2025-01-10")));
  auto posted = depreciation_post_through(b.c, "2025-01");
  ASSERT_TRUE(posted) << error_of(posted);
  ASSERT_EQ(posted->size(), 1u);

  // The terms equal the stored ones, so this counts as a change of name and category only and
  // passes despite the posted month.
  NewAsset renamed = form(" سيارة ملاكي ");
  renamed.category = "سيارات";
  ASSERT_TRUE(asset_update(b.c, id, renamed));
  EXPECT_EQ(asset_get(b.c, id)->name, "سيارة ملاكي");
  // The two earlier date changes also logged update_asset, so the newest entry is taken.
  EXPECT_EQ(**sql_opt_text(b.c, "SELECT detail FROM audit_log WHERE action = 'update_asset' ORDER BY id DESC"),
            std::to_string(id) + ": سيارة ملاكي");
  // Each form changes a single term. Moving the date from the 10th to the 11th keeps the same
  // start month and is refused all the same. The new name "a" is refused along with it: an update
  // is applied whole or not at all.
  for (NewAsset f : {form("a", "2025-01-11"), form("a", "2025-01-10", 1200001), form("a", "2025-01-10", 1200000, 1),
                     form("a", "2025-01-10", 1200000, 200000, 61)}) {
    auto r = asset_update(b.c, id, f);
    ASSERT_FALSE(r);
    EXPECT_EQ(error_text(r.error()), frozen);
  }
  // Voiding the month frees the terms again.
  b.void_doc(posted->front().id, "2025-02-01");
  // With January voided the posted total is back to zero, so the cost that was refused above is
  // now accepted.
  EXPECT_TRUE(asset_update(b.c, id, form("a", "2025-01-10", 1200001)));
}

TEST(FixedAssets, UnknownAsset) {
  AssetBooks b;
  EXPECT_EQ(asset_get(b.c, 42).error(), error_not_found("الأصل"));
  EXPECT_EQ(asset_update(b.c, 42, form()).error(), error_not_found("الأصل"));
  // The form is checked first.
  EXPECT_EQ(error_text(asset_update(b.c, 42, form("")).error()), "اسم الأصل مطلوب");
  // Neither the failed lookup nor the failed validation may log an update.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 0);
}

TEST(FixedAssets, FormReadsFromJson) {
  // The unknown key "y" is ignored, and the absent category and salvage take their defaults, an
  // empty text and 0.
  auto a = json_read<NewAsset>(Json::parse(R"({"name":"x","acquired":"2025-01-01","cost":5,"life_months":3,"y":1})"));
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, (NewAsset{"x", "", "2025-01-01", 5, 0, 3}));
  auto missing = json_read<NewAsset>(Json::parse(R"({"name":"x","acquired":"2025-01-01","cost":5})"));
  EXPECT_EQ(missing.error(), "missing field `life_months`");
  // An explicit null is not the same as an absent field: salvage has a default, yet null is
  // refused. The acquired text "d" raises no complaint here, as dates are checked by
  // asset_validate and not while reading.
  auto null_salvage =
      json_read<NewAsset>(Json::parse(R"({"name":"x","acquired":"d","cost":5,"salvage":null,"life_months":3})"));
  EXPECT_EQ(null_salvage.error(), "invalid type: null, expected i64");
}
