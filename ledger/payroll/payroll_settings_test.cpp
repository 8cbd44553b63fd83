/*
 * Tests the rules, defaults and storage of the payroll settings. The rule table edits a fresh copy
 * of the defaults for each case and compares the exact message, which also pins the order in which
 * the rules run. The storage tests work on a Books database: they put text in the setting directly
 * or go through save, then look at what load returns, what text is stored and how many audit rows
 * exist.
 */
#include "ledger/payroll/payroll_settings.h"
#include "ledger/payroll/payroll_settings_json.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/core/books_fixture.h"
#include "ledger/core/settings.h"

namespace {
// The messages are spelled out again here, so a change of wording in the validator fails these
// tests. Some cover two rules: kRates also reports a negative exemption, and kIncreasing also
// reports a bracket rate outside 0 to 10000. An expected message therefore doesn't always tell
// which of the two failed.
const char* kRates = "النسب لازم بين صفر و100%، والإعفاء مش سالب";
const char* kLimits = "الحد الأقصى لأجر الاشتراك لازم أكبر من أو يساوي الحد الأدنى";
const char* kLast = "آخر شريحة بس اللي مالهاش حد أعلى";
const char* kIncreasing = "حدود الشرائح لازم تكون متزايدة، والنسب بين صفر و100%";
const char* kPhase = "رقم الشريحة في قاعدة الدخل الكبير مش موجود";
const char* kBound = "الرقم ده أكبر من المسموح بيه";
// The ends of the Money range, both outside the ledger's bound. They must be refused with kBound
// before any other rule looks at them.
constexpr Money kMax = INT64_MAX;
constexpr Money kMin = INT64_MIN;

}  // namespace

TEST(PayrollSettingsDefault, TheBuiltInTable) {
  auto d = payroll_settings_default();
  EXPECT_EQ(d.employee_ins_bp, 1100);
  EXPECT_EQ(d.employer_ins_bp, 1875);
  EXPECT_EQ(d.martyrs_bp, 5);
  EXPECT_EQ(d.exemption, 2000000);
  EXPECT_EQ(d.limits, (std::vector<InsuranceLimits>{{2026, 270000, 1670000}, {2027, 320000, 1930000}}));
  ASSERT_EQ(d.brackets.size(), 7u);
  EXPECT_EQ(d.brackets.back(), (Bracket{std::nullopt, 2750}));
  EXPECT_EQ(d.phase_out.size(), 5u);
  // The defaults have to pass the rules themselves, or a company that saved them unchanged would
  // be refused.
  EXPECT_TRUE(payroll_settings_validate(d));
}

