/*
 * Answers the fixed-asset commands by handing their arguments to the ledger's asset functions and
 * turning the results into JSON or an error text. Each handler reads its arguments before it
 * enters `with_db`, so a malformed one is refused before the permission check.
 */
#include "app/commands/asset_commands.h"

#include "app/dispatch/handler_frame.h"
#include "app/json/asset_json.h"
#include "ledger/assets/asset_disposal.h"
#include "ledger/assets/depreciation.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/settings.h"

Reply cmd_assets_register(const Call& call) {
  auto as_of = ARG(call, std::string, "asOf");
  return with_db(call, [&](Db& db) {
    auto r = assets_register_build(db.conn, as_of);
    return r ? reply_json(assets_register_to_json(*r)) : reply_error(error_text(r.error()));
  });
}

Reply cmd_assets_schedule(const Call& call) {
  auto year = ARG(call, std::int32_t, "year");
  return with_db(call, [&](Db& db) {
    auto r = assets_schedule_build(db.conn, year);
    return r ? reply_json(schedule_rows_to_json(*r)) : reply_error(error_text(r.error()));
  });
}

Reply cmd_asset_save(const Call& call) {
  auto id = ARG(call, std::optional<std::int64_t>, "id");
  auto asset = ARG(call, NewAsset, "asset");
  return with_db(call, [&](Db& db) {
    // An absent or null id means a new asset, answered by its new id.
    if (!id) return reply_id(asset_create(db.conn, asset));
    auto r = asset_update(db.conn, *id, asset);
    // A successful update answers the id the caller gave.
    return r ? reply_id(Result<std::int64_t>(*id)) : reply_error(error_text(r.error()));
  });
}

Reply cmd_depreciation_post(const Call& call) {
  auto through = ARG(call, std::string, "through");
  return with_db(call, [&](Db& db) {
    auto r = depreciation_post_through(db.conn, through);
    if (!r) return reply_error(error_text(r.error()));
    // The array is joined by hand from ready JSON texts: no documents give "[]", two give
    // `[{…},{…}]`.
    std::string out = "[";
    for (std::size_t i = 0; i < r->size(); ++i) {
      if (i) out += ',';
      out += posted_doc_to_json((*r)[i]);
    }
    return reply_json_text(out + "]");
  });
}

Reply cmd_asset_dispose(const Call& call) {
  auto disposal = ARG(call, Disposal, "disposal");
  return with_db(call, [&](Db& db) { return reply_posted(asset_dispose_post(db.conn, disposal)); });
}

Reply cmd_set_dep_same_month(const Call& call) {
  auto same = ARG(call, bool, "same");
  // Kept as the text "1" or "0". Only the setting is written; assets already saved are not
  // touched.
  return with_db(call, [&](Db& db) { return reply_unit(settings_set(db.conn, "dep_same_month", same ? "1" : "0")); });
}
