/*
 * Checks the register and the yearly plan against books built in each test. Assets are created
 * first, then months are posted or assets disposed of, and the register is built for several dates
 * to show which events count by then. Purchases are journalled separately with buy or an opening
 * document, and only the tests that reconcile cost with the ledger need them. Expected amounts
 * follow from cost less salvage spread over the life.
 */
#include "ledger/assets/asset_register.h"

#include <gtest/gtest.h>

#include "ledger/assets/asset_disposal.h"
#include "ledger/assets/asset_fixture_test.h"
#include "ledger/assets/asset_schedule.h"
#include "ledger/assets/depreciation.h"

namespace {

// The pointer goes into the register's own rows, so it is valid only while that register lives.
// Null means the asset is not listed.
const AssetRow* row_of(const AssetsRegister& r, std::int64_t id) {
  for (const auto& row : r.rows)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

TEST(AssetRegister, TheRegisterMonthEndsOnTheLastDay) {
  AssetBooks b;
  // 120000 over 12 months is 10000 a month from January, so posting through May books 50000.
  const std::int64_t a = b.asset("سيارة", "2025-01-10", 120000, 0, 12);
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-05"));
  struct Case {
    const char* as_of;
    Money accumulated, booked, unposted;
  } cases[] = {
      {"2025-06-30", 60000, 50000, 10000},
      {"2025-06-29", 50000, 50000, 0},
      {"2025-01-09", 0, 0, 0},  // listed from the day of acquisition on
  };
  for (const auto& k : cases) {
    // On 30 June six months have accumulated against five posted, leaving 10000 unposted. A day
    // earlier the register month is still May and nothing is outstanding.
    auto r = assets_register_build(b.c, k.as_of);
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->as_of, k.as_of);
    const AssetRow* row = row_of(*r, a);
    // The day before acquisition the asset has no row at all, so the zeros of this case are not
    // compared.
    if (std::string(k.as_of) == "2025-01-09") {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr) << k.as_of;
    EXPECT_EQ(row->accumulated, k.accumulated) << k.as_of;
    EXPECT_EQ(row->booked, k.booked) << k.as_of;
    EXPECT_EQ(row->unposted, k.unposted) << k.as_of;
    EXPECT_EQ(row->book_value, 120000 - k.accumulated);
    EXPECT_EQ(row->monthly, 10000);
    EXPECT_EQ(row->status, AssetStatus::Active);
  }
  // June has 30 days: an impossible date is refused, not moved to the nearest valid one.
  EXPECT_EQ(error_text(assets_register_build(b.c, "2025-06-31").error()),
            "التاريخ \"2025-06-31\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
}

TEST(AssetRegister, StatusOfEachRow) {
  AssetBooks b;
  // Its life ended in December 2024, so it is fully depreciated by schedule although no month was
  // ever posted.
  const std::int64_t done = b.asset("شاشة", "2024-01-05", 1200, 0, 12);
  const std::int64_t later = b.asset("مكتب", "2025-06-15", 2400, 0, 12, false);  // starts in July
  const std::int64_t sold = b.asset("طابعة", "2025-01-01", 1200, 0, 12);
  const std::int64_t sold_later = b.asset("سيارة", "2025-01-01", 120000, 20000, 10);
  b.asset("جهاز", "2025-07-01", 1200, 0, 12);  // bought after the date: not listed
  // Disposing in March posts the missing months January to March, 100 each, without a separate
  // depreciation run.
  auto disposal = asset_dispose_post(b.c, Disposal{sold, "2025-03-20", 500, std::nullopt, ""});
  ASSERT_TRUE(disposal) << error_of(disposal);
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{sold_later, "2025-07-05", 0, std::nullopt, ""}));

  auto r = assets_register_build(b.c, "2025-06-30");
  ASSERT_TRUE(r) << error_of(r);
  std::vector<std::string> codes;
  for (const auto& row : r->rows) codes.push_back(row.code);
  // The asset acquired on 2025-07-01 would be FA-005; its absence shows the filter on the
  // acquisition date.
  EXPECT_EQ(codes, (std::vector<std::string>{"FA-001", "FA-002", "FA-003", "FA-004"}));