// The defaults have seven brackets, so a from_bracket of 6 names the last one and 7 is the first
// index refused. Cases that shorten the bracket list also clear phase_out: its default indexes run
// from 1 to 5, and with one bracket left, index 1 would already fail with kPhase. An exemption of
// -1 lies within the ledger's bound and reaches the rate rule, while -2^63 is stopped earlier with
// kBound.
TEST(PayrollSettingsValidate, RulesAndTheirOrder) {
  using Edit = std::function<void(PayrollSettings&)>;
  struct Case {
    const char* what;
    // Changes the defaults in place. Cases that break two rules at once expect the message of the
    // earlier one, so reordering the checks in the validator makes them fail.
    Edit edit;
    const char* want;  // null: passes
  } cases[] = {
      {"defaults", [](PayrollSettings&) {}, nullptr},
      {"employer 10000", [](PayrollSettings& s) { s.employer_ins_bp = 10000; }, nullptr},
      {"employer 10001", [](PayrollSettings& s) { s.employer_ins_bp = 10001; }, kRates},
      {"employee -1", [](PayrollSettings& s) { s.employee_ins_bp = -1; }, kRates},
      {"martyrs -1", [](PayrollSettings& s) { s.martyrs_bp = -1; }, kRates},
      {"exemption -1", [](PayrollSettings& s) { s.exemption = -1; }, kRates},
      {"exemption 0", [](PayrollSettings& s) { s.exemption = 0; }, nullptr},
      {"limits empty", [](PayrollSettings& s) { s.limits.clear(); }, nullptr},
      {"limits min = max", [](PayrollSettings& s) { s.limits = {{2026, 5, 5}}; }, nullptr},
      {"limits max < min", [](PayrollSettings& s) { s.limits.push_back({2028, 10, 9}); }, kLimits},
      {"limits negative min", [](PayrollSettings& s) { s.limits = {{2026, -1, 5}}; }, kLimits},
      {"limits unsorted, repeated year", [](PayrollSettings& s) { s.limits = {{2027, 1, 2}, {2026, 1, 2}, {2026, 3, 4}}; }, nullptr},
      {"no brackets", [](PayrollSettings& s) { s.brackets.clear(); }, kLast},
      {"last bounded", [](PayrollSettings& s) { s.brackets.back().upto = 999999999; }, kLast},
      {"middle unbounded", [](PayrollSettings& s) { s.brackets[2].upto.reset(); }, kLast},
      {"one unbounded bracket", [](PayrollSettings& s) { s.brackets = {{std::nullopt, 0}}; s.phase_out.clear(); }, nullptr},
      {"bounds 100, 100, none", [](PayrollSettings& s) { s.brackets = {{100, 0}, {100, 0}, {std::nullopt, 0}}; s.phase_out.clear(); }, kIncreasing},
      {"bounds 200, 100, none", [](PayrollSettings& s) { s.brackets = {{200, 0}, {100, 0}, {std::nullopt, 0}}; s.phase_out.clear(); }, kIncreasing},
      {"last rate 10001", [](PayrollSettings& s) { s.brackets = {{100, 0}, {200, 0}, {std::nullopt, 10001}}; s.phase_out.clear(); }, kIncreasing},
      {"first rate -1", [](PayrollSettings& s) { s.brackets[0].bp = -1; }, kIncreasing},
      {"rate 10000", [](PayrollSettings& s) { s.brackets.back().bp = 10000; }, nullptr},
      {"from_bracket = count", [](PayrollSettings& s) { s.phase_out.push_back({1, 7}); }, kPhase},
      {"from_bracket = count - 1", [](PayrollSettings& s) { s.phase_out.push_back({1, 6}); }, nullptr},
      {"phase_out empty", [](PayrollSettings& s) { s.phase_out.clear(); }, nullptr},
      // Every amount within the ledger's bound, and no bracket bound below zero.
      {"exemption at the bound", [](PayrollSettings& s) { s.exemption = kMaxMagnitude; }, nullptr},
      {"exemption past the bound", [](PayrollSettings& s) { s.exemption = kMaxMagnitude + 1; }, kBound},
      {"exemption 2^63-1", [](PayrollSettings& s) { s.exemption = kMax; }, kBound},
      {"exemption -2^63", [](PayrollSettings& s) { s.exemption = kMin; }, kBound},
      {"insured-wage limit 2^63-1", [](PayrollSettings& s) { s.limits = {{2026, 0, kMax}}; }, kBound},
      {"insured-wage limits at the bound", [](PayrollSettings& s) { s.limits = {{2026, kMaxMagnitude, kMaxMagnitude}}; }, nullptr},
      {"insured-wage minimum -2^63", [](PayrollSettings& s) { s.limits = {{2026, kMin, 5}}; }, kBound},
      {"bracket bound -2^63", [](PayrollSettings& s) { s.brackets[0].upto = kMin; }, kBound},
      {"bracket bound 2^63-1", [](PayrollSettings& s) { s.brackets[5].upto = kMax; }, kBound},
      {"bracket bound at the bound", [](PayrollSettings& s) { s.brackets[5].upto = kMaxMagnitude; }, nullptr},
      {"bracket bound below zero", [](PayrollSettings& s) { s.brackets[0].upto = -1; }, kIncreasing},
      {"first bracket bound zero", [](PayrollSettings& s) { s.brackets[0].upto = 0; }, nullptr},
      {"phase-out threshold 2^63-1", [](PayrollSettings& s) { s.phase_out[0].above = kMax; }, kBound},
      {"the bound before every rule", [](PayrollSettings& s) { s.martyrs_bp = 10001; s.exemption = kMax; }, kBound},
      // The first failing rule is the one reported.
      {"rates before limits", [](PayrollSettings& s) { s.martyrs_bp = 10001; s.limits = {{2026, 9, 1}}; }, kRates},
      {"limits before brackets", [](PayrollSettings& s) { s.limits = {{2026, 9, 1}}; s.brackets.clear(); }, kLimits},
      {"brackets before phase-out", [](PayrollSettings& s) { s.brackets.back().upto = 1; s.phase_out = {{0, 99}}; }, kLast},
      {"bound order on all pairs before rates", [](PayrollSettings& s) { s.brackets[0].bp = 20000; s.brackets[5].upto = 1; }, kIncreasing},
      {"increasing before phase-out", [](PayrollSettings& s) { s.brackets[1].upto = 1; s.phase_out = {{0, 99}}; }, kIncreasing},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so no edit carries over into the next one.
    auto s = payroll_settings_default();
    c.edit(s);
    auto r = payroll_settings_validate(s);
    if (!c.want) {
      EXPECT_TRUE(r) << c.what << ": " << (r ? "" : error_text(r.error()));
    } else {
      // Ends the test when a broken record passes, because the error read in the next lines would
      // not exist.
      ASSERT_FALSE(r) << c.what;
      // The kind is checked besides the text: a refused rule is Invalid, unlike the Db kind that a
      // failing read gives.
      EXPECT_EQ(r.error().kind, LedgerError::Kind::Invalid) << c.what;
      EXPECT_EQ(error_text(r.error()), c.want) << c.what;
    }
  }
}

