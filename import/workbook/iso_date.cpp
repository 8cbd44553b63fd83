/*
 * Checks fixed character positions from left to right, turns the calendar date into a day count
 * and adds the time as a fraction of 86400 seconds. A failed check returns nullopt at once, so no
 * partly read date leaves iso_date_serial.
 */
#include "import/workbook/iso_date.h"

#include <charconv>
#include <cstdint>

namespace {

// Leaves out untouched on failure. The length test comes first, so a caller may pass a pos at or
// past the end of the text.
bool digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// Counts years from March, so that the leap day falls last and January and February belong to the
// year before. 1900-01-01 becomes y = 1899, era 4, yoe 299, doy 306 and doe 109513, which gives
// 584388 + 109513 - 693899 = 2.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 693899;  // from 1899-12-30
}

unsigned days_in_month(int y, int m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

std::optional<double> iso_date_serial(std::string_view s) {
  int y = 0, mo = 0, d = 0;
  if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' ||
      !digits(s, 8, 2, d))
    return std::nullopt;
  // The month is tested first because days_in_month indexes its table with m - 1.
  if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > days_in_month(y, mo)) return std::nullopt;
  double serial = static_cast<double>(days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
  std::size_t pos = 10;
  if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
    int h = 0, mi = 0;
    if (!digits(s, pos + 1, 2, h) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
        !digits(s, pos + 4, 2, mi))
      return std::nullopt;
    pos += 6;
    double sec = 0;
    if (pos < s.size() && s[pos] == ':') {
      std::size_t end = pos + 1;
      while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.')) ++end;
      auto r = std::from_chars(s.data() + pos + 1, s.data() + end, sec);
      // The whole run must be one number: an empty run or "1.2.3" fails.
      if (r.ec != std::errc() || r.ptr != s.data() + end) return std::nullopt;
      pos = end;
    }
    if (h > 24 || mi > 59 || sec < 0 || sec >= 61) return std::nullopt;
    serial += (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
  }
  // A zone (Z, +hh:mm, -hh:mm) is the writer's and does not move the date.
  if (pos < s.size() && s[pos] != 'Z' && s[pos] != '+' && s[pos] != '-') return std::nullopt;
  return serial;
}
