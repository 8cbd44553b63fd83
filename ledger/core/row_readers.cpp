/*
 * Fills plain structs from one row by column number, counted from 0, so a query must select its
 * columns in the order read here.
 */
#include "ledger/core/row_readers.h"

#include "ledger/core/try.h"

Result<DocListRow> doc_list_row_read(const Stmt& st) {
  DocListRow r;
  r.id = TRY(st.i64(0));
  r.number = TRY(st.i64(1));
  r.date = TRY(st.text(2));
  // The one column here that may be NULL.
  r.name = TRY(st.opt_text(3));
  r.total = TRY(st.i64(4));
  r.voided = TRY(st.boolean(5));
  return r;
}

Result<MonthSums> month_sums_row_read(const Stmt& st) {
  MonthSums r;
  r.month = TRY(st.text(0));
  r.first = TRY(st.i64(1));
  r.second = TRY(st.i64(2));
  return r;
}

Result<TextAmount> text_amount_row_read(const Stmt& st) {
  TextAmount r;
  r.text = TRY(st.text(0));
  r.amount = TRY(st.i64(1));
  return r;
}
