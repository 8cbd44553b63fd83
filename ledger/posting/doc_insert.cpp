/*
 * Writes a document's header row after checking its date and the period lock, numbering it within
 * its kind, while the totals are set by a separate update.
 */
#include "ledger/posting/doc_insert.h"

#include "ledger/core/money.h"
#include "ledger/core/period_lock.h"
#include "ledger/core/session.h"
#include "ledger/core/try.h"

Result<PostedDoc> doc_insert(Conn& c, const NewDoc& d) {
  TRYV(date_valid(d.date));
  // Before any write, so the refusal carries the real lock date; the triggers
  // refuse the same rows again but know no date.
  TRYV(period_lock_check(c, d.date));
  // A kind without documents starts at 1. Reading the maximum and inserting belong in one write
  // transaction, or two connections could pick the same number.
  std::int64_t number = TRY(sql_i64(c, "SELECT coalesce(max(number), 0) + 1 FROM docs WHERE kind = ?1", d.kind));
  auto created_by = TRY(current_user_id(c));
  TRYV(sql_run(c,
               "INSERT INTO docs (kind, number, date, party_id, payment, cash_account_id, voucher_type, ref_doc_id, "
               "note, created_by, employee_id)\n"
               "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
               d.kind, number, d.date, d.party_id, d.payment, d.cash_account_id, d.voucher_type, d.ref_doc_id, d.note,
               created_by, d.employee_id));
  return PostedDoc{c.last_insert_id(), number};
}

// Stores the figures as given, without checking that subtotal and vat add up to total.
Status doc_totals_set(Conn& c, std::int64_t doc_id, std::int64_t subtotal, std::int64_t vat, std::int64_t total) {
  return sql_run(c, "UPDATE docs SET subtotal = ?2, vat = ?3, total = ?4 WHERE id = ?1", doc_id, subtotal, vat, total);
}
