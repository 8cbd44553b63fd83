#pragma once
// Months as consecutive integers: year × 12 + (month − 1), so that 2025-01 is
// 24300 and 2024-12 is 24299. The index is 64-bit: a month one past a life of
// 1200 months, or one past 9999-12, still has room.
#include <cstdint>
#include <string>
#include <string_view>

// The index of a text that begins "YYYY-MM" (a month or a date; a year of
// more than four digits, as month_text writes it, is read whole).
std::int64_t month_index(std::string_view text);
// "YYYY-MM": the year with at least four digits, the month with two.
std::string month_text(std::int64_t index);
// The last day of the month, "YYYY-MM-DD" (Gregorian leap years).
std::string month_last_date(std::int64_t index);
// True when the date (already valid) is the last day of its month.
bool is_month_last_date(std::string_view date);
