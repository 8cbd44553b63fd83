/*
 * Builds small books in a new QueryBooks for each test, reads them back through the document
 * queries and compares the results, mostly as whole structs, so that a swapped column or a changed
 * row order shows up. The expected values contain document numbers, which count separately for
 * each kind, so the order in which a test creates its documents matters.
 */
#include "ledger/posting/doc_queries.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/core/query_fixture_test.h"

TEST(DocLoad, HeaderLinesAndVoidedBy) {
  QueryBooks b;
  auto sale = b.doc("sale", "2025-02-01", "credit", 11400, b.customer);
  // The figures agree with the two lines below: 5700 + 4800 = 10500, less the discount of 500
  // gives the subtotal 10000, and 1400 of VAT brings it to the total 11400.
  ASSERT_TRUE(sql_run(b.c, "UPDATE docs SET note = 'ملاحظة', subtotal = 10000, vat = 1400, discount = 500 WHERE id = ?1",
                      sale));
  // 2.000 units at 3000 come to 6000, and 500 basis points (5%) off leaves the amount 5700. The
  // numeric columns all differ, so two swapped in the reader would fail the comparison.
  ASSERT_TRUE(sql_run(b.c,
                      "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, discount_bp, amount, "
                      "vat, cost, doc_discount) VALUES (?1, ?2, 'أ', 2000, 3000, 500, 5700, 798, 4000, 300)",
                      sale, b.item_a));
  b.line(sale, std::nullopt, 1000, 4800, b.account, "خدمة");

  auto d = ok(doc_load(b.c, sale));
  DocHeader h{sale, "sale", 1, "2025-02-01", b.customer, "شركة النور", "credit", std::nullopt, std::nullopt,
              "ملاحظة", 10000, 1400, 11400, std::nullopt, 500};
  EXPECT_EQ(d.header, h);
  std::vector<DocLine> lines{{b.item_a, std::nullopt, "أ", 2000, 3000, 500, 5700, 798, 4000, 300},
                             {std::nullopt, b.account, "خدمة", 1000, 4800, 0, 4800, 0, 0, 0}};
  EXPECT_EQ(d.lines, lines);

  auto rev = b.void_doc(sale, "2025-02-03");
  d = ok(doc_load(b.c, sale));
  EXPECT_EQ(d.header.voided_by, rev);
  auto r = ok(doc_load(b.c, rev));
  EXPECT_EQ(r.header.voucher_type, "reversal");
  EXPECT_EQ(r.header.ref_doc_id, sale);
  EXPECT_EQ(r.header.party, std::nullopt);
  EXPECT_EQ(r.header.voided_by, std::nullopt);
  EXPECT_TRUE(r.lines.empty());

  // An unknown id is an error here, while doc_journal_lines and doc_allocations answer it with an
  // empty list.
  auto missing = doc_load(b.c, 999);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), error_not_found("المستند"));
}

TEST(DocLoad, EmployeeNameStandsInForTheParty) {
  QueryBooks b;
  auto pay = b.doc("payment", "2025-02-01", std::nullopt, 300, std::nullopt, std::nullopt, "salary_advance");
  ASSERT_TRUE(sql_run(b.c, "UPDATE docs SET employee_id = ?1 WHERE id = ?2", b.employee, pay));
  EXPECT_EQ(ok(doc_load(b.c, pay)).header.party, "سامي");
}

