/*
 * Checks what a stock count leaves in the database: document lines, journal entry, stock with its
 * value, totals and audit row. Each test starts from fresh books, gives an item some stock so that
 * it has an average cost, posts the count and reads the result back. Quantities are thousandths of
 * a unit and money is in hundredths, so 10000 at 500 is ten units at 5.00.
 */
#include "ledger/posting/adjustments.h"

#include <gtest/gtest.h>

#include "ledger/posting/posting_books_test.h"

namespace {

using B = PostingBooks;

// Leaving out unit_cost is enough for a shortage, or for a surplus of an item that still has
// stock.
AdjustLine adj(std::int64_t item, std::int64_t qty, std::optional<std::int64_t> unit_cost = std::nullopt) {
  return AdjustLine{item, qty, unit_cost};
}

std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> adjustment_lines(B& b, std::int64_t doc_id) {
  std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> out;
  // Ordering by id returns the lines in the order they were posted.
  auto st = b.c.prepare("SELECT description, qty_milli, cost FROM doc_lines WHERE doc_id = ?1 ORDER BY id");
  st->bind_all(doc_id);
  while (*st->step()) out.emplace_back(*st->text(0), *st->i64(1), *st->i64(2));
  return out;
}

}  // namespace

TEST(AdjustmentPost, ShortagesAndSurplusesAtCost) {
  B b;
  b.buy(b.item, 10000, 500);  // 10 units worth 50.00
  auto r = adjustment_doc_post(b.c, "2025-01-31", "جرد يناير", {adj(b.item, -2000), adj(b.item2, 1000, 2500)});
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(adjustment_lines(b, r->id), (std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>{
                                            {"صابون", -2000, 1000}, {"زيت", 1000, 2500}}));
  // The surplus pair comes first although the count lists the shortage first, and inventory
  // appears twice because the two sums are not netted.
  EXPECT_EQ(b.entry(r->id), (std::vector<EntryRow>{{"1301", std::nullopt, 2500, 0},
                                                   {"4203", std::nullopt, 0, 2500},
                                                   {"5102", std::nullopt, 1000, 0},
                                                   {"1301", std::nullopt, 0, 1000}}));
  EXPECT_EQ(b.entry_memo(r->id), "جرد يناير");
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{8000}, std::int64_t{4000}));
  EXPECT_EQ(b.stock(b.item2), std::make_pair(std::int64_t{1000}, std::int64_t{2500}));
  auto st = b.c.prepare("SELECT subtotal, vat, total, number, note FROM docs WHERE id = ?1");
  st->bind_all(r->id);
  ASSERT_TRUE(*st->step());
  // Surplus 2500 less shortage 1000. A count carries no VAT, so subtotal and total agree.
  EXPECT_EQ(*st->i64(0), 1500);
  EXPECT_EQ(*st->i64(1), 0);
  EXPECT_EQ(*st->i64(2), 1500);
  EXPECT_EQ(*st->i64(3), 1);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'adjustment'"), 1);
}

TEST(AdjustmentPost, ShortageOnlyHasANegativeTotal) {
  B b;
  b.buy(b.item, 10000, 500);
  auto r = adjustment_doc_post(b.c, "2025-01-31", "", {adj(b.item, -2000)});
  ASSERT_TRUE(r) << err(r.error());
  // The surplus sum is 0 here, and its pair of lines does not show up in the stored entry.
  EXPECT_EQ(b.entry(r->id), (std::vector<EntryRow>{{"5102", std::nullopt, 1000, 0}, {"1301", std::nullopt, 0, 1000}}));
  EXPECT_EQ(*sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1", r->id), -1000);
}

TEST(AdjustmentPost, SurplusOfAHeldItemTakesTheAverage) {
  B b;
  b.buy(b.item, 3000, 1000);
  // The 99999 is there to be ignored: the item holds 3 units worth 3000, so 1.5 more add 1500 at
  // the average.
  auto r = adjustment_doc_post(b.c, "2025-01-31", "", {adj(b.item, 1500, 99999)});
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{4500}, std::int64_t{4500}));
}

TEST(AdjustmentPost, CountThatMovesNoValueHasNoEntry) {
  B b;
  b.post(B::doc(TradeKind::SaleReturn, Payment::Cash, std::nullopt, {B::line(b.item, 2000, 100)}));  // at cost 0
  // The first line takes out one unit at an average of 0 and the second adds half a unit at the
  // same 0, leaving 1500 worth nothing. No unit cost is needed, since one unit is still held when
  // the second line is reached.
  auto r = adjustment_doc_post(b.c, "2025-01-31", "", {adj(b.item, -1000), adj(b.item, 500)});
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.count("SELECT count(*) FROM journal_entries WHERE doc_id = (SELECT max(id) FROM docs)"), 0);
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{1500}, std::int64_t{0}));
  EXPECT_EQ(*sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1", r->id), 0);
}

TEST(AdjustmentPost, RefusalsWriteNothing) {
  B b;
  b.buy(b.item, 10000, 500);
  struct Case {
    const char* name;
    std::vector<AdjustLine> lines;
    std::string want;
  } cases[] = {
      {"no lines", {}, "محضر الجرد لازم يكون فيه سطر واحد على الأقل بفرق مش صفر"},
      {"a zero line anywhere",
       {adj(b.item, -1000), adj(b.item2, 0)},
       "محضر الجرد لازم يكون فيه سطر واحد على الأقل بفرق مش صفر"},
      {"surplus of an empty item without a unit cost",
       {adj(b.item, -1000), adj(b.item2, 1000)},
       "\"زيت\" رصيده صفر، فلازم تكتب تكلفة الوحدة للزيادة"},
      {"shortage above what is held", {adj(b.item, -12500)}, "الكمية المطلوبة من \"صابون\" (12.5) أكبر من الرصيد (10)"},
      {"a service", {adj(b.item, -1000), adj(b.service, 1000, 100)}, "\"تركيب\" خدمة، ومالهاش رصيد مخزون"},
      {"unknown item", {adj(9999, -1000)}, "الصنف مش موجود"},
      {"negative unit cost", {adj(b.item2, 1000, -1)}, "الكمية لازم أكبر من صفر والقيمة مش سالبة"},
      {"quantity beyond the bounds",
       {adj(b.item, -1000), adj(b.item2, 1'000'000'000'000'001, 1)},
       "السطر 2: الرقم ده أكبر من المسموح بيه"},
      {"value beyond the bounds",
       {adj(b.item2, 1'000'000'000'000'000, 1'000'000)},
       "السطر 1: الرقم ده أكبر من المسموح بيه"},
  };
  // The empty-item and service cases put a good shortage line before the bad one, so stock has
  // already moved when the refusal comes and only a rollback can make the footprints match. The
  // zero-line and quantity cases are refused before the transaction opens.
  for (const auto& cs : cases) {
    Footprint before = b.footprint();
    auto r = adjustment_doc_post(b.c, "2025-01-31", "", cs.lines);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
}
