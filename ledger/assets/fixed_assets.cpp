/*
 * Reads and writes the fixed-asset rows. Create and update follow the same path: validate the
 * form, open a savepoint, write the row and its audit entry, then release; an early return in
 * between leaves neither behind. Reads share one column list and one row mapper. The same-month
 * rule is read from the settings once, at creation, and later date changes use the copy stored
 * with the asset.
 */
#include "ledger/assets/fixed_assets.h"

#include "ledger/assets/asset_months.h"
#include "ledger/assets/asset_queries.h"
#include "ledger/core/audit.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/master/codes.h"

namespace {

constexpr const char* kColumns =
    "SELECT id, code, name, category, acquired, cost, salvage, life_months, start_month, same_month "
    "FROM fixed_assets";

// Columns are read by position, so the indexes must stay in step with the order in kColumns.
Result<FixedAsset> asset_row(const Stmt& st) {
  FixedAsset a;
  a.id = TRY(st.i64(0));
  a.code = TRY(st.text(1));
  a.name = TRY(st.text(2));
  a.category = TRY(st.text(3));
  a.acquired = TRY(st.text(4));
  a.cost = TRY(st.i64(5));
  a.salvage = TRY(st.i64(6));
  a.life_months = TRY(st.i64(7));
  a.start_month = TRY(st.text(8));
  a.same_month = TRY(st.boolean(9));
  return a;
}

// Working on the month index carries over the year end: "2025-12-01" without the same-month rule
// gives "2026-01".
std::string start_month_for(std::string_view acquired, bool same_month) {
  return month_text(month_index(acquired) + (same_month ? 0 : 1));
}

std::string audit_detail(std::int64_t id, std::string_view name) {
  return std::to_string(id) + ": " + std::string(name);
}

}  // namespace

Status asset_validate(const NewAsset& a) {
  TRYV(date_valid(a.acquired));
  if (trim_view(a.name).empty()) return invalid("اسم الأصل مطلوب");
  if (a.cost <= 0) return invalid("التكلفة لازم أكبر من صفر");
  // Keeping salvage strictly below cost leaves at least one hundredth to depreciate.
  if (a.salvage < 0 || a.salvage >= a.cost) return invalid("قيمة الخردة لازم تكون أقل من التكلفة ومش سالبة");
  if (a.life_months < 1 || a.life_months > 1200) return invalid("العمر الإنتاجي لازم يكون من شهر لـ 100 سنة");
  // Salvage is below cost, so the cost's bound covers both.
  TRYV(bound_check(a.cost));
  return {};
}

Result<FixedAsset> asset_get(Conn& c, std::int64_t id) {
  auto st = TRY(c.prepare(std::string(kColumns) + " WHERE id = ?1"));
  st.bind_all(id);
  if (!TRY(st.step())) return not_found("الأصل");
  return asset_row(st);
}

Result<std::vector<FixedAsset>> assets_all(Conn& c) {
  auto st = TRY(c.prepare(std::string(kColumns) + " ORDER BY code"));
  std::vector<FixedAsset> out;
  while (TRY(st.step())) out.push_back(TRY(asset_row(st)));
  return out;
}

Result<std::int64_t> asset_create(Conn& c, const NewAsset& a) {
  TRYV(asset_validate(a));
  auto sp = TRY(Savepoint::begin(c, "asset_create"));
  std::optional<std::string> rule = TRY(settings_get(c, "dep_same_month"));
  const bool same_month = !(rule && *rule == "0");
  // The number after "FA-" is compared as an integer, because as text "FA-999" sorts above
  // "FA-1000" and the next code would repeat. An empty register yields 0 + 1, so "FA-001".
  const std::int64_t next = TRY(sql_i64(
      c, "SELECT coalesce(max(CAST(substr(code, 4) AS INTEGER)), 0) + 1 FROM fixed_assets WHERE code LIKE 'FA-%'"));
  const std::string name = trim(a.name);
  TRYV(sql_run(c,
               "INSERT INTO fixed_assets (code, name, category, acquired, cost, salvage, life_months, start_month, "
               "same_month)\n"
               "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
               code_make("FA-", next, 3), name, trim(a.category), a.acquired, a.cost, a.salvage, a.life_months,
               start_month_for(a.acquired, same_month), same_month));
  // This has to be read before the audit entry is written, since that inserts a row of its own.
  const std::int64_t id = c.last_insert_id();
  TRYV(audit_log_write(c, audit_action::create_asset, std::nullopt, audit_detail(id, name)));
  TRYV(sp.release());
  return id;
}

Status asset_update(Conn& c, std::int64_t id, const NewAsset& a) {
  TRYV(asset_validate(a));
  auto sp = TRY(Savepoint::begin(c, "asset_update"));
  const FixedAsset old = TRY(asset_get(c, id));
  const bool terms_change = a.acquired != old.acquired || a.cost != old.cost || a.salvage != old.salvage ||
                            a.life_months != old.life_months;
  if (terms_change) {
    const Money posted = TRY(posted_depreciation_total(c, id));
    // Checked apart from the total, because an asset can be disposed of with no depreciation
    // amount posted.
    const bool disposed = TRY(asset_disposal_get(c, id)).has_value();
    if (posted != 0 || disposed)
      return invalid(
          "الأصل ده عليه إهلاك مرحّل، فالتكلفة والتاريخ والعمر مايتغيروش. ألغي قيود إهلاكه الأول، أو صحّح بقيد "
          "يومية.");
  }
  // An unchanged date keeps the stored start month. A new date derives it from the asset's own
  // rule, not from today's setting, so the rule and the start month stay consistent.
  const std::string start = a.acquired == old.acquired ? old.start_month : start_month_for(a.acquired, old.same_month);
  const std::string name = trim(a.name);
  TRYV(sql_run(c,
               "UPDATE fixed_assets SET name = ?2, category = ?3, acquired = ?4, cost = ?5, salvage = ?6, "
               "life_months = ?7, start_month = ?8 WHERE id = ?1",
               id, name, trim(a.category), a.acquired, a.cost, a.salvage, a.life_months, start));
  TRYV(audit_log_write(c, audit_action::update_asset, std::nullopt, audit_detail(id, name)));
  TRYV(sp.release());
  return {};
}
