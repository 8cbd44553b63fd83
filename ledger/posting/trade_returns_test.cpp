#include "ledger/posting/trade_returns.h"

#include <gtest/gtest.h>

#include "ledger/posting/adjustments.h"
#include "ledger/posting/posting_books_test.h"
#include "ledger/posting/trade.h"

namespace {

using K = TradeKind;
using P = Payment;
using B = PostingBooks;

TradeDoc sale_return(std::optional<std::int64_t> source, std::vector<TradeLine> lines,
                     std::optional<std::int64_t> party) {
  TradeDoc d = B::doc(K::SaleReturn, P::Credit, party, std::move(lines), "2025-01-20");
  d.ref_doc_id = source;
  return d;
}

std::int64_t line_cost(B& b, std::int64_t doc_id) {
  return *sql_i64(b.c, "SELECT sum(cost) FROM doc_lines WHERE doc_id = ?1", doc_id);
}

}  // namespace

TEST(TradeReturns, LimitedPerLineToWhatIsLeftOnTheInvoice) {
  B b;
  b.buy(b.item, 10000, 1000);
  b.buy(b.item2, 10000, 1000);
  PostedDoc inv =
      b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 5000, 1500), B::line(b.item2, 3000, 1500)}));
  auto ret = [&](std::vector<TradeLine> lines) { return trade_doc_post(b.c, sale_return(inv.id, lines, b.customer)); };

  ASSERT_TRUE(ret({B::line(b.item, 2000, 1500)}));
  struct Case {
    const char* name;
    std::vector<TradeLine> lines;
    std::string want;  // empty: accepted
  } cases[] = {
      {"more than is left",
       {B::line(b.item, 3500, 1500)},
       "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 3)"},
      {"two lines of one item count together",
       {B::line(b.item2, 1000, 1500), B::line(b.item, 2000, 1500), B::line(b.item, 1500, 1500)},
       "السطر 3: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 1)"},
      {"an item the invoice never had",
       {B::line(b.item2, 1000, 1500), B::line(b.service, 1000, 100)},
       "السطر 2: الصنف ده مش موجود في الفاتورة الأصلية"},
      {"part of what is left", {B::line(b.item, 2500, 1500)}, ""},
      {"a fraction left",
       {B::line(b.item, 1000, 1500)},
       "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 0.5)"},
      {"exactly what is left", {B::line(b.item, 500, 1500)}, ""},
      {"nothing left",
       {B::line(b.item, 1, 1500)},
       "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 0)"},
  };
  for (const auto& cs : cases) {
    Footprint before = b.footprint();
    auto r = ret(cs.lines);
    if (cs.want.empty()) {
      EXPECT_TRUE(r) << cs.name << ": " << err(r.error());
      continue;
    }
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
}

TEST(TradeReturns, VoidedReturnNoLongerCounts) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc inv = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 2000, 1500)}));
  PostedDoc first = b.post(sale_return(inv.id, {B::line(b.item, 2000, 1500)}, b.customer));
  auto again = trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 1000, 1500)}, b.customer));
  ASSERT_FALSE(again);
  EXPECT_EQ(err(again.error()), "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 0)");
  b.mark_voided(first.id);
  EXPECT_TRUE(trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 2000, 1500)}, b.customer)));
}

TEST(TradeReturns, ReturnsAboveTheInvoiceTotalAreRefused) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc inv = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 1000, 1000)}));
  Footprint before = b.footprint();
  auto r = trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 1000, 1001)}, b.customer));
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية");
  EXPECT_EQ(b.footprint(), before);
  EXPECT_TRUE(trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 1000, 1000)}, b.customer)));
}

