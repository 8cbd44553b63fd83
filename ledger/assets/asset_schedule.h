#pragma once
// The depreciation plan of one year, month by month: the schedule as
// computed, whatever was posted and whatever the opening balances cover.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct ScheduleRow {
  std::int64_t asset_id = 0;
  std::string code;
  std::string name;
  std::array<Money, 12> months{};  // January first; 0 after a disposal's last month
  Money total = 0;
  bool operator==(const ScheduleRow&) const = default;
};

// Assets in code order; an asset with nothing in the year has no row. The
// year must pass year_valid.
Result<std::vector<ScheduleRow>> assets_schedule_build(Conn& c, std::int32_t year);
