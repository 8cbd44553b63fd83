/*
 * Posts sales, purchases and their returns through trade_doc_post and compares the rows left in
 * docs, doc_lines, stock_moves and the journal with figures worked out by hand. PostingBooks
 * supplies the connection, one stock item, one service, a customer and a supplier, and its buy
 * helper puts stock on hand before a sale. Refusal tests take a footprint of the books before the
 * call and expect the same footprint after it, so a rejected document must write nothing.
 * Quantities are in thousandths of a unit, money in hundredths, and the expected VAT is 14 percent
 * unless a test changes the setting.
 */
#include "ledger/posting/trade.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/core/settings.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/posting_books_test.h"

namespace {

using K = TradeKind;
using P = Payment;
using B = PostingBooks;

// The defaulted comparison lets a whole vector of lines be checked in one EXPECT_EQ. The member
// order must match the column order in line_rows, because both the rows and the expected values
// use positional initialisation.
struct Figures {
  std::int64_t amount, doc_discount, vat, cost;
  bool operator==(const Figures&) const = default;
};

// Rows come back in id order, the order in which the lines were inserted, so expected vectors
// follow the document's own line order.
std::vector<Figures> line_rows(B& b, std::int64_t doc_id) {
  std::vector<Figures> out;
  auto st = b.c.prepare("SELECT amount, doc_discount, vat, cost FROM doc_lines WHERE doc_id = ?1 ORDER BY id");
  st->bind_all(doc_id);
  while (*st->step()) out.push_back({*st->i64(0), *st->i64(1), *st->i64(2), *st->i64(3)});
  return out;
}

// Returns subtotal, vat, total and discount in that order. The subtotal is already net of the
// document discount: lines of 4000 with a discount of 1000 give 3000.
std::vector<std::int64_t> totals(B& b, std::int64_t doc_id) {
  auto st = b.c.prepare("SELECT subtotal, vat, total, discount FROM docs WHERE id = ?1");
  st->bind_all(doc_id);
  EXPECT_TRUE(*st->step());
  return {*st->i64(0), *st->i64(1), *st->i64(2), *st->i64(3)};
}

}  // namespace

TEST(TradePost, MovingAverageOverSuccessiveSales) {
  B b;
  // Three units worth 10.00 in all: 2 at 3.33 and 1 at 3.34.
  b.post(B::doc(K::Purchase, P::Credit, b.supplier, {B::line(b.item, 2000, 333), B::line(b.item, 1000, 334)}));
  // Stock is a pair of quantity and value: 2 x 333 + 1 x 334 = 1000 for 3000 thousandths. The
  // value excludes VAT, which a purchase posts to its own account.
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{3000}, std::int64_t{1000}));
  // Cost is the rounded average of what is left at each sale: 1000/3 gives 333, leaving 667; 667/2
  // = 333.5 rounds up to 334, leaving 333; the last unit takes all 333. Recomputing from the
  // remainder is what brings the value to exactly zero with the quantity.
  struct Step {
    std::int64_t cost, on_hand, value;
  } steps[] = {{333, 2000, 667}, {334, 1000, 333}, {333, 0, 0}};
  for (const auto& s : steps) {
    PostedDoc d = b.post(B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 500)}));
    EXPECT_EQ(line_rows(b, d.id), (std::vector<Figures>{{500, 0, 70, s.cost}}));
    EXPECT_EQ(b.stock(b.item), std::make_pair(s.on_hand, s.value));
    // Each row holds account code, party, debit and credit. The 500 sale plus 70 VAT is taken in
    // cash as 570, and the cost pair balances separately, so the rows add up to equal debits and
    // credits whatever the cost is.
    EXPECT_EQ(b.entry(d.id), (std::vector<EntryRow>{{"1101", std::nullopt, 570, 0},
                                                    {"4101", std::nullopt, 0, 500},
                                                    {"2102", std::nullopt, 0, 70},
                                                    {"5101", std::nullopt, s.cost, 0},
                                                    {"1301", std::nullopt, 0, s.cost}}));
  }
  // Moves are signed, so purchases and sales cancel once everything is sold. This checks the move
  // history, while b.stock checks the item's running balance.
  EXPECT_EQ(b.count("SELECT sum(qty_milli) FROM stock_moves"), 0);
  EXPECT_EQ(b.count("SELECT sum(value) FROM stock_moves"), 0);
}

