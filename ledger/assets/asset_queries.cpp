/*
 * Reads an asset's depreciation and disposal straight from the tables, keeping no state and
 * writing nothing. Callers pass months as indexes; month_text turns them into the stored
 * "YYYY-MM", so the SQL compares months as text. That gives calendar order because years are
 * padded to four digits. Rows whose document appears in voided are filtered out in the
 * depreciation and disposal queries alike, so any new query on these tables needs the same
 * condition.
 */
#include "ledger/assets/asset_queries.h"

#include "ledger/assets/asset_months.h"
#include "ledger/core/try.h"

Result<std::optional<std::int64_t>> opening_first_month(Conn& c) {
  std::optional<std::string> date =
      TRY(sql_opt_text(c, "SELECT date FROM docs WHERE kind = 'opening' ORDER BY date LIMIT 1"));
  if (!date) return std::optional<std::int64_t>{};
  const std::int64_t m = month_index(*date);
  // An opening dated 2024-12-31 gives 2025-01, index 24300; one dated 2024-12-30 gives December
  // itself, index 24299.
  return std::optional<std::int64_t>(is_month_last_date(*date) ? m + 1 : m);
}

Result<bool> depreciation_month_posted(Conn& c, std::int64_t asset_id, std::int64_t m) {
  return TRY(sql_i64(c,
                     "SELECT EXISTS(SELECT 1 FROM asset_depreciation x WHERE asset_id = ?1 AND month = ?2 AND "
                     "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id))",
                     asset_id, month_text(m))) != 0;
}

Result<std::set<std::string>> depreciation_months_posted(Conn& c, std::int64_t asset_id) {
  auto st = TRY(c.prepare(
      "SELECT month FROM asset_depreciation x WHERE asset_id = ?1 AND "
      "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)"));
  st.bind_all(asset_id);
  std::set<std::string> out;
  while (TRY(st.step())) out.insert(TRY(st.text(0)));
  return out;
}

// The bound is inclusive, and coalesce turns the NULL sum of no rows into 0.
Result<Money> posted_depreciation_through(Conn& c, std::int64_t asset_id, std::int64_t m) {
  return sql_i64(c,
                 "SELECT coalesce(sum(amount), 0) FROM asset_depreciation x WHERE asset_id = ?1 AND month <= ?2 AND "
                 "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)",
                 asset_id, month_text(m));
}

// The two bounds are independent: m limits the month depreciated, date limits the document
// carrying it. January's amount in a document dated 2025-07-05 is left out as of 2025-06-30.
Result<Money> posted_depreciation_booked(Conn& c, std::int64_t asset_id, std::int64_t m, std::string_view date) {
  return sql_i64(c,
                 "SELECT coalesce(sum(x.amount), 0) FROM asset_depreciation x JOIN docs d ON d.id = x.doc_id "
                 "WHERE x.asset_id = ?1 AND x.month <= ?2 AND d.date <= ?3 AND "
                 "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)",
                 asset_id, month_text(m), date);
}

Result<Money> posted_depreciation_total(Conn& c, std::int64_t asset_id) {
  return sql_i64(c,
                 "SELECT coalesce(sum(amount), 0) FROM asset_depreciation x WHERE asset_id = ?1 AND "
                 "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)",
                 asset_id);
}

Result<std::optional<std::string>> depreciation_posted_after(Conn& c, std::int64_t asset_id, std::int64_t m) {
  return sql_opt_text(c,
                      "SELECT min(month) FROM asset_depreciation x WHERE asset_id = ?1 AND month > ?2 AND "
                      "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)",
                      asset_id, month_text(m));
}

Result<std::optional<AssetDisposal>> asset_disposal_get(Conn& c, std::int64_t asset_id) {
  auto st = TRY(c.prepare(
      "SELECT doc_id, date, proceeds FROM asset_disposals x WHERE asset_id = ?1 AND "
      "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id)"));
  st.bind_all(asset_id);
  // No row means never disposed of, or each disposal voided; both give an empty optional, not an
  // error.
  if (!TRY(st.step())) return std::optional<AssetDisposal>{};
  AssetDisposal d;
  d.doc_id = TRY(st.i64(0));
  d.date = TRY(st.text(1));
  d.proceeds = TRY(st.i64(2));
  return std::optional<AssetDisposal>(std::move(d));
}
