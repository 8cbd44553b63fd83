/*
 * Runs allocations against real postings and checks the caps, the refusals, the invoice status
 * that follows and the list of vouchers still open. AllocBooks makes one-line invoices and
 * vouchers whose amounts can be added up by hand. A typical test posts an invoice and a voucher,
 * joins them through allocate, which supplies the transaction payment_allocate expects, and reads
 * the outcome from the tables or through invoice_status. Money is in hundredths: 50000 prints as
 * 500.00.
 */
#include "ledger/posting/allocation.h"

#include <gtest/gtest.h>

#include "ledger/posting/invoice_status.h"
#include "ledger/posting/posting_books_test.h"
#include "ledger/posting/vouchers.h"

namespace {

using K = TradeKind;
using P = Payment;
using T = VoucherType;

// Books without VAT, so that an invoice's total is its line.
struct AllocBooks : PostingBooks {
  // Has to be set before the first invoice is posted, or its total would include VAT and the caps
  // below would shift.
  AllocBooks() { EXPECT_TRUE(settings_set(c, "vat_bp", "0")); }

  PostedDoc invoice(K kind, P payment, std::optional<std::int64_t> party, std::int64_t total,
                    const std::string& date = "2025-02-01") {
    // One unit of the service at the full price makes the total equal the argument, and no stock
    // has to be bought before a sale.
    TradeLine l = line(service, 1000, total);
    // The service holds no stock, so on the purchase side the line names the account to charge.
    if (kind == K::Purchase || kind == K::PurchaseReturn) l.account_id = acct("5206");
    return post(doc(kind, payment, party, {l}, date));
  }

  PostedDoc voucher(T t, std::int64_t amount, std::optional<std::int64_t> party,
                    const std::string& date = "2025-02-10") {
    Voucher v;
    v.vtype = t;
    v.date = date;
    v.amount = amount;
    v.party_id = party;
    // This type is posted without a party in these tests and names its account instead.
    if (t == T::OtherRevenue) v.account_id = acct("4201");
    auto r = voucher_doc_post(c, v);
    EXPECT_TRUE(r) << error_text(r.error());
    return r ? *r : PostedDoc{};
  }

  // The allocate command's own transaction around the allocation.
  Status allocate(std::int64_t payment, std::int64_t invoice, std::int64_t amount) {
    auto tx = Tx::begin(c);
    if (!tx) return std::unexpected(tx.error());
    auto r = payment_allocate(c, payment, invoice, amount);
    // A refusal returns before the commit, so the transaction is left uncommitted.
    if (!r) return r;
    return tx->commit();
  }
};

}  // namespace

TEST(PaymentAllocate, InPartsUpToTheVoucher) {
  AllocBooks b;
  // Far larger than the voucher, so that the voucher's 500 is the cap being tested.
  PostedDoc inv = b.invoice(K::Sale, P::Credit, b.customer, 100000);
  PostedDoc rec = b.voucher(T::CustomerReceipt, 500, b.customer);
  ASSERT_TRUE(b.allocate(rec.id, inv.id, 300));
  ASSERT_TRUE(b.allocate(rec.id, inv.id, 200));
  // Both parts land in one row, as the second allocation of the same pair adds to the first.
  EXPECT_EQ(b.count("SELECT count(*) FROM allocations"), 1);
  EXPECT_EQ(b.count("SELECT amount FROM allocations"), 500);
  EXPECT_EQ(*payment_unallocated(b.c, rec.id), 0);
  // The 500 already allocated plus 1 exceeds the voucher's 500, and the message gives the rest as
  // 0.00.
  auto more = b.allocate(rec.id, inv.id, 1);
  ASSERT_FALSE(more);
  EXPECT_EQ(err(more.error()), "المتاح للتوزيع من السند 0.00 بس");
  auto st = b.c.prepare("SELECT doc_id, detail FROM audit_log WHERE action = 'allocate' ORDER BY id");
  std::vector<std::pair<std::int64_t, std::string>> audit;
  while (*st->step()) audit.emplace_back(*st->i64(0), *st->text(1));
  const std::string inv_id = std::to_string(inv.id);
  // The audit rows hold the amount of each call, not the running total of 500.
  EXPECT_EQ(audit, (std::vector<std::pair<std::int64_t, std::string>>{{rec.id, "invoice=" + inv_id + " amount=300"},
                                                                      {rec.id, "invoice=" + inv_id + " amount=200"}}));
}

