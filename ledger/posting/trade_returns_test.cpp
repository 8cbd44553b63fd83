/*
 * Posts real invoices and returns into a fresh set of books and checks what comes back: limits on
 * quantity and total, checks on the source invoice, costs, and the final return that closes an
 * invoice to the hundredth. Most tests go through trade_doc_post, so they cover the return steps
 * as the posting calls them. Refusals are checked by message and by an unchanged footprint of the
 * books. The later tests share ReturnBooks, which builds partial and final returns from an
 * invoice.
 */
#include "ledger/posting/trade_returns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ledger/core/ok_test.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/doc_queries.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/posting/posting_books_test.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/trade_amounts.h"

namespace {

using K = TradeKind;
using P = Payment;
using B = PostingBooks;

// A return on credit, with or without a source invoice; tests that leave out the party switch the
// payment to cash afterwards.
TradeDoc sale_return(std::optional<std::int64_t> source, std::vector<TradeLine> lines,
                     std::optional<std::int64_t> party) {
  TradeDoc d = B::doc(K::SaleReturn, P::Credit, party, std::move(lines), "2025-01-20");
  d.ref_doc_id = source;
  return d;
}

// Sums the whole document, which equals the line's own cost here because each document it is asked
// about has a single line.
std::int64_t line_cost(B& b, std::int64_t doc_id) {
  return *sql_i64(b.c, "SELECT sum(cost) FROM doc_lines WHERE doc_id = ?1", doc_id);
}

}  // namespace

// The cases share one invoice and run in order, so each accepted return lowers what the next may
// take. Of the 5000 sold, 3000 are left when the table starts, 500 after the return of 2500, and 0
// after the last accepted one. Reordering the cases changes the quantities in the messages.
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
    // A refusal may come on a later line, when earlier ones are already written. An equal
    // footprint shows that the transaction took them back.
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
  // The quantity check skips returns that have a row in voided, so the 2000 taken by the first
  // return are free again and the whole quantity passes.
  b.mark_voided(first.id);
  EXPECT_TRUE(trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 2000, 1500)}, b.customer)));
}

TEST(TradeReturns, ReturnsAboveTheInvoiceTotalAreRefused) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc inv = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 1000, 1000)}));
  Footprint before = b.footprint();
  // The quantity is within the invoice, so the total alone must refuse this: the price is one
  // hundredth above the invoiced one.
  auto r = trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 1000, 1001)}, b.customer));
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية");
  EXPECT_EQ(b.footprint(), before);
  // The refused attempt used up nothing, so the same quantity at the invoiced price still goes
  // through and may equal the invoice's total exactly.
  EXPECT_TRUE(trade_doc_post(b.c, sale_return(inv.id, {B::line(b.item, 1000, 1000)}, b.customer)));
}

TEST(TradeReturns, SourceInvoiceChecks) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc sale = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 2000, 1500)}));
  // An invoice without a party, needed both for the mismatch case in the table and for the
  // accepted return at the end.
  PostedDoc cash_sale = b.post(B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 1500)}));
  PostedDoc purchase = b.post(B::doc(K::Purchase, P::Credit, b.supplier, {B::line(b.item, 1000, 1000)}));
  PostedDoc voided = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 1000, 1500)}));
  b.mark_voided(voided.id);
  const auto l = B::line(b.item, 1000, 1500);
  // The cases follow the order of the checks in return_source_load: existence, kind, party,
  // voided. The purchase also belongs to another party than the return, so its message shows that
  // the kind is tested before the party.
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
    // Every case pays in cash, so the ones without a customer differ from the others in nothing
    // but the party and the source.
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
  // Reads the stored reference back through count, which serves here to fetch one integer.
  EXPECT_EQ(b.count(("SELECT ref_doc_id FROM docs WHERE id = " + std::to_string(r.id)).c_str()), cash_sale.id);
}

