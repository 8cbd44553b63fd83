#include "ledger/posting/invoice_status.h"

#include <utility>

#include "ledger/core/row_readers.h"
#include "ledger/core/try.h"

namespace {

// Returns count against a credit invoice only when they are credit returns
// themselves and have not been voided; a cash return was settled in cash.
constexpr const char* kCountedReturns =
    "FROM docs d WHERE d.ref_doc_id = ?1 AND d.payment = 'credit' "
    "AND d.kind IN ('sale_return', 'purchase_return') "
    "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)";

Result<Money> narrow(i128 v) {
  if (v > INT64_MAX || v < INT64_MIN) return fail(error_db("integer overflow"));
  return static_cast<Money>(v);
}

// The date on which the running sum of returns and allocations, in date
// order, first reaches the total; none when it never does.
Result<std::optional<std::string>> settlement_date(Conn& c, std::int64_t invoice_id, Money total) {
  auto st = TRY(c.prepare(std::string("SELECT d.date, d.total ") + kCountedReturns +
                          " UNION ALL SELECT p.date, a.amount FROM allocations a "
                          "JOIN docs p ON p.id = a.payment_id WHERE a.invoice_id = ?1 ORDER BY 1"));
  st.bind_all(invoice_id);
  i128 running = 0;
  while (TRY(st.step())) {
    auto row = TRY(text_amount_row_read(st));
    running += row.amount;
    if (running >= total) return std::optional<std::string>(std::move(row.text));
  }
  return std::optional<std::string>{};
}

}  // namespace

Result<bool> doc_is_voided(Conn& c, std::int64_t doc_id) {
  auto st = TRY(c.prepare("SELECT EXISTS(SELECT 1 FROM voided WHERE doc_id = ?1)"));
  st.bind_all(doc_id);
  if (!TRY(st.step())) return fail(error_db("query returned no row"));
  return TRY(st.boolean(0));
}

Result<InvoiceStatus> invoice_status(Conn& c, std::int64_t doc_id) {
  std::string kind, date;
  std::optional<std::string> payment;
  InvoiceStatus s;
  {
    auto st = TRY(c.prepare("SELECT kind, payment, total, date FROM docs WHERE id = ?1"));
    st.bind_all(doc_id);
    if (!TRY(st.step())) return not_found("الفاتورة");
    kind = TRY(st.text(0));
    payment = TRY(st.opt_text(1));
    s.total = TRY(st.i64(2));
    date = TRY(st.text(3));
  }
  if (kind != "sale" && kind != "purchase") return invalid("حالة السداد للفواتير بس");

  if (TRY(doc_is_voided(c, doc_id))) {
    s.status = "voided";
    return s;
  }
  if (payment == "cash") {
    s.status = "paid";
    s.allocated = s.total;
    s.paid_date = date;
    return s;
  }

  s.returned = TRY(sql_i64(c, std::string("SELECT coalesce(sum(d.total), 0) ") + kCountedReturns, doc_id));
  s.allocated = TRY(sql_i64(c, "SELECT coalesce(sum(amount), 0) FROM allocations WHERE invoice_id = ?1", doc_id));
  s.outstanding = TRY(narrow(static_cast<i128>(s.total) - s.returned - s.allocated));

  if (s.outstanding <= 0) {
    s.status = "paid";
    auto settled = TRY(settlement_date(c, doc_id, s.total));
    // A payment dated before the invoice still settles it on its own date.
    if (settled) s.paid_date = *settled < date ? date : *settled;
  } else {
    s.status = s.returned > 0 || s.allocated > 0 ? "partial" : "unpaid";
  }
  return s;
}
