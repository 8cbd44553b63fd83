/*
 * Exercises disposals against fresh AssetBooks, comparing the posted journal lines and
 * depreciation rows with fixed amounts. The helpers read one document's rows back as plain values,
 * in order, so a missing, extra or reordered line fails the comparison. The cases cover loss,
 * gain, break-even and scrapping, opening balances, refusals, and voiding followed by a new
 * disposal; the last one reads a Disposal from JSON. Lines with zero on both sides are expected to
 * be absent from the journal.
 */
#include "ledger/assets/asset_disposal.h"

#include <gtest/gtest.h>

#include "ledger/assets/asset_fixture_test.h"
#include "ledger/assets/asset_queries.h"
#include "ledger/assets/depreciation.h"

namespace {

struct Line {
  std::int64_t account;
  Money debit, credit;
  bool operator==(const Line&) const = default;
};

// Ordered by line id, so the expected vectors also fix the sequence in which asset_dispose_post
// builds its lines.
std::vector<Line> lines_of(Conn& c, std::int64_t doc_id) {
  std::vector<Line> out;
  auto st = c.prepare(
      "SELECT l.account_id, l.debit, l.credit FROM journal_lines l JOIN journal_entries e "
      "ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
  st->bind_all(doc_id);
  while (*st->step()) out.push_back(Line{*st->i64(0), *st->i64(1), *st->i64(2)});
  return out;
}

// Gives each row as month and amount, such as "2025-07:16667", sorted by month.
std::vector<std::string> rows_of(Conn& c, std::int64_t doc_id) {
  std::vector<std::string> out;
  auto st = c.prepare("SELECT month || ':' || amount FROM asset_depreciation WHERE doc_id = ?1 ORDER BY month");
  st->bind_all(doc_id);
  while (*st->step()) out.push_back(*st->text(0));
  return out;
}

Disposal sale(std::int64_t asset, std::string date, Money proceeds, std::optional<std::int64_t> cash = std::nullopt,
              std::string note = "") {
  return Disposal{asset, std::move(date), proceeds, cash, std::move(note)};
}

}  // namespace

TEST(AssetDisposal, SaleAtALossCatchesUpTheMonthsStillDue) {
  AssetBooks b;
  // 1000000 to depreciate over 60 months is 16666.67 a month; the six months through June make
  // 100000.
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-06"));
  auto r = asset_dispose_post(b.c, sale(car, "2025-09-15", 1000000));
  ASSERT_TRUE(r) << error_of(r);
  EXPECT_EQ(r->number, 7);  // the seventh journal
  // 50000 is caught up, 100000 was booked earlier, and 1000000 + 150000 - 1200000 = -50000 is the
  // loss. The accumulated depreciation line holds just the earlier part.
  EXPECT_EQ(lines_of(b.c, r->id), (std::vector<Line>{{b.expense(), 50000, 0},
                                                     {b.accum(), 100000, 0},
                                                     {b.fixed(), 0, 1200000},
                                                     {b.cash(), 1000000, 0},
                                                     {b.loss(), 50000, 0}}));
  // Rounding follows the running total: 116667, 133333 and 150000, less the total before each,
  // give 16667, 16666 and 16667, so the sum stays exact.
  EXPECT_EQ(rows_of(b.c, r->id), (std::vector<std::string>{"2025-07:16667", "2025-08:16666", "2025-09:16667"}));
  // The lines carry no memo of their own; the note goes on the entry, checked below.
  EXPECT_EQ(*sql_i64(b.c,
                     "SELECT count(*) FROM journal_lines WHERE memo <> '' AND entry_id = "
                     "(SELECT id FROM journal_entries WHERE doc_id = ?1)",
                     r->id),
            0);
  auto st = b.c.prepare(
      "SELECT kind, date, voucher_type, note, cash_account_id, subtotal, total, vat, "
      "(SELECT memo FROM journal_entries WHERE doc_id = d.id) FROM docs d WHERE id = ?1");
  st->bind_all(r->id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "journal");
  EXPECT_EQ(*st->text(1), "2025-09-15");
  EXPECT_EQ(*st->text(2), "asset_disposal");
  EXPECT_EQ(*st->text(3), "FA-001 سيارة: بيع أصل");
  EXPECT_EQ(*st->i64(4), b.cash());
  EXPECT_EQ(*st->i64(5), 1200000);
  EXPECT_EQ(*st->i64(6), 1200000);
  EXPECT_EQ(*st->i64(7), 0);
  EXPECT_EQ(*st->text(8), "FA-001 سيارة: بيع أصل");
  auto disposal = asset_disposal_get(b.c, car);
  ASSERT_TRUE(disposal && *disposal);
  EXPECT_EQ(**disposal, (AssetDisposal{r->id, "2025-09-15", 1000000}));
  EXPECT_EQ(*sql_i64(b.c, "SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'asset_disposal' AND doc_id = ?1",
                     r->id),
            1);
  // Nothing of the asset is left in the books.
  EXPECT_EQ(b.balance(b.accum()), 0);
  // 100000 from the monthly runs plus the 50000 caught up.
  EXPECT_EQ(b.balance(b.expense()), 150000);
  // Later runs skip it, and it cannot go twice.
  EXPECT_TRUE(depreciation_post_through(b.c, "2025-12")->empty());
  EXPECT_EQ(error_text(asset_dispose_post(b.c, sale(car, "2025-10-01", 0)).error()), "الأصل ده اتستبعد بالفعل");
}

TEST(AssetDisposal, SaleAtAGainIntoAGivenBank) {
  AssetBooks b;
  // Month after acquisition: February on, and the month of disposal not counted.
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 120000, 0, 12, false);
  const std::int64_t bank = b.account("1102");
  auto r = asset_dispose_post(b.c, sale(car, "2025-04-10", 110000, bank, "  بيع للعميل \n"));
  ASSERT_TRUE(r) << error_of(r);
  // 120000 over 12 months is 10000 a month, due for February and March.
  EXPECT_EQ(rows_of(b.c, r->id), (std::vector<std::string>{"2025-02:10000", "2025-03:10000"}));
  // The book value is 100000, so 110000 received leaves a gain of 10000. Nothing was booked
  // before, hence no accumulated depreciation line.
  EXPECT_EQ(lines_of(b.c, r->id), (std::vector<Line>{{b.expense(), 20000, 0},
                                                     {b.fixed(), 0, 120000},
                                                     {bank, 110000, 0},
                                                     {b.gain(), 0, 10000}}));
  EXPECT_EQ(**sql_opt_text(b.c, "SELECT note FROM docs WHERE id = ?1", r->id), "بيع للعميل");
  EXPECT_EQ(*sql_i64(b.c, "SELECT cash_account_id FROM docs WHERE id = ?1", r->id), bank);
}

