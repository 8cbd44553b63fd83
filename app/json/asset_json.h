#pragma once
// The JSON answers of the fixed-asset commands, keys in the order the asset
// screens read them.
#include <vector>

#include "ledger/assets/asset_register.h"
#include "ledger/assets/asset_schedule.h"
#include "ledger/core/json.h"

// {"as_of", "rows", "register_cost", "books_cost", "register_booked",
// "books_accumulated"}; each row with the asset's fields, then its position.
OJson assets_register_to_json(const AssetsRegister& r);
// [{"asset_id", "code", "name", "months" (twelve integers), "total"}, ...]
OJson schedule_rows_to_json(const std::vector<ScheduleRow>& rows);
