/*
 * Answers questions about stored rows for the posting code and changes nothing. A missing account
 * or party comes back as a not-found error, apart from the refusals that concern kind or total.
 */
#include "ledger/posting/posting_checks.h"

#include "ledger/core/try.h"

Result<bool> cash_account_check(Conn& c, std::int64_t account_id) {
  auto st = TRY(c.prepare("SELECT is_cash FROM accounts WHERE id = ?1"));
  st.bind_all(account_id);
  if (!TRY(st.step())) return not_found("الحساب");
  return st.boolean(0);
}

Result<PartyKind> party_kind_get(Conn& c, std::int64_t party_id) {
  auto kind = TRY(sql_opt_text(c, "SELECT kind FROM parties WHERE id = ?1", party_id));
  if (!kind) return not_found("العميل/المورد");
  return party_kind_from_text(*kind);
}

// A missing party keeps the not-found error of party_kind_get; only an existing party of the other
// kind gets the message below.
Status party_kind_expect(Conn& c, std::int64_t party_id, PartyKind expected) {
  PartyKind kind = TRY(party_kind_get(c, party_id));
  if (kind == expected) return {};
  return invalid(expected == PartyKind::Supplier ? "الطرف المختار مش مورد" : "الطرف المختار مش عميل");
}

// The new return's total must already be stored, since the sum reads docs.total. Reaching the
// invoice total exactly passes: 600 and 400 against 1000 is accepted, one more is refused.
Status returns_total_check(Conn& c, std::int64_t invoice_id, std::int64_t invoice_total) {
  std::int64_t returned = TRY(sql_i64(c,
                                      "SELECT coalesce(sum(total), 0) FROM docs d WHERE d.ref_doc_id = ?1 "
                                      "AND d.kind IN ('sale_return', 'purchase_return') "
                                      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)",
                                      invoice_id));
  if (returned > invoice_total) return invalid("إجمالي المرتجعات أكبر من إجمالي الفاتورة الأصلية");
  return {};
}