namespace {
// The raw text of the setting, or nothing when it was never saved. A failed read also returns
// nothing, but the expectation marks the test as failed, so the two can't be mistaken for each
// other.
std::optional<std::string> stored(Conn& c) {
  auto v = settings_get(c, "payroll");
  EXPECT_TRUE(v);
  return v ? *v : std::nullopt;
}
}  // namespace

TEST(PayrollSettingsStore, NeverSavedLoadsTheDefaultsAndWritesNothing) {
  Books b;
  auto s = payroll_settings_load(b.c);
  ASSERT_TRUE(s) << error_text(s.error());
  EXPECT_EQ(*s, payroll_settings_default());
  EXPECT_FALSE(stored(b.c));
  // Loading must not store the defaults it hands out. If it did, the company would be tied to
  // those values and a later change of the built-in defaults would not reach it.
  EXPECT_EQ(b.count("SELECT count(*) FROM settings WHERE key = 'payroll'"), 0);
}

TEST(PayrollSettingsStore, UnreadableStoredTextLoadsTheDefaults) {
  Books b;
  // The texts are refused at different steps: "not json" by the parser, {} for its missing fields,
  // [1,2] because it is a list and not a record, and the last one for the repeated
  // employee_ins_bp, which is found before its missing fields are.
  for (const char* text : {"", "{}", "not json", "[1,2]", R"({"employee_ins_bp":1,"employee_ins_bp":1})"}) {
    // Written past payroll_settings_save, which stores only text made by the writer and so could
    // not produce these.
    ASSERT_TRUE(settings_set(b.c, "payroll", text));
    auto s = payroll_settings_load(b.c);
    ASSERT_TRUE(s) << text;
    EXPECT_EQ(*s, payroll_settings_default()) << text;
  }
}

// Load checks the shape of the text and not the rules of a save. This one has a rate of 20000, a
// maximum of 1 under a minimum of 9, a negative exemption and no brackets, and it still comes back
// as stored. Code that uses loaded settings can't assume that payroll_settings_validate would
// accept them.
TEST(PayrollSettingsStore, StoredTextIsNotValidatedAgain) {
  Books b;
  ASSERT_TRUE(settings_set(b.c, "payroll",
                           R"({"employee_ins_bp":20000,"employer_ins_bp":0,"limits":[{"year":2026,"min":9,"max":1}],)"
                           R"("martyrs_bp":0,"exemption":-1,"brackets":[],"phase_out":[{"above":0,"from_bracket":3}]})"));
  auto s = payroll_settings_load(b.c);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->employee_ins_bp, 20000);
  EXPECT_EQ(s->exemption, -1);
  EXPECT_TRUE(s->brackets.empty());
}

