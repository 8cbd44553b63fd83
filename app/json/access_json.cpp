/*
 * Turns what was read from an Access file, and the report of its conversion, into ordered JSON
 * objects. The summary takes the sizes of the loaded lists and so sends none of their rows, while
 * the report copies figures that were already worked out. Both are built key by key, and the order
 * of the assignments is the order of the keys in the answer.
 */
#include "app/json/access_json.h"

#include "app/json/json_opt.h"

namespace {

// Gives a container's size the signed 64-bit type before it is stored as a JSON number.
std::int64_t count(std::size_t n) { return static_cast<std::int64_t>(n); }

}  // namespace

OJson access_summary_to_json(const AccessData& d) {
  OJson o = OJson::object();
  o["shop"] = d.shop_name;
  o["customers"] = count(d.customers.size());
  o["suppliers"] = count(d.suppliers.size());
  o["items"] = count(d.items.size());
  o["sales"] = count(d.sales.size());
  o["purchases"] = count(d.purchases.size());
  o["payments"] = count(d.payments.size());
  o["allocations"] = count(d.allocations.size());
  return o;
}

OJson access_report_to_json(const AccessReport& r) {
  OJson o = OJson::object();
  o["shop"] = r.shop;
  o["start"] = r.start;
  o["customers"] = r.customers;
  o["suppliers"] = r.suppliers;
  o["items"] = r.items;
  o["services"] = r.services;
  o["sales"] = r.sales;
  o["purchases"] = r.purchases;
  o["returns"] = r.returns;
  o["receipts"] = r.receipts;
  o["payments"] = r.payments;
  o["allocations"] = r.allocations;
  o["opening_items"] = r.opening_items;
  o["opening_value"] = r.opening_value;
  // The key is written even without an error, with null as its value.
  o["opening_error"] = json_opt(r.opening_error);
  o["posted"] = r.posted;
  o["sales_total"] = r.sales_total;
  o["purchases_total"] = r.purchases_total;
  o["receipts_total"] = r.receipts_total;
  o["payments_total"] = r.payments_total;
  o["failed"] = r.failed;
  o["skipped"] = r.skipped;
  o["warnings"] = r.warnings;
  return o;
}
