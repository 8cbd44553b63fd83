/*
 * Checks the row readers against real query results: one test runs a document list query over
 * three sales, the other feeds hand-written SELECTs to the readers for text and amounts.
 */
#include "ledger/core/row_readers.h"

#include <gtest/gtest.h>

#include "ledger/core/query_fixture_test.h"

TEST(RowReaders, DocumentsListRows) {
  QueryBooks b;
  auto with_party = b.doc("sale", "2025-02-01", "cash", 500, b.customer);
  auto noted = b.doc("sale", "2025-02-02", "cash", 600);
  ASSERT_TRUE(sql_run(b.c, "UPDATE docs SET note = 'بيع نقدي' WHERE id = ?1", noted));
  auto bare = b.doc("sale", "2025-02-03", "cash", 700);
  b.void_doc(with_party, "2025-02-04");

  // The name column takes the party first, then the employee, then a non-empty note, and is NULL
  // when all three are missing.
  auto st = *b.c.prepare(
      "SELECT d.id, d.number, d.date, coalesce(p.name, em.name, nullif(d.note, '')), d.total, "
      "EXISTS(SELECT 1 FROM voided v WHERE v.doc_id = d.id) "
      "FROM docs d LEFT JOIN parties p ON p.id = d.party_id LEFT JOIN employees em ON em.id = d.employee_id "
      "WHERE d.kind = 'sale' ORDER BY d.number DESC");
  std::vector<DocListRow> rows;
  while (*st.step()) {
    auto r = doc_list_row_read(st);
    ASSERT_TRUE(r) << error_text(r.error());
    rows.push_back(*r);
  }
  // Numbers run 3, 2, 1 because of the DESC order; the bare sale has no name source, so its NULL
  // must read as nullopt.
  EXPECT_EQ(rows, (std::vector<DocListRow>{{bare, 3, "2025-02-03", std::nullopt, 700, false},
                                           {noted, 2, "2025-02-02", "بيع نقدي", 600, false},
                                           {with_party, 1, "2025-02-01", "شركة النور", 500, true}}));
}

TEST(RowReaders, TextAndAmountsRefuseAWrongColumnType) {
  QueryBooks b;
  auto st = *b.c.prepare("SELECT '2025-01', 5, 7");
  ASSERT_TRUE(*st.step());
  EXPECT_EQ(month_sums_row_read(st), (MonthSums{"2025-01", 5, 7}));
  auto bad = *b.c.prepare("SELECT 'x', NULL");
  ASSERT_TRUE(*bad.step());
  // The NULL amount must make the read fail instead of passing as 0.
  EXPECT_FALSE(text_amount_row_read(bad));
}