TEST(TradeReturns, SourceInvoiceChecks) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc sale = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 2000, 1500)}));
  PostedDoc cash_sale = b.post(B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 1500)}));
  PostedDoc purchase = b.post(B::doc(K::Purchase, P::Credit, b.supplier, {B::line(b.item, 1000, 1000)}));
  PostedDoc voided = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 1000, 1500)}));
  b.mark_voided(voided.id);
  const auto l = B::line(b.item, 1000, 1500);
  struct Case {
    const char* name;
    std::optional<std::int64_t> source, party;
    std::string want;
  } cases[] = {
      {"unknown source", 9999, b.customer, "الفاتورة الأصلية مش موجود"},
      {"a purchase for a sale return", purchase.id, b.customer, "الفاتورة الأصلية من نوع مختلف"},
      {"another customer", sale.id, b.customer2, "المرتجع لازم يكون لنفس العميل/المورد بتاع الفاتورة الأصلية"},
      {"no customer against a customer's invoice", sale.id, std::nullopt,
       "المرتجع لازم يكون لنفس العميل/المورد بتاع الفاتورة الأصلية"},
      {"a customer against an invoice without one", cash_sale.id, b.customer,
       "المرتجع لازم يكون لنفس العميل/المورد بتاع الفاتورة الأصلية"},
      {"a voided source", voided.id, b.customer, "الفاتورة الأصلية ملغية"},
  };
  for (const auto& cs : cases) {
    TradeDoc d = sale_return(cs.source, {l}, cs.party);
    d.payment = P::Cash;
    Footprint before = b.footprint();
    auto r = trade_doc_post(b.c, d);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
  // Both without a party count as the same party.
  TradeDoc anon = sale_return(cash_sale.id, {l}, std::nullopt);
  anon.payment = P::Cash;
  PostedDoc r = b.post(anon);
  EXPECT_EQ(b.count(("SELECT ref_doc_id FROM docs WHERE id = " + std::to_string(r.id)).c_str()), cash_sale.id);
}

TEST(TradeReturns, PurchaseReturnAgainstItsInvoice) {
  B b;
  PostedDoc inv = b.buy(b.item, 5000, 1000);
  TradeDoc d = B::doc(K::PurchaseReturn, P::Credit, b.supplier, {B::line(b.item, 6000, 1000)});
  d.ref_doc_id = inv.id;
  auto r = trade_doc_post(b.c, d);
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 5)");
  d.lines = {B::line(b.item, 2000, 1000)};
  b.post(d);
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{3000}, std::int64_t{3000}));
  d.kind = K::SaleReturn;
  d.party_id = b.customer;
  auto wrong = trade_doc_post(b.c, d);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(err(wrong.error()), "الفاتورة الأصلية من نوع مختلف");
}

TEST(TradeReturns, SaleReturnCosts) {
  B b;
  // Bought at 10.00, then at 16.00: the sale takes the average of 13.00.
  b.buy(b.item, 1000, 1000);
  b.buy(b.item, 1000, 1600);
  PostedDoc inv = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 2000, 2000)}));
  EXPECT_EQ(line_cost(b, inv.id), 2600);
  // Nothing on hand now; a return with its source comes back at the cost
  // it left with, for its share of the quantity.
  PostedDoc with_source = b.post(sale_return(inv.id, {B::line(b.item, 500, 2000)}, b.customer));
  EXPECT_EQ(line_cost(b, with_source.id), 650);
  // Without a source, at the current average while stock is held.
  PostedDoc current = b.post(sale_return(std::nullopt, {B::line(b.item, 1000, 2000)}, b.customer));
  EXPECT_EQ(line_cost(b, current.id), 1300);
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{1500}, std::int64_t{1950}));
}

TEST(TradeReturns, SaleReturnWithoutSourceOnEmptyStock) {
  B b;
  b.buy(b.item, 2000, 1000);
  b.post(B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 1500)}));
  // A count finds the last unit missing: its line carries a negative
  // quantity and a positive cost, which is no unit cost to return at.
  auto count = adjustment_doc_post(b.c, "2025-01-15", "جرد", {AdjustLine{b.item, -1000, std::nullopt}});
  ASSERT_TRUE(count) << err(count.error());
  ASSERT_EQ(b.stock(b.item), std::make_pair(std::int64_t{0}, std::int64_t{0}));
  PostedDoc r = b.post(sale_return(std::nullopt, {B::line(b.item, 2000, 1500)}, b.customer));
  EXPECT_EQ(line_cost(b, r.id), 2000);  // the sale's unit cost of 10.00
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{2000}, std::int64_t{2000}));

  // An item never bought comes back at no cost.
  PostedDoc never = b.post(sale_return(std::nullopt, {B::line(b.item2, 1000, 1500)}, b.customer));
  EXPECT_EQ(line_cost(b, never.id), 0);
  EXPECT_EQ(b.stock(b.item2), std::make_pair(std::int64_t{1000}, std::int64_t{0}));
}