TEST(TradeReturns, PurchaseReturnAgainstItsInvoice) {
  B b;
  PostedDoc inv = b.buy(b.item, 5000, 1000);
  // 6000 is more than the stock holds as well as more than the invoice, and the message shows that
  // the invoice's limit answers first.
  TradeDoc d = B::doc(K::PurchaseReturn, P::Credit, b.supplier, {B::line(b.item, 6000, 1000)});
  d.ref_doc_id = inv.id;
  auto r = trade_doc_post(b.c, d);
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "السطر 1: الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي 5)");
  d.lines = {B::line(b.item, 2000, 1000)};
  b.post(d);
  // The 2000 go back at their line amount of 2000, out of 5000 worth 5000, which leaves 3000 worth
  // 3000.
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{3000}, std::int64_t{3000}));
  // The same document, still naming the purchase, becomes a sale return with a customer, so the
  // source is now of the wrong kind.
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
  // The sale takes everything on hand, so its cost is the whole stock value, 1000 + 1600.
  EXPECT_EQ(line_cost(b, inv.id), 2600);
  // Nothing on hand now; a return with its source comes back at the cost
  // it left with, for its share of the quantity.
  PostedDoc with_source = b.post(sale_return(inv.id, {B::line(b.item, 500, 2000)}, b.customer));
  // 2600 × 500 / 2000 = 650, taken from the invoice's line since there is no stock to average.
  EXPECT_EQ(line_cost(b, with_source.id), 650);
  // Without a source, at the current average while stock is held.
  PostedDoc current = b.post(sale_return(std::nullopt, {B::line(b.item, 1000, 2000)}, b.customer));
  // The previous return left 500 on hand worth 650, so 1000 more come in at 650 × 1000 / 500 =
  // 1300. The quantity may exceed what is held.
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
  // The fallback is reached only with nothing on hand, so the test stops here if the sale and the
  // count did not empty the stock.
  ASSERT_EQ(b.stock(b.item), std::make_pair(std::int64_t{0}, std::int64_t{0}));
  // The lookup goes through the item's lines from the newest. It passes over the count for its
  // quantity of -1000 and finds the sale, 1000 at a cost of 1000, so two units come back at 2000.
  PostedDoc r = b.post(sale_return(std::nullopt, {B::line(b.item, 2000, 1500)}, b.customer));
  EXPECT_EQ(line_cost(b, r.id), 2000);  // the sale's unit cost of 10.00
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{2000}, std::int64_t{2000}));

  // An item never bought comes back at no cost.
  PostedDoc never = b.post(sale_return(std::nullopt, {B::line(b.item2, 1000, 1500)}, b.customer));
  // With no stock and no earlier line there is no unit cost either, so the quantity enters stock
  // with a value of 0.
  EXPECT_EQ(line_cost(b, never.id), 0);
  EXPECT_EQ(b.stock(b.item2), std::make_pair(std::int64_t{1000}, std::int64_t{0}));
}

namespace {

// One line of an invoice in the tables below: which of the books' three
// stock items, quantity, price, line discount.
struct InvoiceLine {
  // An index from 0 into ReturnBooks::items; two lines with the same index carry the same item.
  int item;
  std::int64_t qty_milli, price, discount_bp = 0;
};
// What one return takes back: invoice line (from 0) and quantity.
using Take = std::vector<std::pair<std::size_t, std::int64_t>>;

// Books with three stocked items and the means to build returns as the form would. The expected
// discounts come from the posted documents, read back through totals, so a return must be built
// after those it follows have been posted.
struct ReturnBooks : B {
  // The base is constructed before this member, so item, item2 and new_item are ready for use
  // here.
  std::int64_t items[3] = {item, item2, new_item("سكر", false)};
  ReturnBooks() {
    // Bought at two prices, so that no item's average cost is a whole hundredth.
    for (auto it : items) {
      // Each item ends with 21000 on hand worth 1000 + 20020 = 21020, about 1000.95 a unit, so
      // costs have to round.
      buy(it, 1000, 1000, "2025-01-02");
      buy(it, 20000, 1001, "2025-01-03");
    }
  }

  // Compared as a whole, so that a return differing in one column fails; the stream operator makes
  // such a failure readable.
  struct Totals {
    std::int64_t subtotal = 0, vat = 0, total = 0, discount = 0;
    bool operator==(const Totals&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Totals& t) {
      return o << "subtotal " << t.subtotal << ", vat " << t.vat << ", total " << t.total << ", discount " << t.discount;
    }
  };
  // The condition binds one id as ?1 and may select one document or all returns of an invoice. No
  // match gives zeros. Voided returns are not left out, so the figures suit only invoices whose
  // returns all stand.
  Totals totals(const char* where, std::int64_t id) {
    auto st = c.prepare(std::string("SELECT coalesce(sum(subtotal), 0), coalesce(sum(vat), 0), coalesce(sum(total), 0), "
                                    "coalesce(sum(discount), 0) FROM docs WHERE ") +
                        where);
    st->bind_all(id);
    EXPECT_TRUE(*st->step());
    return {*st->i64(0), *st->i64(1), *st->i64(2), *st->i64(3)};
  }