TEST(AssetDisposal, ScrappingUsesNoCashAccountAtAll) {
  AssetBooks b;
  const std::int64_t a = b.asset("طابعة", "2025-01-01", 1200, 0, 12);
  // With these settings gone, looking up either account would fail the disposal, so success shows
  // that neither is needed.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key IN ('acc.cash', 'acc.asset_gain')"));
  // A customers account is no cash account, but with nothing received it is not used.
  auto r = asset_dispose_post(b.c, sale(a, "2025-01-01", 0, b.account("1201")));
  ASSERT_TRUE(r) << error_of(r);
  // One month of 100 is due even on the day of acquisition, leaving 1100 of the 1200 as the loss.
  EXPECT_EQ(lines_of(b.c, r->id),
            (std::vector<Line>{{b.expense(), 100, 0}, {b.fixed(), 0, 1200}, {b.loss(), 1100, 0}}));
  // The NULL condition sits in the query, so a stored cash account would leave no row to read.
  EXPECT_EQ(**sql_opt_text(b.c, "SELECT note FROM docs WHERE id = ?1 AND cash_account_id IS NULL", r->id),
            "FA-001 طابعة: استبعاد أصل");
}

TEST(AssetDisposal, OpeningBalancesCarryTheEarlierDepreciation) {
  struct Case {
    const char* opening;
    const char* date;
    std::vector<Line> want;  // with 0 for the accounts below
  };
  // Supplies account ids for the table before the books of each case exist; this relies on
  // AssetBooks numbering its accounts the same way each time.
  AssetBooks probe;
  const Case cases[] = {
      // Covered through 2024-12 (120000); January to March caught up.
      {"2024-12-31", "2025-03-15",
       {{probe.expense(), 30000, 0}, {probe.accum(), 120000, 0}, {probe.fixed(), 0, 240000}, {probe.loss(), 90000, 0}}},
      // Disposed of before the first month that can be posted: all covered.
      {"2025-03-31", "2025-02-10",
       {{probe.accum(), 140000, 0}, {probe.fixed(), 0, 240000}, {probe.loss(), 100000, 0}}},
  };
  for (const auto& k : cases) {
    AssetBooks b;
    // Depreciates 10000 a month from 2024-01. The first case has 120000 from the opening and 30000
    // caught up, a loss of 90000; the second has 14 months through 2025-02, a loss of 100000.
    const std::int64_t a = b.asset("مكتب", "2024-01-01", 240000, 0, 24);
    b.opening(k.opening);
    auto r = asset_dispose_post(b.c, sale(a, k.date, 0));
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(lines_of(b.c, r->id), k.want) << k.opening;
  }
}