// The document discount is shared out in proportion to line amounts and VAT is then taken on each
// reduced line. With 100 over three lines of 1000, each share is 33.33, so the spare 1 goes to the
// first line. The VAT total is the sum of the rounded lines, 3 x 135 = 405, and not 14 percent of
// 2900, which would be 406.
TEST(TradePost, DocumentDiscountSpreadOverLinesWithLineVat) {
  struct Case {
    const char* name;
    std::vector<TradeLine> lines;
    std::int64_t discount;
    std::vector<Figures> want_lines;
    std::vector<std::int64_t> want_totals;  // subtotal, vat, total, discount
  } cases[] = {
      {"shares 750 and 250",
       {B::free_line("أ", std::nullopt, 1000, 3000), B::free_line("ب", std::nullopt, 1000, 1000)},
       1000,
       {{2250, 750, 315, 0}, {750, 250, 105, 0}},
       {3000, 420, 3420, 1000}},
      {"no discount",
       {B::free_line("أ", std::nullopt, 1000, 3000), B::free_line("ب", std::nullopt, 1000, 1000)},
       0,
       {{3000, 0, 420, 0}, {1000, 0, 140, 0}},
       {4000, 560, 4560, 0}},
      {"largest remainder, lowest line first on a tie",
       {B::free_line("أ", std::nullopt, 1000, 1000), B::free_line("ب", std::nullopt, 1000, 1000),
        B::free_line("ج", std::nullopt, 1000, 1000)},
       100,
       {{966, 34, 135, 0}, {967, 33, 135, 0}, {967, 33, 135, 0}},
       {2900, 405, 3305, 100}},
      {"line discount rounds the gross then the discount",
       {[] {
         // The order of rounding shows here: 1.5 x 999 = 1498.5 becomes 1499, 10 percent of that
         // is 149.9 and becomes 150, leaving 1349. VAT of 188.86 then becomes 189. Rounding only
         // once at the end would give 1348.65, also 1349, so the stored amount alone does not tell
         // the two apart.
         TradeLine l = B::free_line("أ", std::nullopt, 1500, 999);
         l.discount_bp = 1000;
         return l;
       }()},
       0,
       {{1349, 0, 189, 0}},
       {1349, 189, 1538, 0}},
  };
  for (const auto& cs : cases) {
    // New books for each case keep document numbers and balances from carrying over between cases.
    B b;
    TradeDoc d = B::doc(K::Sale, P::Credit, b.customer, cs.lines);
    d.discount = cs.discount;
    PostedDoc posted = b.post(d);
    EXPECT_EQ(line_rows(b, posted.id), cs.want_lines) << cs.name;
    EXPECT_EQ(totals(b, posted.id), cs.want_totals) << cs.name;
  }
}