  // Kept in the order of items, so two snapshots can be compared index by index.
  std::vector<std::pair<std::int64_t, std::int64_t>> stocks() {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (auto it : items) out.push_back(stock(it));
    return out;
  }

  // A return of part of the invoice as the return form makes it: the
  // invoice's lines at their prices, the invoice's discount in proportion.
  TradeDoc partial(K kind, std::int64_t party, std::int64_t source, const std::vector<InvoiceLine>& lines,
                   const Take& take) {
    const Totals inv = totals("id = ?1", source);
    TradeDoc d = B::doc(kind, P::Credit, party, {}, "2025-01-20");
    d.ref_doc_id = source;
    i128 sum = 0;
    for (auto [at, qty] : take) {
      const InvoiceLine& l = lines[at];
      d.lines.push_back(B::line(items[l.item], qty, l.price, l.discount_bp));
      sum += line_amount(qty, l.price, l.discount_bp);
    }
    // The stored subtotal is already less the discount, so adding it back gives the sum of the
    // line amounts. Taking 10000 out of 30000 under a discount of 10000 then carries 10000 × 10000
    // / 30000, rounded to 3333.
    const i128 before = inv.subtotal + inv.discount;
    d.discount = static_cast<Money>(div_round128(inv.discount * sum, before));
    return d;
  }

  // The return of everything still returnable, as the form fills it: the
  // invoice's discount less what the earlier returns carried.
  TradeDoc rest(K kind, std::int64_t party, std::int64_t source) {
    // Dated after the partial returns, which carry the 20th.
    TradeDoc d = B::doc(kind, P::Credit, party, {}, "2025-01-25");
    d.ref_doc_id = source;
    // The lines are taken as listed, because return_rest_match compares them by position.
    for (const auto& l : ok(returnable_lines_list(c, source)))
      d.lines.push_back(B::line(l.item_id, l.qty_milli, l.price, l.discount_bp));
    // With no earlier return the second sum is 0 and the whole discount is carried. After two
    // returns of 3333 out of 10000, 3334 is left.
    d.discount = totals("id = ?1", source).discount - totals("ref_doc_id = ?1", source).discount;
    return d;
  }
};

}  // namespace