  const AssetRow* d = row_of(*r, done);
  EXPECT_EQ(d->status, AssetStatus::Fully);
  EXPECT_EQ(d->accumulated, 1200);
  EXPECT_EQ(d->booked, 0);  // never posted
  EXPECT_EQ(d->unposted, 1200);

  const AssetRow* n = row_of(*r, later);
  // With same_month off, an asset acquired in June starts in July, which is after the register
  // month of June.
  EXPECT_EQ(n->status, AssetStatus::NotStarted);
  EXPECT_EQ(n->start_month, "2025-07");
  EXPECT_FALSE(n->same_month);
  EXPECT_EQ(n->accumulated, 0);

  const AssetRow* s = row_of(*r, sold);
  EXPECT_EQ(s->status, AssetStatus::Disposed);
  EXPECT_EQ(s->disposed_on, "2025-03-20");
  EXPECT_EQ(s->disposal_doc_id, disposal->id);
  EXPECT_EQ(s->proceeds, 500);
  EXPECT_EQ(s->accumulated, 300);  // up to March, caught up by the disposal
  EXPECT_EQ(s->booked, 300);

  // Disposed of after the date: as if not disposed.
  const AssetRow* l = row_of(*r, sold_later);
  EXPECT_EQ(l->status, AssetStatus::Active);
  EXPECT_EQ(l->disposed_on, std::nullopt);
  EXPECT_EQ(l->disposal_doc_id, std::nullopt);
  EXPECT_EQ(l->proceeds, 0);
  // Six months of (120000 − 20000) / 10.
  EXPECT_EQ(l->accumulated, 60000);

  // Its months are caught up by the disposal, whose document is dated after
  // the register date: nothing of them is in the books yet.
  EXPECT_EQ(l->booked, 0);
  EXPECT_EQ(l->unposted, 60000);

  // The sold asset's 1200 is left out; the asset sold in July still counts in June.
  EXPECT_EQ(r->register_cost, 1200 + 2400 + 120000);
  EXPECT_EQ(r->register_booked, 0);
  // The 300 caught up for the sold asset has gone out of the account again with its disposal, so
  // the balance is zero.
  EXPECT_EQ(r->books_accumulated, 0);

  // Voiding the disposal shows the asset's own status again.
  b.void_doc(disposal->id, "2025-07-10");
  auto after = assets_register_build(b.c, "2025-07-31");
  ASSERT_TRUE(after);
  const AssetRow* back = row_of(*after, sold);
  // Seven of twelve months have accumulated by the end of July, so the asset is Active and not
  // Fully.
  EXPECT_EQ(back->status, AssetStatus::Active);
  EXPECT_EQ(back->disposed_on, std::nullopt);
  EXPECT_EQ(back->disposal_doc_id, std::nullopt);
  EXPECT_EQ(back->booked, 0);
  EXPECT_EQ(choice_text(AssetStatus::NotStarted), "not_started");
  EXPECT_EQ(choice_text(AssetStatus::Disposed), "disposed");
}

TEST(AssetRegister, ReconcilesWithTheBooks) {
  AssetBooks b;
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  // Creating an asset does not touch the ledger's cost account; without this journal books_cost
  // would fall short of register_cost.
  b.buy("2025-01-10", 1200000);
  const std::int64_t desk = b.asset("مكتب", "2025-02-01", 120000, 0, 12);
  b.buy("2025-02-01", 120000);
  // By the end of June the car has 6 months, 100000, and the desk 5 months from February, 50000.
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-06"));
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{desk, "2025-07-10", 50000, std::nullopt, ""}));
  // Registered late and disposed of with every month caught up at once.
  const std::int64_t tool = b.asset("عدة", "2025-03-01", 12000, 0, 12);
  b.buy("2025-03-01", 12000);
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{tool, "2025-08-20", 0, std::nullopt, ""}));
  // The dates fall before, between and after the two disposals; both pairs of totals must agree on
  // each one.
  for (const char* as_of : {"2025-03-31", "2025-06-30", "2025-07-31", "2025-08-31", "2025-12-31"}) {
    auto r = assets_register_build(b.c, as_of);
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->register_cost, r->books_cost) << as_of;
    EXPECT_EQ(r->register_booked, r->books_accumulated) << as_of;
  }
  auto july = assets_register_build(b.c, "2025-07-31");
  // The car's 1200000 and the tool's 12000; the desk left on 10 July.
  EXPECT_EQ(july->register_cost, 1212000);
  // March to July at 1000 a month, still unposted because the disposal that catches them up is
  // dated in August.
  EXPECT_EQ(row_of(*july, tool)->unposted, 5000);
  EXPECT_EQ(july->books_accumulated, 100000);
  // Seven months of 1000000 / 60 round to 116667, less the 100000 posted through June.
  EXPECT_EQ(row_of(*july, car)->unposted, 16667);
  // Before the disposal both assets count.
  auto june = assets_register_build(b.c, "2025-06-30");
  EXPECT_EQ(june->books_cost, 1332000);
  EXPECT_EQ(june->books_accumulated, 100000 + 50000);
}

