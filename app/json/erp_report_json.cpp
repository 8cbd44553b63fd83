/*
 * Copies the ERP import's report into one ordered JSON object, with a missing opening error
 * written as null so that its key is still there.
 */
#include "app/json/erp_report_json.h"

#include "app/json/json_opt.h"

OJson erp_report_to_json(const ErpReport& r) {
  OJson o = OJson::object();
  o["company"] = r.company;
  o["start"] = r.start;
  o["accounts"] = r.accounts;
  o["customers"] = r.customers;
  o["suppliers"] = r.suppliers;
  o["items"] = r.items;
  o["opening_error"] = json_opt(r.opening_error);
  o["posted"] = r.posted;
  o["assets"] = r.assets;
  o["depreciation_docs"] = r.depreciation_docs;
  o["failed"] = r.failed;
  o["skipped"] = r.skipped;
  return o;
}