// Renaming the table makes the query itself fail. That must be reported and not answered with the
// defaults, or payroll would quietly run on other rates than the ones the company saved.
TEST(PayrollSettingsStore, DatabaseFailureWhileReadingIsReported) {
  Books b;
  ASSERT_TRUE(b.c.exec("ALTER TABLE settings RENAME TO settings_gone"));
  auto s = payroll_settings_load(b.c);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, LedgerError::Kind::Db);
}

TEST(PayrollSettingsStore, SaveStoresTheTextAndAnAuditRowAndReadsBack) {
  Books b;
  auto s = payroll_settings_default();
  // The edits stay within the rules but differ from the defaults: 10000 is the highest rate
  // allowed, and phase_out may be empty. If load fell back to the defaults, the comparison below
  // would fail.
  s.employer_ins_bp = 10000;
  s.limits.push_back({2028, 350000, 2100000});
  s.phase_out.clear();
  auto r = payroll_settings_save(b.c, s);
  ASSERT_TRUE(r) << error_text(r.error());
  auto text = stored(b.c);
  ASSERT_TRUE(text);
  // A search with rfind from position 0 can match only at the start, so this tests that the text
  // begins with that key.
  EXPECT_EQ(text->rfind(R"({"employee_ins_bp":)", 0), 0u);
  EXPECT_EQ(*text, payroll_settings_to_json(s));
  EXPECT_EQ(*payroll_settings_load(b.c), s);
  // The audit row belongs to no document, hence the NULL doc_id, and its detail is empty.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'payroll_settings' AND doc_id IS NULL AND detail = ''"), 1);

  // A second save replaces the whole text.
  ASSERT_TRUE(payroll_settings_save(b.c, payroll_settings_default()));
  EXPECT_EQ(*payroll_settings_load(b.c), payroll_settings_default());
  // The setting is overwritten while the audit log grows, so two saves leave one text and two
  // rows.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'payroll_settings'"), 2);
}

TEST(PayrollSettingsStore, RefusedSaveLeavesTheStoredTextAndNoAuditRow) {
  Books b;
  auto s = payroll_settings_default();
  // An exemption that differs from the default, so that reading it back proves the stored text was
  // used and not the fallback.
  s.exemption = 123;
  ASSERT_TRUE(payroll_settings_save(b.c, s));
  auto bad = s;
  // Giving the last bracket an upper bound is what breaks the rules. The exemption of 0 is valid
  // by itself and is there to show up if part of the refused record were stored.
  bad.brackets.back().upto = 1;
  bad.exemption = 0;
  auto r = payroll_settings_save(b.c, bad);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "آخر شريحة بس اللي مالهاش حد أعلى");
  EXPECT_EQ(*payroll_settings_load(b.c), s);
  // The one row comes from the first save. Validation runs before the savepoint is opened, so the
  // refused save touches neither table.
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), 1);
}

// Save writes the setting first and the audit row second, inside one savepoint. The trigger makes
// the second write fail, so save returns before the release and the setting already written has to
// be undone with it. Without the savepoint the new rate would stay with no audit row to show for
// it.
TEST(PayrollSettingsStore, FailingAuditWriteLeavesTheOldSetting) {
  Books b;
  ASSERT_TRUE(b.c.exec("CREATE TRIGGER no_audit BEFORE INSERT ON audit_log BEGIN SELECT RAISE(ABORT, 'audit refused'); END"));
  auto s = payroll_settings_default();
  s.martyrs_bp = 7;
  auto r = payroll_settings_save(b.c, s);
  ASSERT_FALSE(r);
  // The text given to RAISE comes back as SQLite's error message, after the general database
  // prefix.
  EXPECT_EQ(error_text(r.error()), "خطأ في قاعدة البيانات: audit refused");
  // Nothing had been saved before, so the old state to return to is no stored text at all.
  EXPECT_FALSE(stored(b.c));
}
