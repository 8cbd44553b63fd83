/*
 * Posts the list in w.docs in the order it stands, then ties payments to invoices.
 * access_docs_post records the new id of each posted invoice and voucher under its Access number,
 * and access_allocations finds both sides through those maps, so it must run second. A record the
 * ledger refuses is rolled back to its savepoint and listed in w.failed. Other errors, such as a
 * savepoint that cannot be opened, end the step.
 */
#include "import/access/conversion/access_posting.h"

#include <algorithm>

#include "ledger/core/money.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/vouchers.h"

namespace {

Result<PostedDoc> post(Conn& c, const AccessDoc& d) {
  if (const auto* t = std::get_if<TradeDoc>(&d.doc)) return trade_doc_post_in_tx(c, *t);
  return voucher_doc_post_in_tx(c, std::get<Voucher>(d.doc));
}

Result<std::int64_t> doc_total(Conn& c, std::int64_t id) { return sql_i64(c, "SELECT total FROM docs WHERE id = ?1", id); }

// The report's sums, held to 64 bits however many documents a file brings.
void add(std::int64_t& sum, std::int64_t v) {
  // On overflow the sum stops at the limit on the side of the added value, replacing the wrapped
  // result the builtin stored.
  if (__builtin_add_overflow(sum, v, &sum)) sum = v < 0 ? INT64_MIN : INT64_MAX;
}

}  // namespace

Status access_docs_post(AccessWork& w) {
  AccessReport& r = w.report;
  for (const AccessDoc& d : w.docs) {
    auto sp = TRY(Savepoint::begin(w.c, "access_doc"));
    auto posted = post(w.c, d);
    if (!posted) {
      sp.rollback();
      w.failed.push_back(fill("{} ({}): {}", {d.label, d.date, error_text(posted.error())}));
      continue;
    }
    TRYV(sp.release());
    ++r.posted;
    switch (d.kind) {
      case AccessDocKind::Sale:
        ++r.sales;
        // The total is read back from the posted document, so the report shows the figure the
        // ledger stored.
        add(r.sales_total, TRY(doc_total(w.c, posted->id)));
        w.posted_sales[d.access_id] = posted->id;
        break;
      case AccessDocKind::Purchase:
        ++r.purchases;
        add(r.purchases_total, TRY(doc_total(w.c, posted->id)));
        w.posted_purchases[d.access_id] = posted->id;
        break;
      case AccessDocKind::SaleReturn:
      // Returns are counted but not mapped, so an allocation cannot land on one.
      case AccessDocKind::PurchaseReturn: ++r.returns; break;
      case AccessDocKind::Receipt:
        ++r.receipts;
        add(r.receipts_total, std::get<Voucher>(d.doc).amount);
        // Receipts and payments share one map because both take their numbers from the same Access
        // payment list.
        w.posted_vouchers[d.access_id] = posted->id;
        break;
      case AccessDocKind::Payment:
        ++r.payments;
        add(r.payments_total, std::get<Voucher>(d.doc).amount);
        w.posted_vouchers[d.access_id] = posted->id;
        break;
    }
  }
  return {};
}

Status access_allocations(AccessWork& w) {
  std::vector<const AccessAllocation*> list;
  for (const AccessAllocation& a : w.data.allocations) list.push_back(&a);
  std::ranges::stable_sort(list, [](const AccessAllocation* a, const AccessAllocation* b) {
    // Allocations without a date go first. Past this test both have a date or neither does, so the
    // dereference below is reached only with two dates.
    if (a->date.has_value() != b->date.has_value()) return !a->date.has_value();
    if (a->date != b->date) return *a->date < *b->date;
    return a->id < b->id;
  });
  for (const AccessAllocation* a : list) {
    const std::string label = fill("توزيع رقم {} في Access", {num(a->id)});
    // Equal flags mean both invoices are given or neither is, and the allocation needs exactly
    // one.
    if (a->sales_invoice.has_value() == a->purchase_invoice.has_value()) {
      w.skipped.add(fill("{}: لازم يكون على فاتورة بيع أو شراء واحدة.", {label}));
      continue;
    }
    const auto& invoices = a->sales_invoice ? w.posted_sales : w.posted_purchases;
    auto invoice = invoices.find(a->sales_invoice ? *a->sales_invoice : *a->purchase_invoice);
    auto payment = a->payment ? w.posted_vouchers.find(*a->payment) : w.posted_vouchers.end();
    // Also catches an invoice or payment that was skipped earlier or refused by the ledger.
    if (invoice == invoices.end() || payment == w.posted_vouchers.end()) {
      w.skipped.add(fill("{}: الفاتورة أو الدفعة ما اتسجلتش.", {label}));
      continue;
    }
    if (a->amount < 1) {
      w.skipped.add(fill("{}: المبلغ {}.", {label, amount_format(a->amount)}));
      continue;
    }
    // Read afresh each time, since earlier allocations in this loop have already used up part of
    // the payment or the invoice.
    const Money unallocated = TRY(payment_unallocated(w.c, payment->second));
    const Money open = TRY(invoice_status(w.c, invoice->second)).outstanding;
    Money amount = a->amount;
    const Money available = std::min(unallocated, open);
    if (amount > available) {
      // Cuts the amount to what both sides can take: 400 asked, with 300 left in the payment and
      // 200 open on the invoice, allocates 200. Below zero it becomes 0, which is warned about and
      // then passed over.
      amount = std::max<Money>(available, 0);
      w.warnings.add(fill("{}: المبلغ {} أكبر من المتاح ({} في الدفعة، {} على الفاتورة)، فاتوزع {} بس.",
                          {label, amount_format(a->amount), amount_format(unallocated), amount_format(open),
                           amount_format(amount)}));
    }
    if (amount <= 0) continue;
    auto sp = TRY(Savepoint::begin(w.c, "access_doc"));
    auto done = payment_allocate(w.c, payment->second, invoice->second, amount);
    if (!done) {
      sp.rollback();
      w.failed.push_back(fill("{}: {}", {label, error_text(done.error())}));
      continue;
    }
    TRYV(sp.release());
    ++w.report.allocations;
  }
  return {};
}
