#pragma once
// The straight-line arithmetic of one asset, by month index. The amount due
// by a month is rounded cumulatively, not month by month, so the months of
// the life add up to exactly cost − salvage and differ by at most one
// hundredth.
#include <cstdint>
#include <string_view>

#include "ledger/assets/fixed_assets.h"
#include "ledger/core/money.h"

// The last month of the asset's life.
std::int64_t life_last_month(const FixedAsset& a);
// Depreciation of the start month through month m: 0 before the start,
// cost − salvage from the last month of the life on.
Money accumulated_through(const FixedAsset& a, std::int64_t m);
Money monthly_depreciation(const FixedAsset& a, std::int64_t m);
// The last month depreciated for an asset disposed of on the date: its month
// with the same-month rule, else the month before.
std::int64_t disposal_last_month(bool same_month, std::string_view date);