// Zero and the full line total are both allowed as a discount; anything outside that range is
// refused before a row is written.
TEST(TradePost, DiscountUpToTheLinesOnly) {
  B b;
  b.buy(b.item, 10000, 1000);
  auto sale = [&](std::int64_t discount) {
    // The lines come to 2 x 1500 + 1 x 1000 = 4000, so 4001 is the first value too large. The
    // refusal prints that limit as 40, in whole currency units with no trailing zeros.
    TradeDoc d = B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 2000, 1500), B::line(b.item, 1000, 1000)});
    d.discount = discount;
    return d;
  };
  for (std::int64_t bad : {4001, -1}) {
    Footprint before = b.footprint();
    auto r = trade_doc_post(b.c, sale(bad));
    ASSERT_FALSE(r);
    EXPECT_EQ(err(r.error()), "خصم الفاتورة لازم يكون بين صفر وإجمالي السطور (40)");
    EXPECT_EQ(b.footprint(), before);
  }
  // A limit of 123450 must print as 1234.5, which checks that one decimal is kept and the final
  // zero dropped.
  TradeDoc odd = B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 123450)});
  odd.discount = 123451;
  auto r = trade_doc_post(b.c, odd);
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "خصم الفاتورة لازم يكون بين صفر وإجمالي السطور (1234.5)");

  // Discounted to nothing, a sale of stock still posts its cost.
  PostedDoc d = b.post(sale(4000));
  // With the discount equal to the lines, receivable, revenue and VAT are all zero and leave no
  // journal rows. Three units at an average of 1000 still leave stock, so the 3000 cost pair is
  // the whole entry.
  EXPECT_EQ(totals(b, d.id), (std::vector<std::int64_t>{0, 0, 0, 4000}));
  EXPECT_EQ(b.entry(d.id), (std::vector<EntryRow>{{"5101", std::nullopt, 3000, 0}, {"1301", std::nullopt, 0, 3000}}));

  // A purchase discounted to nothing has no entry to post.
  TradeDoc p = B::doc(K::Purchase, P::Credit, b.supplier, {B::line(b.item, 1000, 1000)});
  // The stock line would be worth 0, as would VAT and the amount owed, so no journal row is left.
  // The refusal therefore comes from the entry's own rule of at least two lines with amounts, and
  // the stock must be unchanged as well.
  p.discount = 1000;
  Footprint before = b.footprint();
  auto pr = trade_doc_post(b.c, p);
  ASSERT_FALSE(pr);
  EXPECT_EQ(err(pr.error()), "القيد لازم يكون فيه سطرين على الأقل بمبالغ");
  EXPECT_EQ(b.footprint(), before);
}

