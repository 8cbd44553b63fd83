/*
 * Reads posted documents back for display and for further postings, without writing anything. The
 * functions fetch columns by position, so a change to a SELECT list must be carried into the
 * indexes below it. Simple lookups copy rows into structs, while the lists of open invoices and
 * returnable lines also compute: the first asks invoice_status what is still owed, the second
 * takes earlier returns off the invoice and passes both to return_rest. Several queries may run in
 * one call and no transaction is opened here, so a caller that needs one consistent view must hold
 * its own.
 */
#include "ledger/posting/doc_queries.h"

#include <algorithm>
#include <map>

#include "ledger/core/try.h"
#include "ledger/posting/invoice_status.h"

Result<LoadedDoc> doc_load(Conn& c, std::int64_t doc_id) {
  LoadedDoc doc;
  {
    // The outer joins keep documents that have no party, no employee or no void. A party's name
    // wins over an employee's, and reversal_id is NULL unless the document was voided.
    auto st = TRY(c.prepare(
        "SELECT d.id, d.kind, d.number, d.date, d.party_id, coalesce(p.name, e.name), d.payment, "
        "d.voucher_type, d.ref_doc_id, d.note, d.subtotal, d.vat, d.total, v.reversal_id, d.discount "
        "FROM docs d LEFT JOIN parties p ON p.id = d.party_id "
        "LEFT JOIN employees e ON e.id = d.employee_id "
        "LEFT JOIN voided v ON v.doc_id = d.id WHERE d.id = ?1"));
    st.bind_all(doc_id);
    if (!TRY(st.step())) return not_found("المستند");
    DocHeader& h = doc.header;
    h.id = TRY(st.i64(0));
    h.kind = TRY(st.text(1));
    h.number = TRY(st.i64(2));
    h.date = TRY(st.text(3));
    h.party_id = TRY(st.opt_i64(4));
    h.party = TRY(st.opt_text(5));
    h.payment = TRY(st.opt_text(6));
    h.voucher_type = TRY(st.opt_text(7));
    h.ref_doc_id = TRY(st.opt_i64(8));
    h.note = TRY(st.text(9));
    h.subtotal = TRY(st.i64(10));
    h.vat = TRY(st.i64(11));
    h.total = TRY(st.i64(12));
    h.voided_by = TRY(st.opt_i64(13));
    h.discount = TRY(st.i64(14));
  }
  auto st = TRY(c.prepare(
      "SELECT item_id, account_id, description, qty_milli, price, discount_bp, amount, vat, cost, doc_discount "
      "FROM doc_lines WHERE doc_id = ?1 ORDER BY id"));
  st.bind_all(doc_id);
  while (TRY(st.step())) {
    DocLine l;
    l.item_id = TRY(st.opt_i64(0));
    l.account_id = TRY(st.opt_i64(1));
    l.description = TRY(st.text(2));
    l.qty_milli = TRY(st.i64(3));
    l.price = TRY(st.i64(4));
    l.discount_bp = TRY(st.i64(5));
    l.amount = TRY(st.i64(6));
    l.vat = TRY(st.i64(7));
    l.cost = TRY(st.i64(8));
    l.doc_discount = TRY(st.i64(9));
    doc.lines.push_back(std::move(l));
  }
  return doc;
}

// A document without journal lines, or an id that does not exist, gives an empty list and not an
// error.
Result<std::vector<EntryLine>> doc_journal_lines(Conn& c, std::int64_t doc_id) {
  auto st = TRY(c.prepare(
      "SELECT a.code, a.name, coalesce(p.name, e.name), l.debit, l.credit, l.memo "
      "FROM journal_lines l JOIN journal_entries j ON j.id = l.entry_id "
      "JOIN accounts a ON a.id = l.account_id "
      "LEFT JOIN parties p ON p.id = l.party_id LEFT JOIN employees e ON e.id = l.employee_id "
      "WHERE j.doc_id = ?1 ORDER BY l.id"));
  st.bind_all(doc_id);
  std::vector<EntryLine> out;
  while (TRY(st.step())) {
    EntryLine l;
    l.account_code = TRY(st.text(0));
    l.account_name = TRY(st.text(1));
    l.party_name = TRY(st.opt_text(2));
    l.debit = TRY(st.i64(3));
    l.credit = TRY(st.i64(4));
    l.memo = TRY(st.text(5));
    out.push_back(std::move(l));
  }
  return out;
}

// The document may stand on either side: a voucher lists the invoices it settles, an invoice the
// vouchers that settle it. The single bound id serves both comparisons.
Result<std::vector<DocAllocation>> doc_allocations(Conn& c, std::int64_t doc_id) {
  auto st = TRY(c.prepare(
      "SELECT a.payment_id, a.invoice_id, p.number, i.number, a.amount FROM allocations a "
      "JOIN docs p ON p.id = a.payment_id JOIN docs i ON i.id = a.invoice_id "
      "WHERE a.payment_id = ?1 OR a.invoice_id = ?1 ORDER BY a.id"));
  st.bind_all(doc_id);
  std::vector<DocAllocation> out;
  while (TRY(st.step())) {
    DocAllocation a;
    a.payment_id = TRY(st.i64(0));
    a.invoice_id = TRY(st.i64(1));
    a.payment_number = TRY(st.i64(2));
    a.invoice_number = TRY(st.i64(3));
    a.amount = TRY(st.i64(4));
    out.push_back(a);
  }
  return out;
}

