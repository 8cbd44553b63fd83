#include "ledger/assets/depreciation_amounts.h"

#include <algorithm>

#include "ledger/assets/asset_months.h"

namespace {

std::int64_t start_index(const FixedAsset& a) { return month_index(a.start_month); }

}  // namespace

std::int64_t life_last_month(const FixedAsset& a) {
  // Saturates rather than wraps for a life no form would accept.
  std::int64_t last = 0;
  if (__builtin_add_overflow(start_index(a), a.life_months - 1, &last)) return INT64_MAX;
  return last;
}

Money accumulated_through(const FixedAsset& a, std::int64_t m) {
  if (a.life_months <= 0) return 0;
  const i128 n = std::clamp<i128>(static_cast<i128>(m) - start_index(a) + 1, 0, a.life_months);
  // At most cost − salvage, so the result always fits.
  return static_cast<Money>(div_round128(n * (static_cast<i128>(a.cost) - a.salvage), a.life_months));
}

Money monthly_depreciation(const FixedAsset& a, std::int64_t m) {
  if (m == INT64_MIN) return 0;
  return accumulated_through(a, m) - accumulated_through(a, m - 1);
}

std::int64_t disposal_last_month(bool same_month, std::string_view date) {
  return month_index(date) - (same_month ? 0 : 1);
}
