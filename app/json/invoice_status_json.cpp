/*
 * Writes an invoice's status entry for both JSON writers, and the whole status object, which
 * reuses that entry.
 */
#include "app/json/invoice_status_json.h"

#include <string>

#include "app/json/json_opt.h"
void invoice_status_to_json(OJson& obj, std::string_view status) { obj["status"] = std::string(status); }
// The object must already be open; key() sets the comma if an entry came before.
void invoice_status_to_json(JsonOut& out, std::string_view status) { out.key("status").value(status); }

OJson invoice_status_object(const InvoiceStatus& s) {
  OJson o = OJson::object();
  o["total"] = s.total;
  o["returned"] = s.returned;
  o["allocated"] = s.allocated;
  o["outstanding"] = s.outstanding;
  invoice_status_to_json(o, s.status);
  o["paid_date"] = json_opt(s.paid_date);
  return o;
}
