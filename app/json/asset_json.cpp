/*
 * Builds the answers for the asset register and for the depreciation schedule. The register puts
 * its rows through one helper and adds the register's totals beside those of the books, copied
 * without being compared or recomputed. The schedule is a bare array with one object per asset.
 */
#include "app/json/asset_json.h"

#include "app/json/json_opt.h"
namespace {

OJson asset_row_to_json(const AssetRow& r) {
  OJson o = OJson::object();
  o["id"] = r.id;
  o["code"] = r.code;
  o["name"] = r.name;
  o["category"] = r.category;
  o["acquired"] = r.acquired;
  o["cost"] = r.cost;
  o["salvage"] = r.salvage;
  o["life_months"] = r.life_months;
  o["start_month"] = r.start_month;
  o["same_month"] = r.same_month;
  o["monthly"] = r.monthly;
  o["accumulated"] = r.accumulated;
  o["book_value"] = r.book_value;
  o["booked"] = r.booked;
  o["unposted"] = r.unposted;
  o["status"] = std::string(choice_text(r.status));
  // Both disposal keys stay in the row when their values are absent, as null, so rows all have the
  // same keys.
  o["disposed_on"] = json_opt(r.disposed_on);
  o["disposal_doc_id"] = json_opt(r.disposal_doc_id);
  o["proceeds"] = r.proceeds;
  return o;
}

}  // namespace

OJson assets_register_to_json(const AssetsRegister& r) {
  OJson rows = OJson::array();
  for (const AssetRow& row : r.rows) rows.push_back(asset_row_to_json(row));
  OJson o = OJson::object();
  o["as_of"] = r.as_of;
  // The finished array is moved in, which spares a second copy of the rows; it must not be used
  // afterwards.
  o["rows"] = std::move(rows);
  o["register_cost"] = r.register_cost;
  o["books_cost"] = r.books_cost;
  o["register_booked"] = r.register_booked;
  o["books_accumulated"] = r.books_accumulated;
  return o;
}

OJson schedule_rows_to_json(const std::vector<ScheduleRow>& rows) {
  OJson out = OJson::array();
  for (const ScheduleRow& r : rows) {
    // Made anew for each asset, because it is moved into that asset's object below. It gets as
    // many entries as r.months holds, in the same order.
    OJson months = OJson::array();
    for (Money m : r.months) months.push_back(m);
    OJson o = OJson::object();
    o["asset_id"] = r.asset_id;
    o["code"] = r.code;
    o["name"] = r.name;
    o["months"] = std::move(months);
    o["total"] = r.total;
    out.push_back(std::move(o));
  }
  return out;
}