TEST(TradePost, PartyPaymentAndHeaderRefusalsWriteNothing) {
  B b;
  b.buy(b.item, 10000, 1000);
  // The lock is inclusive: a document dated 2024-12-31 itself is refused. It is set after the
  // stock purchase and stays in force for every case below.
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2024-12-31"));
  const auto sale_line = B::line(b.item, 1000, 1500);
  const auto buy_line = B::line(b.item, 1000, 1000);
  struct Case {
    const char* name;
    // Each document is built inside the loop by a callable, so its lambda can read ids from b and
    // change single header fields. Every case has one fault, otherwise another check could answer
    // first with a different message.
    std::function<TradeDoc()> doc;
    std::string want;
  } cases[] = {
      {"credit sale without a party", [&] { return B::doc(K::Sale, P::Credit, std::nullopt, {sale_line}); },
       "البيع أو الشراء الآجل لازم يكون على عميل أو مورد"},
      {"credit purchase without a party", [&] { return B::doc(K::Purchase, P::Credit, std::nullopt, {buy_line}); },
       "البيع أو الشراء الآجل لازم يكون على عميل أو مورد"},
      {"cash purchase without a supplier", [&] { return B::doc(K::Purchase, P::Cash, std::nullopt, {buy_line}); },
       "فاتورة الشراء لازم يكون عليها مورد"},
      {"cash purchase return without a supplier",
       [&] { return B::doc(K::PurchaseReturn, P::Cash, std::nullopt, {buy_line}); },
       "فاتورة الشراء لازم يكون عليها مورد"},
      {"sale to a supplier", [&] { return B::doc(K::Sale, P::Cash, b.supplier, {sale_line}); },
       "الطرف المختار مش عميل"},
      {"purchase from a customer", [&] { return B::doc(K::Purchase, P::Credit, b.customer, {buy_line}); },
       "الطرف المختار مش مورد"},
      {"unknown party", [&] { return B::doc(K::Sale, P::Credit, 9999, {sale_line}); }, "العميل/المورد مش موجود"},
      {"cash account that holds no cash",
       [&] {
         TradeDoc d = B::doc(K::Sale, P::Cash, std::nullopt, {sale_line});
         // Account 1201 exists but is the customers' account, which separates the wrong type of
         // account from an unknown one, tested next with id 9999.
         d.cash_account_id = b.acct("1201");
         return d;
       },
       "حساب القبض/الدفع لازم يكون خزينة أو بنك"},
      {"unknown cash account",
       [&] {
         TradeDoc d = B::doc(K::Sale, P::Cash, std::nullopt, {sale_line});
         d.cash_account_id = 9999;
         return d;
       },
       "الحساب مش موجود"},
      {"invoice naming a source",
       [&] {
         TradeDoc d = B::doc(K::Sale, P::Cash, std::nullopt, {sale_line});
         // Only returns may refer to an original invoice, so a reference on a plain sale is
         // refused rather than ignored.
         d.ref_doc_id = 1;
         return d;
       },
       "الفاتورة الأصلية بتتحدد في المرتجعات بس"},
      {"no lines", [&] { return B::doc(K::Sale, P::Cash, std::nullopt, {}); },
       "المستند لازم يكون فيه سطر واحد على الأقل"},
      {"bad date", [&] { return B::doc(K::Sale, P::Cash, std::nullopt, {sale_line}, "2025-02-30"); },
       "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"locked period", [&] { return B::doc(K::Sale, P::Cash, std::nullopt, {sale_line}, "2024-12-31"); },
       "الفترة مقفولة لحد 2024-12-31. التصحيح يكون بحركة بتاريخ بعده."},
  };
  for (const auto& cs : cases) {
    // The footprint is taken again for each case, so a write left by one refusal is reported under
    // that case's name.
    Footprint before = b.footprint();
    auto r = trade_doc_post(b.c, cs.doc());
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
}

// When no cash account is named, a cash sale falls back to 1101 and stores that choice in the
// document row. A credit sale stores NULL, since no money moves.
TEST(TradePost, CashDocumentSettlesOnItsCashAccount) {
  B b;
  b.buy(b.item, 10000, 1000);
  PostedDoc d = b.post(B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 1000, 1000)}));
  EXPECT_EQ(b.count(("SELECT cash_account_id FROM docs WHERE id = " + std::to_string(d.id)).c_str()), b.acct("1101"));
  TradeDoc bank = B::doc(K::Sale, P::Cash, b.customer, {B::line(b.item, 1000, 1000)});
  bank.cash_account_id = b.acct("1102");
  PostedDoc d2 = b.post(bank);
  // The settlement line comes first in a sale's entry, so index 0 is the one that shows which cash
  // account was used.
  EXPECT_EQ(std::get<0>(b.entry(d2.id)[0]), "1102");
  EXPECT_EQ(std::get<1>(b.entry(d2.id)[0]), std::nullopt);  // no party on a cash line
  PostedDoc credit = b.post(B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 1000, 1000)}));
  EXPECT_TRUE(b.count(("SELECT cash_account_id IS NULL FROM docs WHERE id = " + std::to_string(credit.id)).c_str()));
  // Numbers run per document kind and are shared by cash and credit sales. The purchase made by
  // b.buy does not use one up, so the three sales are 1, 2 and 3.
  EXPECT_EQ(d2.number, 2);
  EXPECT_EQ(credit.number, 3);
}

