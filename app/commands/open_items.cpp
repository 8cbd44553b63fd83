/*
 * Answers three read-only questions about open items: a party's unsettled invoices, its vouchers
 * with money left, and the lines of an invoice that can be returned. Each command reads one id and
 * gives read_then_reply a query and a converter; the query yields a list of structs and the
 * converter turns it into a JSON array.
 */
#include "app/commands/open_items.h"

#include "app/dispatch/read_reply.h"
#include "app/json/json_opt.h"

OJson open_invoices_to_json(const std::vector<OpenInvoice>& list) {
  OJson out = OJson::array();
  for (const auto& i : list) {
    // Keys appear in the answer in the order they are set here, and the tests compare the whole
    // text, so reordering these lines changes the output.
    OJson o = OJson::object();
    o["id"] = i.id;
    o["number"] = i.number;
    o["date"] = i.date;
    o["total"] = i.total;
    o["outstanding"] = i.outstanding;
    out.push_back(std::move(o));
  }
  return out;
}

OJson open_payments_to_json(const std::vector<OpenPayment>& list) {
  OJson out = OJson::array();
  for (const auto& p : list) {
    OJson o = OJson::object();
    o["id"] = p.id;
    o["kind"] = p.kind;
    o["number"] = p.number;
    o["date"] = p.date;
    o["voucher_type"] = json_opt(p.voucher_type);
    o["total"] = p.total;
    o["unallocated"] = p.unallocated;
    out.push_back(std::move(o));
  }
  return out;
}

OJson returnable_lines_to_json(const std::vector<ReturnableLine>& list) {
  OJson out = OJson::array();
  for (const auto& l : list) {
    OJson o = OJson::object();
    o["item_id"] = json_opt(l.item_id);
    o["account_id"] = json_opt(l.account_id);
    o["description"] = l.description;
    o["qty_milli"] = l.qty_milli;
    o["price"] = l.price;
    o["discount_bp"] = l.discount_bp;
    o["is_service"] = l.is_service;
    // The key is written in both cases, as an object or as null, so a reader need not test whether
    // it is present.
    if (l.rest) {
      OJson r = OJson::object();
      r["amount"] = l.rest->amount;
      r["doc_discount"] = l.rest->doc_discount;
      r["vat"] = l.rest->vat;
      o["rest"] = std::move(r);
    } else {
      o["rest"] = nullptr;
    }
    out.push_back(std::move(o));
  }
  return out;
}

Reply cmd_open_invoices(const Call& call) {
  // The argument key is partyId, although the answers use snake case; party_id is refused as a
  // missing key.
  auto party = ARG(call, std::int64_t, "partyId");
  return read_then_reply(call, [&](Db& db) { return open_invoices_list(db.conn, party); }, open_invoices_to_json);
}

Reply cmd_open_payments(const Call& call) {
  auto party = ARG(call, std::int64_t, "partyId");
  return read_then_reply(call, [&](Db& db) { return open_payments_list(db.conn, party); }, open_payments_to_json);
}

Reply cmd_returnable_lines(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  return read_then_reply(call, [&](Db& db) { return returnable_lines_list(db.conn, id); }, returnable_lines_to_json);
}
