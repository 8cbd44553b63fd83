#pragma once
// The dashboard's calendar: the comparison period before a chosen period,
// and dates and months counted back from a date. Months are counted with
// month_index (year × 12 + month − 1).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ledger/assets/asset_months.h"

// The date n months before `date` (a valid date): the same day, or the last
// day of the target month when that month is shorter. 2024-03-31 one month
// back is 2024-02-29.
std::string months_back_date(std::string_view date, std::int64_t n);

// The month "YYYY-MM" n months before the month of `date`.
std::string month_back(std::string_view date, std::int64_t n);

// The period just before from..to that touches as many calendar months:
// both ends moved back by that number of months.
std::pair<std::string, std::string> previous_period(std::string_view from, std::string_view to);
