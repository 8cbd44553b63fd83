/*
 * Follows invoices through returns, allocations and voiding, and compares the complete
 * InvoiceStatus after the steps that matter. invoice_status works its answer out from the stored
 * rows on every call, so a test can add a row to the same books and ask again. The last test
 * covers doc_is_voided by itself.
 */
#include "ledger/posting/invoice_status.h"

#include <gtest/gtest.h>

#include "ledger/core/query_fixture_test.h"

namespace {

// A failed call is recorded as a test failure and gives a default status, so the caller's
// comparison never reads a value that is not there.
InvoiceStatus status_of(Conn& c, std::int64_t id) {
  auto s = invoice_status(c, id);
  EXPECT_TRUE(s) << (s ? "" : error_text(s.error()));
  return s ? *s : InvoiceStatus{};
}

InvoiceStatus want(Money total, Money returned, Money allocated, Money outstanding, const char* status,
                   std::optional<std::string> paid_date = std::nullopt) {
  return {total, returned, allocated, outstanding, status, std::move(paid_date)};
}

}  // namespace

TEST(InvoiceStatus, CashInvoiceIsPaidOnItsDateWhateverIsReturned) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "cash", 100000, b.customer);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 0, 100000, 0, "paid", "2025-02-01"));
  // The cash branch returns before any return is summed, so even this credit return leaves
  // returned at 0.
  b.doc("sale_return", "2025-02-03", "credit", 30000, b.customer, sale);
  b.doc("sale_return", "2025-02-04", "cash", 10000, b.customer, sale);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 0, 100000, 0, "paid", "2025-02-01"));
}

TEST(InvoiceStatus, CreditInvoiceUnpaidPartialPaid) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "credit", 100000, b.customer);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 0, 0, 100000, "unpaid"));

  b.doc("sale_return", "2025-02-10", "credit", 20000, b.customer, sale);
  auto r1 = b.receipt("2025-02-20", 30000, b.customer);
  b.allocate(r1, sale, 30000);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 20000, 30000, 50000, "partial"));

  // Over-allocation leaves a negative outstanding and counts as paid; the
  // running sum reaches the total with the second receipt.
  auto r2 = b.receipt("2025-03-05", 70000, b.customer);
  // The running sum goes 20000, 50000, then 120000 on 2025-03-05.
  b.allocate(r2, sale, 70000);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 20000, 100000, -20000, "paid", "2025-03-05"));
}

TEST(InvoiceStatus, PaidDateIsWhereTheRunningSumReachesTheTotal) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "credit", 100000, b.customer);
  auto r = b.receipt("2025-03-01", 60000, b.customer);
  b.allocate(r, sale, 60000);
  // Added after the receipt but dated before it: in date order the sum is 40000, then 100000 on
  // 2025-03-01, while insertion order would give 2025-02-15.
  b.doc("sale_return", "2025-02-15", "credit", 40000, b.customer, sale);
  EXPECT_EQ(status_of(b.c, sale), want(100000, 40000, 60000, 0, "paid", "2025-03-01"));

  // A receipt dated before the invoice settles it on the invoice's date.
  auto early_sale = b.doc("sale", "2025-02-01", "credit", 50000, b.customer);
  auto early = b.receipt("2025-01-20", 50000, b.customer);
  b.allocate(early, early_sale, 50000);
  EXPECT_EQ(status_of(b.c, early_sale), want(50000, 0, 50000, 0, "paid", "2025-02-01"));
}

TEST(InvoiceStatus, ZeroTotalIsPaidWithoutADate) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "credit", 0, b.customer);
  // Nothing is outstanding, so the status is paid, but settlement_date has no rows to step through
  // and finds no date.
  EXPECT_EQ(status_of(b.c, sale), want(0, 0, 0, 0, "paid"));
}

TEST(InvoiceStatus, VoidedInvoicesAndReturns) {
  QueryBooks b;
  auto purchase = b.doc("purchase", "2025-02-01", "credit", 80000, b.supplier);
  auto ret = b.doc("purchase_return", "2025-02-05", "credit", 10000, b.supplier, purchase);
  // A cash return does not reduce the debt: 80000 - 10000 leaves 70000.
  b.doc("purchase_return", "2025-02-06", "cash", 5000, b.supplier, purchase);
  EXPECT_EQ(status_of(b.c, purchase), want(80000, 10000, 0, 70000, "partial"));

  b.void_doc(ret, "2025-02-07");
  EXPECT_EQ(status_of(b.c, purchase), want(80000, 0, 0, 80000, "unpaid"));

  auto pay = b.doc("payment", "2025-02-08", std::nullopt, 20000, b.supplier, std::nullopt, "supplier_payment");
  b.allocate(pay, purchase, 20000);
  b.void_doc(purchase, "2025-02-09");
  // The void check comes before the sums, so the 20000 allocated is not reported and just the
  // total is filled in.
  EXPECT_EQ(status_of(b.c, purchase), want(80000, 0, 0, 0, "voided"));
}

TEST(InvoiceStatus, EmptyPaymentReadsAsCredit) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", std::nullopt, 5000, b.customer);
  // An empty optional does not equal "cash", so the invoice takes the credit path.
  EXPECT_EQ(status_of(b.c, sale), want(5000, 0, 0, 5000, "unpaid"));
}

TEST(InvoiceStatus, Refusals) {
  QueryBooks b;
  auto receipt = b.receipt("2025-02-01", 100, b.customer);
  auto ret = b.doc("sale_return", "2025-02-01", "cash", 100, b.customer);
  for (auto id : {receipt, ret}) {
    auto s = invoice_status(b.c, id);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), error_from_text("حالة السداد للفواتير بس"));
  }
  auto missing = invoice_status(b.c, 999);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), error_not_found("الفاتورة"));
  EXPECT_EQ(error_text(missing.error()), "الفاتورة مش موجود");
}

TEST(DocIsVoided, OnlyTheReversedDocument) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "cash", 100, b.customer);
  auto other = b.doc("sale", "2025-02-01", "cash", 100, b.customer);
  auto rev = b.void_doc(sale, "2025-02-02");
  EXPECT_EQ(doc_is_voided(b.c, sale), true);
  EXPECT_EQ(doc_is_voided(b.c, other), false);
  EXPECT_EQ(doc_is_voided(b.c, rev), false);
  // EXISTS gives 0 for an unknown id, so the answer is false and not an error.
  EXPECT_EQ(doc_is_voided(b.c, 999), false);
}
