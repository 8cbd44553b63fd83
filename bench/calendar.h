#pragma once
// Days of the generated book as consecutive numbers, and their texts.
#include <cstdint>
#include <string>

// Days since 1970-01-01 of a "YYYY-MM-DD" text (a valid date).
std::int64_t day_number(const std::string& date);
// "YYYY-MM-DD" of a day number.
std::string day_text(std::int64_t day);
// Day of the month (1..31) and whether the day is the last of its month.
int day_of_month(std::int64_t day);
bool is_month_end(std::int64_t day);
// "YYYY-MM" of the day.
std::string month_of(std::int64_t day);
// 0 = Sunday .. 6 = Saturday.
int weekday(std::int64_t day);