TEST(PaymentAllocate, CappedAtWhatTheInvoiceHasOutstanding) {
  AllocBooks b;
  PostedDoc inv = b.invoice(K::Sale, P::Credit, b.customer, 100000);
  TradeDoc ret = PostingBooks::doc(K::SaleReturn, P::Credit, b.customer, {PostingBooks::line(b.service, 1000, 20000)});
  ret.ref_doc_id = inv.id;
  b.post(ret);
  PostedDoc first = b.voucher(T::CustomerReceipt, 30000, b.customer);
  ASSERT_TRUE(b.allocate(first.id, inv.id, 30000));
  PostedDoc big = b.voucher(T::CustomerReceipt, 100000, b.customer);
  // 100000 less 20000 returned less 30000 allocated leaves 50000. The voucher has 100000 free, so
  // it is the invoice that refuses 60000.
  auto r = b.allocate(big.id, inv.id, 60000);
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "المتبقي على الفاتورة 500.00 بس");
  // A discount allowed settles the rest.
  PostedDoc disc = b.voucher(T::DiscountAllowed, 50000, b.customer);
  ASSERT_TRUE(b.allocate(disc.id, inv.id, 50000));
  EXPECT_EQ(invoice_status(b.c, inv.id)->outstanding, 0);
}

TEST(PaymentAllocate, Refusals) {
  AllocBooks b;
  PostedDoc sale = b.invoice(K::Sale, P::Credit, b.customer, 100000);
  PostedDoc other_sale = b.invoice(K::Sale, P::Credit, b.customer2, 100000);
  PostedDoc cash_sale = b.invoice(K::Sale, P::Cash, b.customer, 100000);
  PostedDoc purchase = b.invoice(K::Purchase, P::Credit, b.supplier, 100000);
  PostedDoc voided_sale = b.invoice(K::Sale, P::Credit, b.customer, 100000);
  // Without a ref_doc_id the return is tied to no sale; it serves only as a wrong target.
  TradeDoc ret = PostingBooks::doc(K::SaleReturn, P::Credit, b.customer, {PostingBooks::line(b.service, 1000, 100)});
  PostedDoc sale_return = b.post(ret);
  PostedDoc rec = b.voucher(T::CustomerReceipt, 50000, b.customer);
  PostedDoc voided_rec = b.voucher(T::CustomerReceipt, 50000, b.customer);
  PostedDoc pay = b.voucher(T::SupplierPayment, 50000, b.supplier);
  PostedDoc revenue = b.voucher(T::OtherRevenue, 50000, std::nullopt);
  PostedDoc earned = b.voucher(T::DiscountEarned, 50000, b.supplier);
  // These two match sale and rec except for being voided, so the refusals in their cases come from
  // that alone.
  b.mark_voided(voided_sale.id);
  b.mark_voided(voided_rec.id);
  struct Case {
    const char* name;
    std::int64_t payment, invoice, amount;
    std::string want;
  } cases[] = {
      {"zero amount", rec.id, sale.id, 0, "المبلغ لازم أكبر من صفر"},
      {"amount beyond the bounds", rec.id, sale.id, 1'000'000'000'000'001, "الرقم ده أكبر من المسموح بيه"},
      {"unknown voucher", 9999, sale.id, 100, "السند مش موجود"},
      {"unknown invoice", rec.id, 9999, 100, "الفاتورة مش موجود"},
      {"to a sale return", rec.id, sale_return.id, 100, "السند ده مينفعش يتوزع على الفاتورة دي"},
      {"supplier payment to a sale", pay.id, sale.id, 100, "السند ده مينفعش يتوزع على الفاتورة دي"},
      {"customer receipt to a purchase", rec.id, purchase.id, 100, "السند ده مينفعش يتوزع على الفاتورة دي"},
      {"other revenue to a sale", revenue.id, sale.id, 100, "السند ده مينفعش يتوزع على الفاتورة دي"},
      {"an invoice as the voucher", sale.id, other_sale.id, 100, "السند ده مينفعش يتوزع على الفاتورة دي"},
      {"voided voucher", voided_rec.id, sale.id, 100, "مينفعش التوزيع على مستند ملغي"},
      {"voided invoice", rec.id, voided_sale.id, 100, "مينفعش التوزيع على مستند ملغي"},
      {"cash invoice", rec.id, cash_sale.id, 100, "الفاتورة النقدية مدفوعة بالفعل"},
      {"another customer's invoice", rec.id, other_sale.id, 100, "السند والفاتورة لازم يكونوا لنفس العميل/المورد"},
      {"more than the voucher", rec.id, sale.id, 50001, "المتاح للتوزيع من السند 500.00 بس"},
  };
  // The cases run in the order of the checks in payment_allocate. An equal footprint afterwards
  // shows that the refusal wrote nothing.
  for (const auto& cs : cases) {
    Footprint before = b.footprint();
    auto r = b.allocate(cs.payment, cs.invoice, cs.amount);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
  // Both voucher types that fit a purchase: a discount of 50000 and a payment of 50000 settle its
  // 100000 in full.
  EXPECT_TRUE(b.allocate(earned.id, purchase.id, 50000));
  EXPECT_TRUE(b.allocate(pay.id, purchase.id, 50000));
  // Nothing is outstanding on the purchase by now, yet the answer concerns the pairing, which is
  // tested first.
  auto over = b.allocate(rec.id, purchase.id, 1);
  ASSERT_FALSE(over);
  EXPECT_EQ(err(over.error()), "السند ده مينفعش يتوزع على الفاتورة دي");
}

TEST(PaymentAllocate, OverAllocatedInvoiceShowsItsNegativeRest) {
  AllocBooks b;
  PostedDoc inv = b.invoice(K::Sale, P::Credit, b.customer, 1000);
  PostedDoc rec = b.voucher(T::CustomerReceipt, 1000, b.customer);
  ASSERT_TRUE(b.allocate(rec.id, inv.id, 1000));
  // A credit return after the invoice was paid leaves it over-settled.
  TradeDoc ret = PostingBooks::doc(K::SaleReturn, P::Credit, b.customer, {PostingBooks::line(b.service, 1000, 50)});
  ret.ref_doc_id = inv.id;
  b.post(ret);
  PostedDoc rec2 = b.voucher(T::CustomerReceipt, 1000, b.customer);
  // 1000 less 50 returned less 1000 allocated is -50. Even the smallest amount, 1, is above that,
  // and the message prints the negative rest as it stands.
  auto r = b.allocate(rec2.id, inv.id, 1);
  ASSERT_FALSE(r);
  EXPECT_EQ(err(r.error()), "المتبقي على الفاتورة -0.50 بس");
}

TEST(PaymentAllocate, InvoiceStatusThroughPostings) {
  AllocBooks b;
  PostedDoc inv = b.invoice(K::Sale, P::Credit, b.customer, 100000, "2025-02-01");
  auto status = [&](std::int64_t id) {
    auto s = invoice_status(b.c, id);
    EXPECT_TRUE(s) << error_text(s.error());
    // A failed read gives a blank status, so the expectations after it fail on values and the test
    // still runs to its end.
    return s ? *s : InvoiceStatus{};
  };
  EXPECT_EQ(status(inv.id).status, "unpaid");
  EXPECT_EQ(status(inv.id).outstanding, 100000);

  TradeDoc ret = PostingBooks::doc(K::SaleReturn, P::Credit, b.customer, {PostingBooks::line(b.service, 1000, 20000)},
                                   "2025-02-15");
  ret.ref_doc_id = inv.id;
  b.post(ret);
  PostedDoc rec = b.voucher(T::CustomerReceipt, 100000, b.customer, "2025-03-01");
  ASSERT_TRUE(b.allocate(rec.id, inv.id, 30000));
  // The return and the allocation both lower what is owed, 100000 - 20000 - 30000 = 50000, but are
  // reported apart.
  InvoiceStatus partial = status(inv.id);
  EXPECT_EQ(partial.status, "partial");
  EXPECT_EQ(partial.returned, 20000);
  EXPECT_EQ(partial.allocated, 30000);
  EXPECT_EQ(partial.outstanding, 50000);

  ASSERT_TRUE(b.allocate(rec.id, inv.id, 50000));
  InvoiceStatus paid = status(inv.id);
  EXPECT_EQ(paid.status, "paid");
  EXPECT_EQ(paid.outstanding, 0);
  // The paid date is that of the receipt, not of the earlier return or of the invoice.
  EXPECT_EQ(paid.paid_date, std::optional<std::string>("2025-03-01"));

  PostedDoc cash = b.invoice(K::Sale, P::Cash, b.customer, 7000, "2025-02-03");
  InvoiceStatus cash_status = status(cash.id);
  EXPECT_EQ(cash_status.status, "paid");
  // No voucher was allocated to the cash invoice, yet it reports its whole total as allocated and
  // its own date as the paid date.
  EXPECT_EQ(cash_status.allocated, 7000);
  EXPECT_EQ(cash_status.outstanding, 0);
  EXPECT_EQ(cash_status.paid_date, std::optional<std::string>("2025-02-03"));

  PostedDoc gone = b.invoice(K::Sale, P::Credit, b.customer, 9000);
  b.mark_voided(gone.id);
  InvoiceStatus voided = status(gone.id);
  EXPECT_EQ(voided.status, "voided");
  // Voiding clears what is owed, while the total keeps its posted value.
  EXPECT_EQ(voided.total, 9000);
  EXPECT_EQ(voided.outstanding, 0);
}

TEST(OpenPayments, OldestFirstWithWhatIsLeft) {
  AllocBooks b;
  PostedDoc inv = b.invoice(K::Sale, P::Credit, b.customer, 100000);
  PostedDoc late = b.voucher(T::CustomerReceipt, 3000, b.customer, "2025-03-05");
  PostedDoc early = b.voucher(T::DiscountAllowed, 2000, b.customer, "2025-03-01");
  // Shares its date with late but is posted after it, so the higher id puts it second of the two.
  PostedDoc same_day = b.voucher(T::BadDebt, 1000, b.customer, "2025-03-05");
  PostedDoc used = b.voucher(T::CustomerReceipt, 4000, b.customer, "2025-02-20");
  PostedDoc voided = b.voucher(T::CustomerReceipt, 5000, b.customer, "2025-02-21");
  // Neither this voucher nor the next belongs in the list: one is another customer's and the other
  // has no party.
  b.voucher(T::CustomerReceipt, 6000, b.customer2, "2025-02-21");
  b.voucher(T::OtherRevenue, 7000, std::nullopt);
  // Uses the voucher up, which drops it from the list. The next allocation takes 1000 of 3000, so
  // late stays with 2000.
  ASSERT_TRUE(b.allocate(used.id, inv.id, 4000));
  ASSERT_TRUE(b.allocate(late.id, inv.id, 1000));
  b.mark_voided(voided.id);

  auto list = open_payments_list(b.c, b.customer);
  ASSERT_TRUE(list) << err(list.error());
  std::vector<std::tuple<std::int64_t, std::string, std::string, Money, Money>> got;
  for (const auto& p : *list) got.emplace_back(p.id, p.date, *p.voucher_type, p.total, p.unallocated);
  EXPECT_EQ(got, (std::vector<std::tuple<std::int64_t, std::string, std::string, Money, Money>>{
                     {early.id, "2025-03-01", "discount_allowed", 2000, 2000},
                     {late.id, "2025-03-05", "customer_receipt", 3000, 2000},
                     {same_day.id, "2025-03-05", "bad_debt", 1000, 1000}}));
  EXPECT_EQ((*list)[1].kind, "receipt");
  EXPECT_EQ((*list)[1].number, late.number);
  EXPECT_EQ(*payment_unallocated(b.c, late.id), 2000);
  // No document has this id, so the query gives no row and the read ends in a Db error, not in 0.
  auto missing = payment_unallocated(b.c, 9999);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, LedgerError::Kind::Db);
}
