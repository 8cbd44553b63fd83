/*
 * Exercises the shared checks against a real set of books, with parties and documents inserted
 * directly so that each case controls the exact rows. The helper posted stores a header and its
 * totals without lines, stock or journal, which is all that returns_total_check reads. The last
 * test runs the check inside posting_tx to show that a refusal also undoes the document that
 * caused it.
 */
#include "ledger/posting/posting_checks.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"

namespace {

// The code doubles as the name, since ?2 is bound once and used for both columns.
std::int64_t party(Conn& c, const char* kind, const char* code) {
  EXPECT_TRUE(sql_run(c, "INSERT INTO parties (kind, code, name) VALUES (?1, ?2, ?2)", kind, code));
  return c.last_insert_id();
}

// The whole total is stored as subtotal with no VAT. A reversal is made with kind "journal", the
// voided document as ref and "reversal" as voucher type.
std::int64_t posted(Conn& c, const char* kind, std::optional<std::int64_t> ref, std::int64_t total,
                    const char* voucher_type = nullptr) {
  NewDoc d;
  d.kind = kind;
  d.date = "2024-02-01";
  d.ref_doc_id = ref;
  if (voucher_type) d.voucher_type = voucher_type;
  auto r = doc_insert(c, d);
  EXPECT_TRUE(r) << error_text(r.error());
  if (!r) return 0;
  EXPECT_TRUE(doc_totals_set(c, r->id, total, 0, total));
  return r->id;
}

}  // namespace

// Covers an account with the flag, one without it, and an id that no account has, which must be an
// error and not false.
TEST(CashAccountCheck, GivesTheFlagOrNotFound) {
  Books b;
  EXPECT_EQ(cash_account_check(b.c, *sql_i64(b.c, "SELECT id FROM accounts WHERE code = '1102'")), true);
  EXPECT_EQ(cash_account_check(b.c, *sql_i64(b.c, "SELECT id FROM accounts WHERE code = '1201'")), false);
  auto r = cash_account_check(b.c, 424242);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_not_found("الحساب"));
}

TEST(PartyKindChecks, KindAndExpectation) {
  Books b;
  std::int64_t customer = party(b.c, "customer", "C0001");
  std::int64_t supplier = party(b.c, "supplier", "S0001");
  EXPECT_EQ(party_kind_get(b.c, customer), PartyKind::Customer);
  EXPECT_EQ(party_kind_get(b.c, supplier), PartyKind::Supplier);
  EXPECT_EQ(party_kind_get(b.c, 999).error(), error_not_found("العميل/المورد"));

  EXPECT_TRUE(party_kind_expect(b.c, customer, PartyKind::Customer));
  EXPECT_TRUE(party_kind_expect(b.c, supplier, PartyKind::Supplier));
  EXPECT_EQ(party_kind_expect(b.c, customer, PartyKind::Supplier).error(), error_from_text("الطرف المختار مش مورد"));
  EXPECT_EQ(party_kind_expect(b.c, supplier, PartyKind::Customer).error(), error_from_text("الطرف المختار مش عميل"));
  // A party that does not exist is reported as missing, not as being of the wrong kind.
  EXPECT_EQ(party_kind_expect(b.c, 999, PartyKind::Customer).error(), error_not_found("العميل/المورد"));
}

TEST(ReturnsTotalCheck, CountsLiveReturnsOfTheInvoiceOnly) {
  Books b;
  std::int64_t invoice = posted(b.c, "sale", std::nullopt, 1000);
  std::int64_t other = posted(b.c, "sale", std::nullopt, 5000);
  std::int64_t first = posted(b.c, "sale_return", invoice, 600);
  posted(b.c, "sale_return", other, 3000);           // another invoice's return
  posted(b.c, "receipt", invoice, 900);              // not a return
  // Only the 600 counts: the 3000 names another invoice and the 900 is a receipt. Counting either
  // would pass 1000 and fail here.
  EXPECT_TRUE(returns_total_check(b.c, invoice, 1000));

  std::int64_t second = posted(b.c, "sale_return", invoice, 400);
  EXPECT_TRUE(returns_total_check(b.c, invoice, 1000));  // exactly the invoice
  (void)second;
  // The sum is now 600 + 400 + 1 = 1001, the smallest excess over 1000.
  posted(b.c, "sale_return", invoice, 1);
  EXPECT_EQ(returns_total_check(b.c, invoice, 1000).error(),
            error_from_text("إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية"));
  // Voiding the first return frees its amount.
  posted(b.c, "journal", first, 600, "reversal");
  // With the 600 voided, 400 + 1 = 401 is left, well under the total again.
  EXPECT_TRUE(returns_total_check(b.c, invoice, 1000));
}

TEST(ReturnsTotalCheck, AnExcessiveReturnIsRolledBackWhole) {
  Books b;
  std::int64_t invoice = posted(b.c, "purchase", std::nullopt, 1000);
  posted(b.c, "purchase_return", invoice, 700);
  auto r = posting_tx(b.c, [&]() -> Result<PostedDoc> {
    NewDoc d;
    d.kind = "purchase_return";
    d.date = "2024-02-02";
    d.ref_doc_id = invoice;
    auto doc = TRY(doc_insert(b.c, d));
    // The totals go in before the check, so it sees 700 + 400 = 1100 against 1000.
    TRYV(doc_totals_set(b.c, doc.id, 400, 0, 400));
    TRYV(returns_total_check(b.c, invoice, 1000));
    return doc;
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية"));
  // Only the earlier return of 700 remains; the header inserted inside the transaction went with
  // the rollback.
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE kind = 'purchase_return'"), 1);
}
