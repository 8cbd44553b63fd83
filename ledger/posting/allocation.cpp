/*
 * Ties vouchers to invoices through rows in allocations and works out what a voucher has left.
 * payment_allocate loads both documents, goes through its refusals and only then writes the
 * allocation and its audit row. It opens no transaction, so the caller's has to cover the checks
 * and both writes together. What is left is computed at each read from the total and the
 * allocations.
 */
#include "ledger/posting/allocation.h"

#include <string_view>

#include "ledger/core/audit.h"
#include "ledger/core/decimal_text.h"
#include "ledger/core/try.h"
#include "ledger/posting/invoice_status.h"

namespace {

// Sales and purchases each accept their own voucher types. Other invoice kinds, returns included,
// pair with nothing, and neither does a voucher without a type.
bool pairs_with(std::string_view invoice_kind, std::string_view voucher_kind,
                const std::optional<std::string>& voucher_type) {
  if (voucher_kind != "receipt" && voucher_kind != "payment") return false;
  if (!voucher_type) return false;
  const std::string& t = *voucher_type;
  if (invoice_kind == "sale") return t == "customer_receipt" || t == "discount_allowed" || t == "bad_debt";
  if (invoice_kind == "purchase") return t == "supplier_payment" || t == "discount_earned";
  return false;
}

// Columns: id, kind, number, date, voucher_type, total, remaining.
Result<OpenPayment> open_payment_row_map(const Stmt& st) {
  OpenPayment p;
  p.id = TRY(st.i64(0));
  p.kind = TRY(st.text(1));
  p.number = TRY(st.i64(2));
  p.date = TRY(st.text(3));
  p.voucher_type = TRY(st.opt_text(4));
  p.total = TRY(st.i64(5));
  p.unallocated = TRY(st.i64(6));
  return p;
}

}  // namespace

Result<Money> payment_allocated_sum(Conn& c, std::int64_t payment_id) {
  // A sum over no rows is NULL; coalesce makes it 0, for a voucher not yet allocated and for an
  // unknown id alike.
  return sql_i64(c, "SELECT coalesce(sum(amount), 0) FROM allocations WHERE payment_id = ?1", payment_id);
}

Status payment_allocate(Conn& c, std::int64_t payment_id, std::int64_t invoice_id, Money amount) {
  if (amount < 1) return invalid("المبلغ لازم أكبر من صفر");
  TRYV(bound_check(amount));

  std::string v_kind;
  std::optional<std::int64_t> v_party;
  Money v_total = 0;
  std::optional<std::string> v_type;
  {
    auto st = TRY(c.prepare("SELECT kind, party_id, total, voucher_type FROM docs WHERE id = ?1"));
    st.bind_all(payment_id);
    if (!TRY(st.step())) return not_found("السند");
    v_kind = TRY(st.text(0));
    v_party = TRY(st.opt_i64(1));
    v_total = TRY(st.i64(2));
    v_type = TRY(st.opt_text(3));
  }
  std::string i_kind;
  std::optional<std::int64_t> i_party;
  std::optional<std::string> i_payment;
  {
    auto st = TRY(c.prepare("SELECT kind, party_id, payment FROM docs WHERE id = ?1"));
    st.bind_all(invoice_id);
    if (!TRY(st.step())) return not_found("الفاتورة");
    i_kind = TRY(st.text(0));
    i_party = TRY(st.opt_i64(1));
    i_payment = TRY(st.opt_text(2));
  }
  // Tested before party and amounts, so a customer receipt aimed at a purchase gets this answer
  // even when the purchase is fully settled.
  if (!pairs_with(i_kind, v_kind, v_type)) return invalid("السند ده مينفعش يتوزع على الفاتورة دي");
  if (TRY(doc_is_voided(c, payment_id)) || TRY(doc_is_voided(c, invoice_id)))
    return invalid("مينفعش التوزيع على مستند ملغي");
  if (i_payment != "credit") return invalid("الفاتورة النقدية مدفوعة بالفعل");
  if (v_party != i_party) return invalid("السند والفاتورة لازم يكونوا لنفس العميل/المورد");

  const Money allocated = TRY(payment_allocated_sum(c, payment_id));
  // Widened so that the addition cannot overflow. With 300 of 500 allocated, 200 more passes and
  // 201 is refused.
  if (static_cast<i128>(amount) + allocated > v_total)
    return invalid("المتاح للتوزيع من السند " + plain_amount_text(v_total - allocated) + " بس");
  const InvoiceStatus status = TRY(invoice_status(c, invoice_id));
  // Outstanding can be below zero when goods come back after payment. Since amount is at least 1,
  // nothing more can then be allocated.
  if (amount > status.outstanding)
    return invalid("المتبقي على الفاتورة " + plain_amount_text(status.outstanding) + " بس");

  // One row is kept for each voucher and invoice: 300 and then 200 leave a single row of 500,
  // while the audit log gets a row per call.
  TRYV(sql_run(c,
               "INSERT INTO allocations (payment_id, invoice_id, amount) VALUES (?1, ?2, ?3)\n"
               "         ON CONFLICT(payment_id, invoice_id) DO UPDATE SET amount = amount + excluded.amount",
               payment_id, invoice_id, amount));
  return audit_log_write(c, "allocate", payment_id,
                         "invoice=" + integer_format(invoice_id) + " amount=" + integer_format(amount));
}

Result<std::vector<OpenPayment>> open_payments_list(Conn& c, std::int64_t party_id) {
  // The voucher types repeat those in pairs_with, so a new type has to be added in both places.
  // SQLite lets WHERE use the alias remaining, which saves repeating the subquery.
  auto st = TRY(
      c.prepare("SELECT d.id, d.kind, d.number, d.date, d.voucher_type, d.total, "
                "d.total - coalesce((SELECT sum(amount) FROM allocations a WHERE a.payment_id = d.id), 0) AS remaining "
                "FROM docs d WHERE d.party_id = ?1 AND d.kind IN ('receipt', 'payment') "
                "AND d.voucher_type IN ('customer_receipt', 'discount_allowed', 'bad_debt', 'supplier_payment', "
                "'discount_earned') "
                "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) "
                "AND remaining > 0 ORDER BY d.date, d.id"));
  st.bind_all(party_id);
  std::vector<OpenPayment> out;
  while (TRY(st.step())) out.push_back(TRY(open_payment_row_map(st)));
  return out;
}

Result<Money> payment_unallocated(Conn& c, std::int64_t doc_id) {
  // An unknown id yields no row, so this read fails where payment_allocated_sum would return 0.
  return sql_i64(c,
                 "SELECT d.total - coalesce((SELECT sum(amount) FROM allocations WHERE payment_id = d.id), 0)\n"
                 "         FROM docs d WHERE d.id = ?1",
                 doc_id);
}
