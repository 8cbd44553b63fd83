/*
 * Lays out a year's depreciation from the schedule alone, reading the books only for disposals,
 * which cut an asset's months short.
 */
#include "ledger/assets/asset_schedule.h"

#include <optional>

#include "ledger/assets/asset_queries.h"
#include "ledger/assets/depreciation_amounts.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/try.h"

Result<std::vector<ScheduleRow>> assets_schedule_build(Conn& c, std::int32_t year) {
  TRYV(year_valid(year));
  std::vector<ScheduleRow> out;
  for (const FixedAsset& a : TRY(assets_all(c))) {
    std::optional<std::int64_t> limit;
    // Without a disposal limit stays empty and the asset's life alone ends the plan.
    if (auto disposal = TRY(asset_disposal_get(c, a.id))) limit = disposal_last_month(a.same_month, disposal->date);
    ScheduleRow row{a.id, a.code, a.name, {}, 0};
    for (int k = 0; k < 12; ++k) {
      // The same index month_index gives: January 2025 is 2025 × 12 + 0 = 24300.
      const std::int64_t m = static_cast<std::int64_t>(year) * 12 + k;
      row.months[k] = !limit || m <= *limit ? monthly_depreciation(a, m) : 0;
      row.total += row.months[k];  // the months of one life sum to at most cost − salvage
    }
    if (row.total > 0) out.push_back(std::move(row));
  }
  return out;
}