TEST(AssetRegister, OpeningBalancesCountAsBooked) {
  AssetBooks b;
  // 10000 a month: the opening entry's 120000 credit equals the twelve months of 2024.
  const std::int64_t a = b.asset("مكتب", "2024-01-01", 240000, 0, 24);
  b.journal("opening", "2024-12-31",
            {JLine{b.fixed(), {}, {}, 240000, 0, ""}, JLine{b.accum(), {}, {}, 0, 120000, ""},
             JLine{b.account("3101"), {}, {}, 0, 120000, ""}});
  // The opening is dated on the last day of December, so posting starts in January 2025 and adds
  // 30000 to the 120000 carried.
  ASSERT_TRUE(depreciation_post_through(b.c, "2025-03"));
  auto r = assets_register_build(b.c, "2025-03-31");
  ASSERT_TRUE(r) << error_of(r);
  const AssetRow* row = row_of(*r, a);
  EXPECT_EQ(row->accumulated, 150000);
  EXPECT_EQ(row->booked, 150000);
  EXPECT_EQ(row->unposted, 0);
  EXPECT_EQ(r->register_booked, r->books_accumulated);
  EXPECT_EQ(r->register_cost, r->books_cost);
}

TEST(AssetSchedule, TheYearsPlanPerAsset) {
  AssetBooks b;
  const std::int64_t car = b.asset("سيارة", "2025-01-10", 1200000, 200000, 60);
  b.asset("شاشة", "2023-01-01", 1200, 0, 12);  // fully depreciated before the year
  b.asset("جهاز", "2026-01-01", 1200, 0, 12);  // bought after it
  const std::int64_t desk = b.asset("مكتب", "2024-11-01", 120000, 0, 12, false);  // from December
  const std::int64_t old = b.asset("طابعة", "2024-01-01", 2400, 0, 24);
  b.opening("2025-06-30");  // the plan ignores the opening bound
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{desk, "2025-05-10", 0, std::nullopt, ""}));
  // Its last month is December 2024, so it has no row for 2025 although its life runs to the end
  // of that year.
  ASSERT_TRUE(asset_dispose_post(b.c, Disposal{old, "2024-12-15", 0, std::nullopt, ""}));
  auto r = assets_schedule_build(b.c, 2025);
  ASSERT_TRUE(r) << error_of(r);
  ASSERT_EQ(r->size(), 2u);
  const ScheduleRow& first = (*r)[0];
  EXPECT_EQ(first.asset_id, car);
  EXPECT_EQ(first.code, "FA-001");
  EXPECT_EQ(first.name, "سيارة");
  // Instalments are differences of the rounded running total: 16667, 33333, 50000 gives 16667,
  // 16666, 16667. The year therefore sums to exactly 200000.
  EXPECT_EQ(first.months, (std::array<Money, 12>{16667, 16666, 16667, 16667, 16666, 16667, 16667, 16666, 16667, 16667,
                                                  16666, 16667}));
  EXPECT_EQ(first.total, 200000);
  // Disposed of on 2025-05-10 without the month of disposal: January to April.
  const ScheduleRow& second = (*r)[1];
  EXPECT_EQ(second.asset_id, desk);
  EXPECT_EQ(second.months, (std::array<Money, 12>{10000, 10000, 10000, 10000, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(second.total, 40000);

  // The years just outside the accepted range fail, while 2100 is valid and simply has no rows.
  for (std::int32_t year : {1999, 2101}) EXPECT_EQ(error_text(assets_schedule_build(b.c, year).error()), "السنة غلط");
  EXPECT_EQ(assets_schedule_build(b.c, 2100)->size(), 0u);
}