TEST(AssetDisposal, RefusalsWriteNothing) {
  AssetBooks b;
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  const std::int64_t gone = b.asset("قديمة", "2025-01-10", 1200, 0, 12);
  ASSERT_TRUE(asset_dispose_post(b.c, sale(gone, "2025-02-01", 0)));
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-06"));
  // Counted after the setup, so the comparison at the end sees only what the refused attempts
  // might add.
  const std::int64_t docs = b.count("SELECT count(*) FROM docs");
  const std::int64_t rows = b.count("SELECT count(*) FROM asset_depreciation");
  // Some rows break two rules at once to pin the order of the checks: the disposed asset with
  // proceeds of -1 must report the earlier disposal, and the date before acquisition must win over
  // the negative proceeds.
  struct Case {
    Disposal d;
    std::optional<LedgerError> want;
    const char* text;
  } cases[] = {
      {sale(car, "2025-9-15", 0), std::nullopt, "التاريخ \"2025-9-15\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {sale(999, "2025-09-15", 0), error_not_found("الأصل"), nullptr},
      {sale(gone, "2025-09-15", -1), std::nullopt, "الأصل ده اتستبعد بالفعل"},
      {sale(car, "2025-01-09", -1), std::nullopt, "تاريخ الاستبعاد قبل تاريخ الشراء"},
      {sale(car, "2025-09-15", -1), std::nullopt, "المتحصل مايبقاش سالب"},
      {sale(car, "2025-09-15", 1'000'000'000'000'001), std::nullopt, "الرقم ده أكبر من المسموح بيه"},
      {sale(car, "2025-09-15", 100, b.account("1201")), std::nullopt, "المتحصل لازم يدخل خزينة أو بنك"},
      {sale(car, "2025-09-15", 100, 9999), error_not_found("الحساب"), nullptr},
      // June is posted: a disposal within May leaves it standing.
      {sale(car, "2025-05-20", 0), std::nullopt,
       "الأصل ده عليه إهلاك مرحّل لشهر 2025-06 بعد تاريخ الاستبعاد. ألغي قيود الإهلاك دي الأول، وبعدين استبعده."},
  };
  for (const auto& k : cases) {
    auto r = asset_dispose_post(b.c, k.d);
    ASSERT_FALSE(r) << k.d.date;
    if (k.want) {
      EXPECT_EQ(r.error(), *k.want);
    }
    if (k.text) {
      EXPECT_EQ(error_text(r.error()), k.text);
    }
  }
  // The cash account of the settings is checked the same way.
  ASSERT_TRUE(settings_set(b.c, "acc.cash", "1201"));
  EXPECT_EQ(error_text(asset_dispose_post(b.c, sale(car, "2025-09-15", 100)).error()), "المتحصل لازم يدخل خزينة أو بنك");
  // The valid cash account is restored so that the lock date alone can cause the next refusal.
  ASSERT_TRUE(settings_set(b.c, "acc.cash", "1101"));
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-09-30"));
  EXPECT_EQ(asset_dispose_post(b.c, sale(car, "2025-09-15", 100)).error(), error_period_locked("2025-09-30"));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), docs);
  EXPECT_EQ(b.count("SELECT count(*) FROM asset_depreciation"), rows);
  EXPECT_EQ(b.count("SELECT count(*) FROM asset_disposals"), 1);
}

TEST(AssetDisposal, PostedMonthsAfterTheDisposalMustBeVoidedFirst) {
  AssetBooks b;
  // Month after acquisition: a disposal on 2025-06-10 ends with May.
  const std::int64_t a = b.asset("مكتب", "2024-12-10", 120000, 0, 12, false);
  auto posted = depreciation_post_through(b.c, "2025-06");
  ASSERT_TRUE(posted);
  // January through June, as depreciation starts the month after acquisition.
  ASSERT_EQ(posted->size(), 6u);
  // June is posted but the last month counted is May, so June stands in the way.
  EXPECT_FALSE(asset_dispose_post(b.c, sale(a, "2025-06-10", 0)));
  // Once June is voided the disposal stands, with nothing left to catch up.
  b.void_doc(posted->back().id, "2025-06-30");
  auto r = asset_dispose_post(b.c, sale(a, "2025-06-10", 0));
  ASSERT_TRUE(r) << error_of(r);
  EXPECT_TRUE(rows_of(b.c, r->id).empty());
  // Five months at 10000 are booked, so 70000 of the cost is lost.
  EXPECT_EQ(lines_of(b.c, r->id), (std::vector<Line>{{b.accum(), 50000, 0}, {b.fixed(), 0, 120000}, {b.loss(), 70000, 0}}));
}

TEST(AssetDisposal, VoidingTheDisposalMakesTheAssetActiveAgain) {
  AssetBooks b;
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-06"));
  auto r = asset_dispose_post(b.c, sale(car, "2025-09-15", 1000000));
  ASSERT_TRUE(r);
  b.void_doc(r->id, "2025-09-20");
  EXPECT_FALSE(*asset_disposal_get(b.c, car));
  // The three months caught up by the voided disposal no longer count; the six posted on their own
  // remain.
  EXPECT_EQ(b.months_posted(car).size(), 6u);
  // The caught-up months are due again, and the asset can be disposed of anew.
  auto again = depreciation_post_through(b.c, "2025-09");
  ASSERT_TRUE(again) << error_of(again);
  EXPECT_EQ(again->size(), 3u);
  auto second = asset_dispose_post(b.c, sale(car, "2025-09-25", 900000));
  ASSERT_TRUE(second) << error_of(second);
  // Nine months are booked, 150000, so nothing is due, and 900000 + 150000 - 1200000 gives a loss
  // of 150000.
  EXPECT_EQ(lines_of(b.c, second->id), (std::vector<Line>{{b.accum(), 150000, 0},
                                                          {b.fixed(), 0, 1200000},
                                                          {b.cash(), 900000, 0},
                                                          {b.loss(), 150000, 0}}));
}

TEST(AssetDisposal, AfterTheLifeNothingIsCaughtUp) {
  AssetBooks b;
  const std::int64_t a = b.asset("شاشة", "2024-01-01", 1200, 100, 12);
  ASSERT_TRUE(depreciation_post_through(b.c, "2024-12"));
  auto r = asset_dispose_post(b.c, sale(a, "2025-06-15", 100));
  ASSERT_TRUE(r) << error_of(r);
  // 1100 was depreciated within the 12 months, leaving 100, which the sale brings in exactly. A
  // result of 0 adds no gain or loss line.
  EXPECT_EQ(lines_of(b.c, r->id), (std::vector<Line>{{b.accum(), 1100, 0}, {b.fixed(), 0, 1200}, {b.cash(), 100, 0}}));
}

TEST(AssetDisposal, RecordReadsFromJson) {
  auto d = json_read<Disposal>(Json::parse(R"({"asset_id":3,"date":"2025-01-01","cash_account_id":null})"));
  ASSERT_TRUE(d) << d.error();
  // The absent proceeds and note take their defaults, and a null cash account reads as none.
  EXPECT_EQ(*d, (Disposal{3, "2025-01-01", 0, std::nullopt, ""}));
  EXPECT_EQ(json_read<Disposal>(Json::parse(R"({"date":"2025-01-01"})")).error(), "missing field `asset_id`");
}