// Each return carrying the invoice's discount in proportion and its own VAT
// rounds on its own; priced afresh, the last one would take a hundredth more
// or less than is left, and be refused or leave the invoice short.
TEST(TradeReturns, TheRestOfAnInvoiceMakesItsReturnsAddUpToIt) {
  const std::vector<InvoiceLine> three_hundreds = {{0, 1000, 10000}, {1, 1000, 10000}, {2, 1000, 10000}};
  // Six separate returns of one unit from the first line; on a line of 7000 the seventh unit is
  // left for the final return.
  const std::vector<Take> six_units(6, Take{{0, 1000}});
  // The returns in before_rest are posted in their order, each with its discount in proportion,
  // and the rest is then built from the books. An empty list makes the first return the last one
  // too.
  struct Case {
    const char* name;
    K kind;
    std::vector<InvoiceLine> lines;
    Money discount;
    std::vector<Take> before_rest;
  } cases[] = {
      {"three lines sharing a discount of 100.00", K::Sale, three_hundreds, 10000, {{{1, 1000}}, {{0, 1000}}}},
      {"three lines sharing a discount of 100.00, bought", K::Purchase, three_hundreds, 10000,
       {{{1, 1000}}, {{0, 1000}}}},
      {"a discount of 0.01 on two equal lines", K::Sale, {{0, 1000, 10000}, {1, 1000, 10000}}, 1, {{{1, 1000}}}},
      {"a discount of 0.01, a unit at a time", K::Sale, {{0, 2000, 3333}, {1, 3000, 1667}, {2, 1000, 5}}, 1,
       {{{0, 1000}}, {{1, 1000}, {2, 1000}}, {{1, 1000}}}},
      {"a discount of 0.01, bought", K::Purchase, {{0, 2000, 3333}, {1, 3000, 1667}, {2, 1000, 5}}, 1,
       {{{1, 2000}}, {{0, 1000}}}},
      {"the whole invoice in one return", K::Sale, {{0, 3000, 1025}, {1, 2000, 999, 1250}}, 777, {}},
      {"seven returns of a unit each", K::Sale, {{0, 7000, 1025}}, 0, six_units},
      {"seven returns of a unit each, with a discount", K::Sale, {{0, 7000, 1025}, {1, 1000, 333}}, 1001,
       six_units},
      {"seven returns of a unit each, bought", K::Purchase, {{0, 7000, 1025}}, 0, six_units},
      {"one item on two lines, used up in order", K::Sale, {{0, 3000, 1000}, {0, 2000, 1200}, {1, 1000, 777}}, 555,
       {{{0, 3000}, {1, 1000}}}},
      {"fractions and line discounts", K::Sale, {{0, 2500, 333, 1250}, {1, 1750, 1999, 333}, {2, 3000, 4999}}, 111,
       {{{0, 500}, {1, 750}}, {{2, 1000}}, {{0, 1000}, {2, 1000}}}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    // New books for each case, so stock and returns do not carry over from one to the next.
    ReturnBooks b;
    const bool sale = cs.kind == K::Sale;
    const K ret_kind = sale ? K::SaleReturn : K::PurchaseReturn;
    const std::int64_t party = sale ? b.customer : b.supplier;
    // Taken after the opening purchases and before the invoice, as the state that a full return
    // must restore.
    const auto stock_before = b.stocks();

    TradeDoc inv_doc = B::doc(cs.kind, P::Credit, party, {}, "2025-01-10");
    for (const auto& l : cs.lines) inv_doc.lines.push_back(B::line(b.items[l.item], l.qty_milli, l.price, l.discount_bp));
    inv_doc.discount = cs.discount;
    const PostedDoc inv = b.post(inv_doc);
    for (const auto& take : cs.before_rest) b.post(b.partial(ret_kind, party, inv.id, cs.lines, take));

    // Built only now, since both its lines and its discount depend on the partial returns just
    // posted.
    const TradeDoc rest = b.rest(ret_kind, party, inv.id);
    auto last = trade_doc_post(b.c, rest);
    // A refusal is recorded and the loop goes on, so one failing case does not hide the others.
    if (!last) {
      ADD_FAILURE() << err(last.error());
      continue;
    }
    // Subtotal, VAT, total and discount must each add up, since an error in one could be offset by
    // another in the total.
    EXPECT_EQ(b.totals("ref_doc_id = ?1", inv.id), b.totals("id = ?1", inv.id));
    EXPECT_EQ(ok(invoice_status(b.c, inv.id)).status, "paid");
    EXPECT_TRUE(ok(returnable_lines_list(b.c, inv.id)).empty());
    // Sold or bought and all returned, what the last return carried holds its
    // stock and value to the hundredth again.
    const auto stock_after = b.stocks();
    for (std::size_t i = 0; i < 3; ++i) {
      // An item that came back entirely in earlier returns is not compared: those were costed and
      // rounded one by one, and no final line evened them out.
      const bool carried = std::any_of(rest.lines.begin(), rest.lines.end(),
                                       [&](const TradeLine& l) { return l.item_id == b.items[i]; });
      if (carried) {
        EXPECT_EQ(stock_after[i], stock_before[i]) << "item " << i;
      }
    }
    // Sums that agree could still hide a negative line made up for by another, so the signs are
    // checked line by line.
    EXPECT_EQ(b.count("SELECT count(*) FROM doc_lines WHERE amount < 0 OR vat < 0 OR cost < 0 OR doc_discount < 0"), 0);
  }
}

// Only the return of everything left, at the invoice's prices, with the
// invoice's discount less what was carried, takes the rest; any other is
// priced afresh, and the returns still never pass the invoice.
TEST(TradeReturns, WhatIsNotTheRestIsPricedLikeAnyReturn) {
  ReturnBooks b;
  const std::vector<InvoiceLine> lines = {{0, 1000, 10000}, {1, 1000, 10000}, {2, 1000, 10000}};
  TradeDoc inv_doc = B::doc(K::Sale, P::Credit, b.customer, {}, "2025-01-10");
  for (const auto& l : lines) inv_doc.lines.push_back(B::line(b.items[l.item], l.qty_milli, l.price));
  inv_doc.discount = 10000;
  const PostedDoc inv = b.post(inv_doc);
  b.post(b.partial(K::SaleReturn, b.customer, inv.id, lines, {{1, 1000}}));
  b.post(b.partial(K::SaleReturn, b.customer, inv.id, lines, {{0, 1000}}));
  const TradeDoc rest = b.rest(K::SaleReturn, b.customer, inv.id);
  // 10000 less two shares of 3333. The cases below start from this return, so they mean something
  // only if it is the true rest.
  ASSERT_EQ(rest.discount, 3334);

  // The invoice totals 22799 and the two returns took 7600 each, leaving 7599. Priced afresh, both
  // changes give 6667 and a VAT of 933, which is 7600 and one hundredth too much.
  struct Case {
    const char* name;
    std::function<void(TradeDoc&)> change;
  } cases[] = {
      {"the discount carried in proportion", [](TradeDoc& d) { d.discount = 3333; }},
      {"a hundredth more on the price", [](TradeDoc& d) { d.lines[0].price += 1; }},
  };
  for (const auto& cs : cases) {
    TradeDoc d = rest;
    cs.change(d);
    Footprint before = b.footprint();
    auto r = trade_doc_post(b.c, d);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), "إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية") << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
  // Less than all that is left is a partial return, priced afresh: 66.67 and
  // its VAT of 9.33.
  TradeDoc half = rest;
  // Half the quantity is 5000, less a discount of 1667. The quantity no longer matches what is
  // left, so the line is priced on its own.
  half.lines[0].qty_milli = 500;
  half.discount = 1667;
  const PostedDoc part = b.post(half);
  EXPECT_EQ(b.totals("id = ?1", part.id).total, 3333 + 467);
}