TEST(DocJournalLines, NamesFromAccountsPartiesAndEmployees) {
  QueryBooks b;
  auto doc = b.doc("journal", "2025-02-01", std::nullopt, 0);
  auto entry = b.insert("INSERT INTO journal_entries (doc_id, date) VALUES (1, '2025-02-01')");
  // The entry was inserted with a literal doc_id of 1, so the test stops here unless the document
  // received that id.
  ASSERT_EQ(doc, 1);
  auto code_name = [&](std::int64_t id) {
    auto st = *b.c.prepare("SELECT code, name FROM accounts WHERE id = ?1");
    st.bind_all(id);
    EXPECT_TRUE(*st.step());
    return std::pair(*st.text(0), *st.text(1));
  };
  auto cash = *sql_i64(b.c, "SELECT id FROM accounts WHERE is_cash = 1 ORDER BY id LIMIT 1");
  auto put = [&](std::int64_t account, std::optional<std::int64_t> party, std::optional<std::int64_t> emp,
                 std::int64_t debit, std::int64_t credit, const char* memo) {
    EXPECT_TRUE(sql_run(b.c,
                        "INSERT INTO journal_lines (entry_id, account_id, party_id, employee_id, debit, credit, memo) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                        entry, account, party, emp, debit, credit, memo));
  };
  // One line has a party, one an employee and one neither, which covers the three outcomes for
  // party_name. Debits of 700 + 300 match the credit of 1000.
  put(b.account, b.customer, std::nullopt, 700, 0, "أ");
  put(b.account, std::nullopt, b.employee, 300, 0, "");
  put(cash, std::nullopt, std::nullopt, 0, 1000, "ب");

  auto [acode, aname] = code_name(b.account);
  auto [ccode, cname] = code_name(cash);
  std::vector<EntryLine> want{{acode, aname, "شركة النور", 700, 0, "أ"},
                              {acode, aname, "سامي", 300, 0, ""},
                              {ccode, cname, std::nullopt, 0, 1000, "ب"}};
  EXPECT_EQ(ok(doc_journal_lines(b.c, doc)), want);

  auto bare = b.doc("journal", "2025-02-02", std::nullopt, 0);
  EXPECT_TRUE(ok(doc_journal_lines(b.c, bare)).empty());
  EXPECT_TRUE(ok(doc_journal_lines(b.c, 999)).empty());
}

TEST(DocAllocations, AsPaymentOrAsInvoice) {
  QueryBooks b;
  auto inv1 = b.doc("sale", "2025-02-01", "credit", 5000, b.customer);
  auto inv2 = b.doc("sale", "2025-02-02", "credit", 5000, b.customer);
  auto r1 = b.receipt("2025-02-03", 6000, b.customer);
  auto r2 = b.receipt("2025-02-04", 1000, b.customer);
  // The allocation to inv2 goes in before the one to inv1, so the expected list for r1 tells
  // insertion order apart from order by invoice id.
  b.allocate(r1, inv2, 4000);
  b.allocate(r1, inv1, 2000);
  b.allocate(r2, inv1, 1000);

  EXPECT_EQ(ok(doc_allocations(b.c, r1)),
            (std::vector<DocAllocation>{{r1, inv2, 1, 2, 4000}, {r1, inv1, 1, 1, 2000}}));
  EXPECT_EQ(ok(doc_allocations(b.c, inv1)),
            (std::vector<DocAllocation>{{r1, inv1, 1, 1, 2000}, {r2, inv1, 2, 1, 1000}}));
  EXPECT_TRUE(ok(doc_allocations(b.c, 999)).empty());
}

TEST(OpenInvoices, CreditInvoicesWithSomethingOutstanding) {
  QueryBooks b;
  // The latest date is created first, so sorting by id alone would fail, and the two invoices of
  // 2025-02-01 need the id to decide between them.
  auto later = b.doc("sale", "2025-03-01", "credit", 3000, b.customer);
  auto first = b.doc("sale", "2025-02-01", "credit", 1000, b.customer);
  auto second = b.doc("sale", "2025-02-01", "credit", 2000, b.customer);
  // This cash sale, and the voided and settled invoices after it, have the earliest dates: one
  // that slipped through the filter would head the list.
  b.doc("sale", "2025-01-01", "cash", 9000, b.customer);
  auto voided = b.doc("sale", "2025-01-02", "credit", 9000, b.customer);
  b.void_doc(voided, "2025-01-03");
  auto settled = b.doc("sale", "2025-01-04", "credit", 500, b.customer);
  auto r = b.receipt("2025-01-05", 1000, b.customer);
  // The receipt of 1000 is split: 500 closes this invoice, and the other 500 leaves second with
  // 2000 - 500 = 1500 outstanding.
  b.allocate(r, settled, 500);
  b.allocate(r, second, 500);
  b.doc("sale", "2025-01-06", "credit", 700, b.supplier);  // another party

  std::vector<OpenInvoice> want{{first, 2, "2025-02-01", 1000, 1000},
                                {second, 3, "2025-02-01", 2000, 1500},
                                {later, 1, "2025-03-01", 3000, 3000}};
  EXPECT_EQ(ok(open_invoices_list(b.c, b.customer)), want);
  EXPECT_TRUE(ok(open_invoices_list(b.c, 999)).empty());
}

TEST(ReturnableLines, ReturnsUseUpAnItemsEarlierLinesFirst) {
  QueryBooks b;
  auto inv = b.doc("sale", "2025-02-01", "credit", 0, b.customer);
  // Item A is on two lines, 5.000 and 3.000, with an account line between them, so returns must be
  // worked out per item while the list stays in invoice order.
  b.line(inv, b.item_a, 5000, 1000, std::nullopt, "أ");
  b.line(inv, std::nullopt, 1000, 2500, b.account, "نقل");
  b.line(inv, b.item_a, 3000, 1200, std::nullopt, "أ تاني");
  b.line(inv, b.item_b, 1000, 5000, std::nullopt, "تركيب");

  using L = ReturnableLine;
  const L a1{b.item_a, std::nullopt, "أ", 5000, 1000, 0, false, std::nullopt};
  const L freight{std::nullopt, b.account, "نقل", 1000, 2500, 0, false, std::nullopt};
  const L a2{b.item_a, std::nullopt, "أ تاني", 3000, 1200, 0, false, std::nullopt};
  const L service{b.item_b, std::nullopt, "تركيب", 1000, 5000, 0, true, std::nullopt};
  EXPECT_EQ(ok(returnable_lines_list(b.c, inv)), (std::vector<L>{a1, freight, a2, service}));

  // A cash return of 6.000 of A takes the first line whole and 1.000 of the
  // second; returns against another invoice do not count.
  auto ret = b.doc("sale_return", "2025-02-05", "cash", 0, b.customer, inv);
  b.line(ret, b.item_a, 6000);
  // Returning the account line takes nothing off the list: freight is still expected with its full
  // 1000.
  b.line(ret, std::nullopt, 1000, 2500, b.account);
  auto other = b.doc("sale", "2025-02-01", "credit", 0, b.customer);
  auto other_ret = b.doc("sale_return", "2025-02-05", "credit", 0, b.customer, other);
  b.line(other_ret, b.item_b, 1000);
  L a2_rest = a2;
  a2_rest.qty_milli = 2000;
  EXPECT_EQ(ok(returnable_lines_list(b.c, inv)), (std::vector<L>{freight, a2_rest, service}));

  auto ret2 = b.doc("sale_return", "2025-02-06", "credit", 0, b.customer, inv);
  // This takes the 2.000 left of A, and the next line the 1.000 of B. Used-up lines are left out
  // of the list, not shown with a quantity of 0.
  b.line(ret2, b.item_a, 2000);
  b.line(ret2, b.item_b, 1000);
  EXPECT_EQ(ok(returnable_lines_list(b.c, inv)), (std::vector<L>{freight}));

  b.void_doc(ret, "2025-02-07");
  b.void_doc(ret2, "2025-02-07");
  EXPECT_EQ(ok(returnable_lines_list(b.c, inv)), (std::vector<L>{a1, freight, a2, service}));
}

TEST(ReturnableLines, OnlyFromSalesAndPurchases) {
  QueryBooks b;
  auto receipt = b.receipt("2025-02-01", 100, b.customer);
  auto r = returnable_lines_list(b.c, receipt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_from_text("المرتجع بيكون من فاتورة بيع أو شراء"));
  auto missing = returnable_lines_list(b.c, 999);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), error_not_found("الفاتورة"));

  auto purchase = b.doc("purchase", "2025-02-01", "cash", 0, b.supplier);
  b.line(purchase, b.item_a, 4000);
  auto ret = b.doc("purchase_return", "2025-02-02", "cash", 0, b.supplier, purchase);
  b.line(ret, b.item_a, 1500);
  auto lines = ok(returnable_lines_list(b.c, purchase));
  // Stops before lines[0] is read from an empty list; 4000 bought less 1500 returned leaves 2500.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].qty_milli, 2500);
}