// Every refusal of a line, met at the document's last line, leaves no
// document, line, stock move, entry, audit row or used number behind.
TEST(TradePost, LineRefusalsAtTheLastLineLeaveNothing) {
  B b;
  // The 2.5 units on hand are what the refusal for 5 units quotes, so changing this quantity
  // changes an expected message.
  b.buy(b.item, 2500, 1000);
  const std::int64_t vat_in = b.acct("1401"), customers = b.acct("1201"), cash = b.acct("1101");
  const std::int64_t transport = b.acct("5206");
  auto with_account = [](TradeLine l, std::int64_t account) {
    l.account_id = account;
    return l;
  };
  const TradeLine first_sale = B::line(b.service, 1000, 100);
  const TradeLine first_buy = B::free_line("نقل", transport, 1000, 100);
  struct Case {
    const char* name;
    K kind;
    TradeLine last;
    std::string want;
  } cases[] = {
      {"zero quantity", K::Sale, B::line(b.item, 0, 100),
       "السطر 2: الكمية لازم أكبر من صفر، والسعر مش سالب، والخصم بين 0 و100%"},
      {"negative price", K::Sale, B::line(b.item, 1000, -1),
       "السطر 2: الكمية لازم أكبر من صفر، والسعر مش سالب، والخصم بين 0 و100%"},
      {"discount above 100 %", K::Sale, B::line(b.item, 1000, 100, 10001),
       "السطر 2: الكمية لازم أكبر من صفر، والسعر مش سالب، والخصم بين 0 و100%"},
      {"negative discount", K::Sale, B::line(b.item, 1000, 100, -1),
       "السطر 2: الكمية لازم أكبر من صفر، والسعر مش سالب، والخصم بين 0 و100%"},
      {"price beyond the bounds", K::Sale, B::line(b.item, 1000, 1'000'000'000'000'001),
       "السطر 2: الرقم ده أكبر من المسموح بيه"},
      {"amount beyond the bounds", K::Purchase, B::line(b.item, 1'000'000'000'000, 1'000'000'000),
       "السطر 2: الرقم ده أكبر من المسموح بيه"},
      {"unknown item", K::Sale, B::line(9999, 1000, 100), "الصنف مش موجود"},
      {"more than on hand", K::Sale, B::line(b.item, 5000, 100),
       "الكمية المطلوبة من \"صابون\" (5) أكبر من الرصيد (2.5)"},
      {"purchased service without an account", K::Purchase, B::line(b.service, 1000, 100),
       "السطر 2: \"تركيب\" خدمة، فلازم تحدد لها حساب مصروف في الشراء"},
      {"purchased service on a cash account", K::Purchase, with_account(B::line(b.service, 1000, 100), cash),
       "السطر 2: الحساب ده مينفعش يتحدد لبند حر (المخزون والعملاء والموردين والضريبة والنقدية ليهم حركاتهم)"},
      {"sold service with an account", K::Sale, with_account(B::line(b.service, 1000, 100), transport),
       "السطر 2: الخدمة في البيع بتروح لحساب المبيعات"},
      {"stock item with an account", K::Purchase, with_account(B::line(b.item, 1000, 100), transport),
       "السطر 2: سطر الصنف مايتحددش له حساب"},
      {"free line without a description", K::Sale, B::free_line(" \t ", std::nullopt, 1000, 100),
       "السطر 2: اكتب وصف للبند اللي من غير صنف"},
      {"sold free line with an account", K::Sale, B::free_line("x", transport, 1000, 100),
       "السطر 2: البند الحر في البيع بيروح لحساب المبيعات"},
      {"bought free line without an account", K::Purchase, B::free_line("x", std::nullopt, 1000, 100),
       "السطر 2: البند اللي من غير صنف في الشراء لازم يتحدد له حساب"},
      {"bought free line on input VAT", K::Purchase, B::free_line("x", vat_in, 1000, 100),
       "السطر 2: الحساب ده مينفعش يتحدد لبند حر (المخزون والعملاء والموردين والضريبة والنقدية ليهم حركاتهم)"},
      {"bought free line on the customers", K::Purchase, B::free_line("x", customers, 1000, 100),
       "السطر 2: الحساب ده مينفعش يتحدد لبند حر (المخزون والعملاء والموردين والضريبة والنقدية ليهم حركاتهم)"},
      {"bought free line on an unknown account", K::Purchase, B::free_line("x", 9999, 1000, 100), "الحساب مش موجود"},
      {"purchase return beyond stock", K::PurchaseReturn, B::line(b.item, 3000, 100),
       "الكمية المرتجعة من \"صابون\" أكبر من الرصيد"},
      {"returned service on a sale return with an account", K::SaleReturn,
       with_account(B::line(b.service, 1000, 100), transport), "السطر 2: الخدمة في البيع بتروح لحساب المبيعات"},
  };
  for (const auto& cs : cases) {
    const bool sale_kind = cs.kind == K::Sale || cs.kind == K::SaleReturn;
    TradeDoc d =
        B::doc(cs.kind, P::Credit, sale_kind ? b.customer : b.supplier, {sale_kind ? first_sale : first_buy, cs.last});
    Footprint before = b.footprint();
    auto r = trade_doc_post(b.c, d);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
  // The numbers left unused go to the next documents.
  EXPECT_EQ(b.post(B::doc(K::Sale, P::Credit, b.customer, {first_sale})).number, 1);
  // The purchase gets 2 because b.buy took 1, while sales start at 1. None of the refused
  // documents above used up a number.
  EXPECT_EQ(b.post(B::doc(K::Purchase, P::Credit, b.supplier, {first_buy})).number, 2);
}

// trade_doc_post_in_tx leaves the transaction to its caller. After a failure the caller has to
// roll back, and after success nothing is final until the caller commits.
TEST(TradePost, BodyInsideASavepointIsUndoneWithIt) {
  B b;
  b.buy(b.item, 1000, 1000);
  Footprint before = b.footprint();
  {
    auto sp = Savepoint::begin(b.c, "import_doc");
    ASSERT_TRUE(sp);
    // Each line fits the 1000 on hand, but 500 + 600 = 1100 does not, so the second line fails
    // only because the first is counted against the same stock.
    auto r = trade_doc_post_in_tx(
        b.c, B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 500, 100), B::line(b.item, 600, 100)}));
    ASSERT_FALSE(r);
    sp->rollback();
  }
  EXPECT_EQ(b.footprint(), before);
  // The savepoint's block has ended by now, so this transaction starts from the unchanged 1000 on
  // hand. Selling 500 at the average of 1000 per unit removes half of the value too.
  auto tx = Tx::begin(b.c);
  ASSERT_TRUE(tx);
  auto r = trade_doc_post_in_tx(b.c, B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.item, 500, 100)}));
  ASSERT_TRUE(r) << err(r.error());
  ASSERT_TRUE(tx->commit());
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{500}, std::int64_t{500}));
}

