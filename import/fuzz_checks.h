#pragma once
// What the fuzz targets of the typed readers check on one input, shared with
// the test that replays the committed inputs (fuzz_seeds/) in the ordinary
// builds. Each answers the first disagreement found, or nothing: a reader
// is held against an independent reading, not only run.
//
//   parse_number  a typed number, against the C library's strtod where the
//                 text is plain ASCII
//   dates         the date texts the books and the imports read
//                 (date_valid, month_end, iso_date_serial, excel_date), against
//                 the calendar of <chrono> and against each other
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "import/conversions.h"
#include "import/workbook/iso_date.h"
#include "ledger/core/money.h"

namespace fuzz_checks {

using Finding = std::optional<std::string>;

inline bool same_double(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0 && a == b);
}

// Where parse_number reads a plain ASCII decimal (digits, one point, an
// exponent, a sign), it gives what strtod gives for the same text.
inline Finding parse_number(std::string_view data) {
  const std::optional<double> got = ::parse_number(data);
  if (data.empty() || data.size() > 400) return {};
  for (char c : data)
    if (!std::strchr("0123456789.eE+-", c) || c == '\0') return {};
  if (!got) return {};
  const std::string text(data);
  char* end = nullptr;
  const double want = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return "parse_number read \"" + text + "\", which strtod does not read whole";
  if (!same_double(*got, want))
    return "parse_number(\"" + text + "\") gave " + std::to_string(*got) + ", strtod " + std::to_string(want);
  return {};
}

// The date of `text` by <chrono>: "YYYY-MM-DD", four digits of any year.
inline bool chrono_date(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (t[i] < '0' || t[i] > '9') return false;
  const int y = std::atoi(std::string(t.substr(0, 4)).c_str());
  const unsigned m = static_cast<unsigned>(std::atoi(std::string(t.substr(5, 2)).c_str()));
  const unsigned d = static_cast<unsigned>(std::atoi(std::string(t.substr(8, 2)).c_str()));
  return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}}.ok();
}

inline std::string next_day(std::string_view t) {
  using namespace std::chrono;
  const int y = std::atoi(std::string(t.substr(0, 4)).c_str());
  const unsigned m = static_cast<unsigned>(std::atoi(std::string(t.substr(5, 2)).c_str()));
  const unsigned d = static_cast<unsigned>(std::atoi(std::string(t.substr(8, 2)).c_str()));
  const year_month_day n{sys_days{year_month_day{year{y}, month{m}, day{d}}} + days{1}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(n.year()), static_cast<unsigned>(n.month()),
                static_cast<unsigned>(n.day()));
  return buf;
}

inline Finding dates(std::string_view data) {
  const std::string text(data);
  const bool valid = static_cast<bool>(date_valid(text));
  if (valid != chrono_date(text)) return "date_valid(\"" + text + "\") says " + (valid ? "valid" : "invalid");
  if (valid) {
    const std::string end = month_end(text.substr(0, 7));
    if (!chrono_date(end) || end.substr(0, 8) != text.substr(0, 8) || end < text || next_day(end).substr(5, 2) ==
                                                                                         end.substr(5, 2))
      return "month_end(\"" + text.substr(0, 7) + "\") gave " + end;
  }
  // A cell's ISO date reads as the serial day whose date it is.
  if (const auto serial = iso_date_serial(data)) {
    const std::string day = text.substr(0, 10);
    if (!chrono_date(day)) return "iso_date_serial read \"" + text + "\", whose date is not one";
    if (text.size() == 10 && std::floor(*serial) != *serial) return "iso_date_serial(\"" + text + "\") has a time";
    const auto back = excel_date(*serial);
    // A time at 24:00 or past it (a leap second) ends on the next day.
    if (day >= "0001-01-01" && (!back || (*back != day && *back != next_day(day))))
      return "excel_date(iso_date_serial(\"" + text + "\")) gave " + back.value_or("nothing");
    if (text.size() == 10 && day >= "0001-01-01" && back != day)
      return "excel_date(iso_date_serial(\"" + text + "\")) gave " + back.value_or("nothing");
  } else if (text.size() == 10 && valid) {
    return "iso_date_serial refused \"" + text + "\", a valid date";
  }
  // Any double as a serial day: no date, or a valid one.
  if (data.size() == sizeof(double)) {
    double serial;
    std::memcpy(&serial, data.data(), sizeof serial);
    if (const auto d = excel_date(serial); d && !chrono_date(*d))
      return "excel_date(" + std::to_string(serial) + ") gave " + *d;
  }
  return {};
}

}  // namespace fuzz_checks