// Works in two passes: the candidates are read completely and their statement closed, then
// invoice_status runs once for each. The order by date and id carries over to the result, so the
// oldest invoice comes first.
Result<std::vector<OpenInvoice>> open_invoices_list(Conn& c, std::int64_t party_id) {
  std::vector<OpenInvoice> candidates;
  {
    auto st = TRY(c.prepare(
        "SELECT d.id, d.number, d.date, d.total FROM docs d "
        "WHERE d.party_id = ?1 AND d.kind IN ('sale', 'purchase') AND d.payment = 'credit' "
        "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) ORDER BY d.date, d.id"));
    st.bind_all(party_id);
    while (TRY(st.step())) {
      OpenInvoice inv;
      inv.id = TRY(st.i64(0));
      inv.number = TRY(st.i64(1));
      inv.date = TRY(st.text(2));
      inv.total = TRY(st.i64(3));
      candidates.push_back(std::move(inv));
    }
  }
  std::vector<OpenInvoice> out;
  for (auto& inv : candidates) {
    auto s = TRY(invoice_status(c, inv.id));
    // Settled invoices drop out here, as does one whose outstanding amount has gone below zero.
    if (s.outstanding <= 0) continue;
    inv.outstanding = s.outstanding;
    out.push_back(std::move(inv));
  }
  return out;
}

// First gathers the returns made against the invoice, both as quantities by item and as whole
// documents, then walks the invoice's lines and takes those quantities off. Voided returns are
// left out, so what they took becomes returnable again.
Result<std::vector<ReturnableLine>> returnable_lines_list(Conn& c, std::int64_t invoice_id) {
  auto kind = TRY(sql_opt_text(c, "SELECT kind FROM docs WHERE id = ?1", invoice_id));
  // sql_opt_text cannot tell a missing row from a NULL kind; kind is NOT NULL.
  if (!kind) return not_found("الفاتورة");
  if (*kind != "sale" && *kind != "purchase") return invalid("المرتجع بيكون من فاتورة بيع أو شراء");

  // Cash and credit returns alike take quantity back from the invoice.
  std::map<std::int64_t, std::int64_t> returned;
  std::vector<RestReturn> earlier;
  {
    auto st = TRY(c.prepare(
        "SELECT d.id, d.discount, l.item_id, l.qty_milli, l.price, l.discount_bp, l.amount, l.doc_discount, l.vat, "
        "l.cost FROM doc_lines l JOIN docs d ON d.id = l.doc_id "
        "WHERE d.ref_doc_id = ?1 AND d.kind IN ('sale_return', 'purchase_return') "
        "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) ORDER BY d.id, l.id"));
    st.bind_all(invoice_id);
    std::int64_t doc = 0;
    while (TRY(st.step())) {
      const std::int64_t id = TRY(st.i64(0));
      // Rows arrive sorted by return document, so a change of id starts a new group. The empty
      // test covers the first row whatever its id.
      if (earlier.empty() || id != doc) {
        doc = id;
        earlier.push_back({TRY(st.i64(1)), {}});
      }
      RestReturnLine l;
      l.item_id = TRY(st.opt_i64(2));
      const std::int64_t qty = TRY(st.i64(3));
      l.price = TRY(st.i64(4));
      l.discount_bp = TRY(st.i64(5));
      // The order is amount, document discount, vat, cost, and the invoice lines below must fill
      // theirs the same way.
      l.held = {TRY(st.i64(6)), TRY(st.i64(7)), TRY(st.i64(8)), TRY(st.i64(9))};
      // Lines without an item have no key to match on; they reach return_rest but reduce no
      // quantity here.
      if (l.item_id) returned[*l.item_id] += qty;
      earlier.back().lines.push_back(l);
    }
  }

  auto st = TRY(c.prepare(
      "SELECT l.item_id, l.account_id, l.description, l.qty_milli, l.price, l.discount_bp, "
      "coalesce(i.is_service, 0), l.amount, l.doc_discount, l.vat, l.cost "
      "FROM doc_lines l LEFT JOIN items i ON i.id = l.item_id WHERE l.doc_id = ?1 ORDER BY l.id"));
  st.bind_all(invoice_id);
  std::vector<ReturnableLine> out;
  std::vector<RestInvoiceLine> invoice;
  while (TRY(st.step())) {
    ReturnableLine l;
    l.item_id = TRY(st.opt_i64(0));
    l.account_id = TRY(st.opt_i64(1));
    l.description = TRY(st.text(2));
    l.qty_milli = TRY(st.i64(3));
    l.price = TRY(st.i64(4));
    l.discount_bp = TRY(st.i64(5));
    l.is_service = TRY(st.boolean(6));
    if (l.item_id) {
      // An item's returned quantity is used up by its earlier lines first.
      auto it = returned.find(*l.item_id);
      if (it != returned.end()) {
        // With 6000 returned and two lines of 5000 and 3000 for the item, the first gives up 5000
        // and drops to 0, the second gives up 1000 and keeps 2000. The floor at zero keeps a line
        // from growing if the returned sum is negative.
        const std::int64_t take = std::max<std::int64_t>(0, std::min(l.qty_milli, it->second));
        it->second -= take;
        l.qty_milli -= take;
      }
    }
    // Every invoice line is recorded, even with nothing left, whereas out receives only lines with
    // quantity remaining. This must come before l is moved into out.
    invoice.push_back({l.item_id, l.price, l.discount_bp, l.qty_milli,
                       {TRY(st.i64(7)), TRY(st.i64(8)), TRY(st.i64(9)), TRY(st.i64(10))}});
    if (l.qty_milli > 0) out.push_back(std::move(l));
  }
  // When return_rest gives no result, the rest fields keep their initial state. Otherwise it must
  // hold one entry for each line in out, in the same order, since the two are matched by index.
  if (auto rest = return_rest(invoice, earlier))
    for (std::size_t i = 0; i < out.size(); ++i) out[i].rest = (*rest)[i];
  return out;
}