TEST(TradePost, JournalLinesOfEachKind) {
  struct Case {
    const char* name;
    // Books hold 10 units of the item worth 100.00 (10.00 each) when the
    // document is built.
    std::function<TradeDoc(B&)> doc;
    // The expected rows are a function of the books because account party ids are known only once
    // b exists. Row order is part of the check.
    std::function<std::vector<EntryRow>(B&)> want;
    std::pair<std::int64_t, std::int64_t> stock_after;
    std::string memo;
  } cases[] = {
      {"credit sale",
       [](B& b) { return B::doc(K::Sale, P::Credit, b.customer, {B::line(b.item, 2000, 1500)}); },
       [](B& b) {
         // Revenue is 2 x 1500 = 3000 and VAT 420, so the customer owes 3420. Cost comes from the
         // stock average, 2 x 1000 = 2000, not from the selling price.
         return std::vector<EntryRow>{{"1201", b.customer, 3420, 0},
                                      {"4101", std::nullopt, 0, 3000},
                                      {"2102", std::nullopt, 0, 420},
                                      {"5101", std::nullopt, 2000, 0},
                                      {"1301", std::nullopt, 0, 2000}};
       },
       {8000, 8000},
       "فاتورة بيع رقم 1"},
      {"cash sale return without a source, at the current average",
       [](B& b) { return B::doc(K::SaleReturn, P::Cash, b.customer, {B::line(b.item, 1000, 1500)}); },
       [](B&) {
         // With no source invoice to take a cost from, the returned unit comes back at the current
         // average of 1000, and the average is unchanged. Revenue goes to the returns account 4102
         // instead of reducing 4101.
         return std::vector<EntryRow>{{"4102", std::nullopt, 1500, 0},
                                      {"2102", std::nullopt, 210, 0},
                                      {"1101", std::nullopt, 0, 1710},
                                      {"1301", std::nullopt, 1000, 0},
                                      {"5101", std::nullopt, 0, 1000}};
       },
       {11000, 11000},
       "مرتجع بيع رقم 1"},
      {"purchase of stock, a service and a free line",
       [](B& b) {
         TradeLine svc = B::line(b.service, 1000, 300);
         svc.account_id = b.acct("5206");
         return B::doc(K::Purchase, P::Credit, b.supplier,
                       {B::line(b.item, 1000, 1200), svc, B::free_line("إيجار", b.acct("5202"), 1000, 500)});
       },
       [](B& b) {
         // Only the item line of 1200 reaches inventory; the service and the free line go to their
         // own accounts. VAT is 14 percent of 1200 + 300 + 500 = 2000, that is 280. The memo says
         // number 2 because stocking the books was purchase 1.
         return std::vector<EntryRow>{{"1301", std::nullopt, 1200, 0},
                                      {"5206", std::nullopt, 300, 0},
                                      {"5202", std::nullopt, 500, 0},
                                      {"1401", std::nullopt, 280, 0},
                                      {"2101", b.supplier, 0, 2280}};
       },
       {11000, 11200},
       "فاتورة شراء رقم 2"},
      {"cash purchase return of everything below its value",
       [](B& b) { return B::doc(K::PurchaseReturn, P::Cash, b.supplier, {B::line(b.item, 10000, 900)}); },
       [](B&) {
         // The supplier refunds 10 x 900 = 9000 plus 1260 VAT, but no quantity is left, so
         // inventory must give up its whole 10000. The missing 1000 is charged to cost of sales.
         return std::vector<EntryRow>{{"1101", std::nullopt, 10260, 0},
                                      {"1401", std::nullopt, 0, 1260},
                                      {"1301", std::nullopt, 0, 10000},
                                      {"5101", std::nullopt, 1000, 0}};
       },
       {0, 0},
       "مرتجع شراء رقم 1"},
      {"purchase return of part of the stock above its value",
       [](B& b) { return B::doc(K::PurchaseReturn, P::Credit, b.supplier, {B::line(b.item, 2000, 6000)}); },
       [](B& b) {
         // The return is worth 2 x 6000 = 12000, more than the 10000 in stock. Inventory stops at
         // zero value instead of going negative and the other 2000 is credited to cost of sales,
         // leaving 8 units worth nothing.
         return std::vector<EntryRow>{{"2101", b.supplier, 13680, 0},
                                      {"1401", std::nullopt, 0, 1680},
                                      {"1301", std::nullopt, 0, 10000},
                                      {"5101", std::nullopt, 0, 2000}};
       },
       {8000, 0},
       "مرتجع شراء رقم 1"},
      {"purchase return of a service credits its account",
       [](B& b) {
         TradeLine svc = B::line(b.service, 1000, 300);
         svc.account_id = b.acct("5206");
         return B::doc(K::PurchaseReturn, P::Credit, b.supplier, {svc});
       },
       [](B& b) {
         // A returned service reverses the expense account named on the line and touches no stock:
         // 300 plus 42 VAT reduces what is owed to the supplier by 342.
         return std::vector<EntryRow>{
             {"2101", b.supplier, 342, 0}, {"1401", std::nullopt, 0, 42}, {"5206", std::nullopt, 0, 300}};
       },
       {10000, 10000},
       "مرتجع شراء رقم 1"},
      {"sale of services only has no cost lines",
       [](B& b) { return B::doc(K::Sale, P::Cash, std::nullopt, {B::line(b.service, 2000, 500)}); },
       [](B&) {
         return std::vector<EntryRow>{
             {"1101", std::nullopt, 1140, 0}, {"4101", std::nullopt, 0, 1000}, {"2102", std::nullopt, 0, 140}};
       },
       {10000, 10000},
       "فاتورة بيع رقم 1"},
  };
  for (const auto& cs : cases) {
    // Each case starts with new books, which is why most memos carry number 1 and the stock
    // figures always start from 10 units.
    B b;
    b.buy(b.item, 10000, 1000);
    PostedDoc d = b.post(cs.doc(b));
    EXPECT_EQ(b.entry(d.id), cs.want(b)) << cs.name;
    EXPECT_EQ(b.stock(b.item), cs.stock_after) << cs.name;
    EXPECT_EQ(b.entry_memo(d.id), cs.memo) << cs.name;
    auto audit = sql_opt_text(b.c, "SELECT detail FROM audit_log WHERE action = 'post' AND doc_id = ?1", d.id);
    ASSERT_TRUE(audit && *audit) << cs.name;
    // The audit detail must equal the kind's stored name, found by using the enum value as an
    // index, so the names array must keep the enum's order. The document is built a second time
    // only to read its kind.
    EXPECT_EQ(**audit, std::string(ChoiceDef<TradeKind>::names[static_cast<int>(cs.doc(b).kind)])) << cs.name;
  }
}

