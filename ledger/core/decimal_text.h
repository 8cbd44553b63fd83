#pragma once
// The plain (ungrouped) text forms of amounts and quantities that messages
// carry. The grouped form is amount_format in ledger/core/money.h.
#include <cstdint>
#include <string>

#include "ledger/core/money.h"

// v divided by 10^places, with no trailing zeros and no point when whole:
// (123450, 2) gives 1234.5, (10000, 2) gives 100, (2500, 3) gives 2.5,
// (-50, 2) gives -0.5.
std::string shortest_decimal(i128 v, int places);
// Money in currency units, shortest form.
std::string amount_short_text(i128 amount);
// Thousandths in units, shortest form.
std::string qty_short_text(i128 qty_milli);
// Whole units, a point and two digits, no grouping: 123456 gives 1234.56,
// 5 gives 0.05, -50 gives -0.50 (the sign is kept below one unit too).
std::string plain_amount_text(std::int64_t amount);
