/*
 * Converts between date texts and day numbers with the chrono calendar types, so month lengths and
 * leap years need no code here. The other functions build on ymd or day_text.
 */
#include "bench/calendar.h"

#include <chrono>

namespace {

using namespace std::chrono;

year_month_day ymd(std::int64_t day) { return year_month_day{sys_days{days{day}}}; }

std::string two(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::int64_t day_number(const std::string& date) {
  // Fields are cut at fixed positions, so month and day need their leading zeros. "1970-02-01"
  // gives 31.
  const int y = std::stoi(date.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
  return sys_days{year{y} / month{m} / std::chrono::day{d}}.time_since_epoch().count();
}

std::string day_text(std::int64_t day) {
  const auto v = ymd(day);
  return std::to_string(static_cast<int>(v.year())) + "-" + two(static_cast<unsigned>(v.month())) + "-" +
         two(static_cast<unsigned>(v.day()));
}

int day_of_month(std::int64_t day) { return static_cast<int>(static_cast<unsigned>(ymd(day).day())); }

// Day 30 is 1970-01-31 and day 31 falls in February, so day 30 is a month end.
bool is_month_end(std::int64_t day) { return ymd(day + 1).month() != ymd(day).month(); }

std::string month_of(std::int64_t day) { return day_text(day).substr(0, 7); }

// The type is written in full because this function has the same name.
int weekday(std::int64_t day) { return static_cast<int>(std::chrono::weekday{sys_days{days{day}}}.c_encoding()); }