// Descriptions are trimmed before they are stored, and an item line that is empty after trimming
// takes the item's name. A free line has no name to fall back on, so a blank one is refused in the
// line refusal test.
TEST(TradePost, ItemLineDescriptionFallsBackToTheItemName) {
  B b;
  b.buy(b.item, 10000, 1000);
  TradeLine blank = B::line(b.item, 1000, 100);
  blank.description = "   ";
  TradeLine own = B::line(b.item, 1000, 100);
  own.description = "  صابون سائل ";
  PostedDoc d =
      b.post(B::doc(K::Sale, P::Cash, std::nullopt, {blank, own, B::free_line(" نقل ", std::nullopt, 1000, 5)}));
  auto st = b.c.prepare("SELECT description FROM doc_lines WHERE doc_id = ?1 ORDER BY id");
  st->bind_all(d.id);
  std::vector<std::string> got;
  while (*st->step()) got.push_back(*st->text(0));
  EXPECT_EQ(got, (std::vector<std::string>{"صابون", "صابون سائل", "نقل"}));
}

TEST(TradePost, StockBeyondTheBoundsIsRefused) {
  B b;
  // With VAT at 14 percent a purchase of 9 x 10^14 would total 1.026 x 10^15 and could fail on its
  // own size. At zero VAT each purchase passes alone, and only the combined stock value of 1.8 x
  // 10^15 is too large.
  ASSERT_TRUE(settings_set(b.c, "vat_bp", "0"));
  b.buy(b.item, 1000, 900'000'000'000'000);
  Footprint before = b.footprint();
  auto r =
      trade_doc_post(b.c, B::doc(K::Purchase, P::Credit, b.supplier, {B::line(b.item, 1000, 900'000'000'000'000)}));
  ASSERT_FALSE(r);
  // This message has no line number, unlike the bounds refusals raised for a single line's price
  // or amount.
  EXPECT_EQ(err(r.error()), "الرقم ده أكبر من المسموح بيه");
  EXPECT_EQ(b.footprint(), before);
}

TEST(TradePost, MissingAccountKeyEndsThePosting) {
  B b;
  b.buy(b.item, 1000, 1000);
  // The setting is removed after the stock purchase, which does not need it. A sale return does,
  // and the failed lookup must undo the whole document instead of posting a partial entry.
  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.sales_returns'"));
  Footprint before = b.footprint();
  auto r = trade_doc_post(b.c, B::doc(K::SaleReturn, P::Cash, std::nullopt, {B::line(b.item, 1000, 100)}));
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "ربط الحساب مش موجود");
  EXPECT_EQ(b.footprint(), before);
}