// Checks returnable_lines_list directly: it gives a rest only if the earlier return kept the
// invoice's price and proportional discount and each invoice line has an item. What may still be
// returned is listed in either case.
TEST(TradeReturns, NoRestIsWorkedOutPastWhatTheReturnsTookAsInvoiced) {
  struct Case {
    const char* name;
    bool free_line;
    std::int64_t earlier_price;
    Money earlier_discount;  // -1: the invoice's in proportion
  } cases[] = {
      {"earlier returns as invoiced", false, 10000, -1},
      {"a line without an item on the invoice", true, 10000, -1},
      {"an earlier return at another price", false, 9000, -1},
      {"an earlier return with a discount of its own", false, 10000, 5000},
  };
  for (const auto& cs : cases) {
    ReturnBooks b;
    TradeDoc inv = B::doc(K::Sale, P::Credit, b.customer,
                          {B::line(b.item, 2000, 10000), B::line(b.item2, 1000, 5000)}, "2025-01-10");
    if (cs.free_line) inv.lines.push_back(B::free_line("نقل", std::nullopt, 1000, 2000));
    inv.discount = 1000;
    const PostedDoc posted = b.post(inv);
    // The take touches only the first line, so that line alone is passed. On the invoice without
    // the free line the discount is 1000 × 10000 / 25000 = 400.
    TradeDoc r = b.partial(K::SaleReturn, b.customer, posted.id, {{0, 2000, 10000}}, {{0, 1000}});
    // Changed after the discount was worked out, so the case with another price keeps the discount
    // of the invoiced one.
    r.lines[0].price = cs.earlier_price;
    if (cs.earlier_discount >= 0) r.discount = cs.earlier_discount;
    b.post(r);
    const auto left = ok(returnable_lines_list(b.c, posted.id));
    ASSERT_FALSE(left.empty()) << cs.name;
    const bool worked_out = cs.earlier_price == 10000 && cs.earlier_discount < 0 && !cs.free_line;
    // The rest is on all lines or on none, which return_rest_match relies on when it tests only
    // the first.
    for (const auto& l : left) EXPECT_EQ(l.rest.has_value(), worked_out) << cs.name;
  }
}
