/*
 * Builds the answer to `doc_get` in two stages. Loading gathers the stored document, its
 * allocations and its journal entry into one `DocView`, adding an invoice status or an unallocated
 * amount only for the kinds that have one; rendering then turns that struct into JSON without
 * touching the database. The command handler joins the two through `read_then_reply`. A failed
 * read ends the load at once, so a half-filled view is never rendered.
 */
#include "app/commands/doc_view.h"

#include "app/dispatch/handler_frame.h"
#include "app/dispatch/read_reply.h"
#include "app/json/invoice_status_json.h"
#include "app/json/json_opt.h"
#include "ledger/core/try.h"
#include "ledger/posting/allocation.h"

namespace {

// The keys are set in the order the answer shows them, and the test compares the whole text, so
// moving a line here changes the output.
OJson header_to_json(const DocHeader& h, const std::vector<DocLine>& lines) {
  OJson o = OJson::object();
  o["id"] = h.id;
  o["kind"] = h.kind;
  o["number"] = h.number;
  o["date"] = h.date;
  o["party_id"] = json_opt(h.party_id);
  o["party"] = json_opt(h.party);
  o["payment"] = json_opt(h.payment);
  o["voucher_type"] = json_opt(h.voucher_type);
  o["ref_doc_id"] = json_opt(h.ref_doc_id);
  o["note"] = h.note;
  o["voided_by"] = json_opt(h.voided_by);
  o["discount"] = h.discount;
  o["subtotal"] = h.subtotal;
  o["vat"] = h.vat;
  o["total"] = h.total;
  OJson out_lines = OJson::array();
  for (const auto& l : lines) {
    OJson j = OJson::object();
    j["item_id"] = json_opt(l.item_id);
    j["account_id"] = json_opt(l.account_id);
    j["description"] = l.description;
    j["qty_milli"] = l.qty_milli;
    j["price"] = l.price;
    j["discount_bp"] = l.discount_bp;
    j["amount"] = l.amount;
    j["vat"] = l.vat;
    j["cost"] = l.cost;
    j["doc_discount"] = l.doc_discount;
    out_lines.push_back(std::move(j));
  }
  o["lines"] = std::move(out_lines);
  return o;
}

}  // namespace

Result<DocView> doc_view_load(Conn& c, std::int64_t doc_id) {
  DocView v;
  v.doc = TRY(doc_load(c, doc_id));
  // A reference into `v`, so the document has to be loaded before the kind is examined.
  const DocHeader& h = v.doc.header;
  if (h.kind == "sale" || h.kind == "purchase") v.status = TRY(invoice_status(c, doc_id));
  // The party is part of the condition: a receipt of other revenue has none, and its amount stays
  // null rather than 0, which would read as fully allocated.
  if ((h.kind == "receipt" || h.kind == "payment") && h.party_id) v.unallocated = TRY(payment_unallocated(c, doc_id));
  v.allocations = TRY(doc_allocations(c, doc_id));
  v.entry = TRY(doc_journal_lines(c, doc_id));
  return v;
}

OJson doc_view_to_json(const DocView& v) {
  OJson allocations = OJson::array();
  for (const auto& a : v.allocations) {
    OJson o = OJson::object();
    o["payment_id"] = a.payment_id;
    o["invoice_id"] = a.invoice_id;
    o["payment_number"] = a.payment_number;
    o["invoice_number"] = a.invoice_number;
    o["amount"] = a.amount;
    allocations.push_back(std::move(o));
  }
  OJson entry = OJson::array();
  for (const auto& e : v.entry) {
    OJson o = OJson::object();
    o["account_code"] = e.account_code;
    o["account_name"] = e.account_name;
    o["party_name"] = json_opt(e.party_name);
    o["debit"] = e.debit;
    o["credit"] = e.credit;
    o["memo"] = e.memo;
    entry.push_back(std::move(o));
  }
  OJson out = OJson::object();
  out["doc"] = header_to_json(v.doc.header, v.doc.lines);
  // The key is present for every kind, with null where the document has no settlement.
  out["status"] = v.status ? invoice_status_object(*v.status) : OJson(nullptr);
  out["allocations"] = std::move(allocations);
  out["unallocated"] = json_opt(v.unallocated);
  out["entry"] = std::move(entry);
  return out;
}

Reply cmd_doc_get(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  return read_then_reply(call, [&](Db& db) { return doc_view_load(db.conn, id); }, doc_view_to_json);
}
