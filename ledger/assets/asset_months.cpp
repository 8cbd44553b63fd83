#include "ledger/assets/asset_months.h"

namespace {

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in(std::int64_t y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Floor division and its remainder, so that a (never expected) negative index
// still gives a month from 1 to 12.
std::int64_t year_of(std::int64_t index) { return index >= 0 ? index / 12 : -((-index + 11) / 12); }
int month_of(std::int64_t index) { return static_cast<int>(index - year_of(index) * 12) + 1; }

std::string two_digits(int v) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + v / 10);
  s[1] = static_cast<char>('0' + v % 10);
  return s;
}

}  // namespace

std::int64_t month_index(std::string_view text) {
  // Digits of the year up to the first '-', at most 12 of them so the product
  // below cannot overflow; then the two digits of the month.
  std::size_t i = 0;
  std::int64_t year = 0;
  while (i < text.size() && i < 12 && text[i] >= '0' && text[i] <= '9') year = year * 10 + (text[i++] - '0');
  int month = 0;
  if (i < text.size() && text[i] == '-') {
    for (std::size_t k = i + 1; k < i + 3 && k < text.size(); ++k)
      if (text[k] >= '0' && text[k] <= '9') month = month * 10 + (text[k] - '0');
  }
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  return year * 12 + (month - 1);
}

std::string month_text(std::int64_t index) {
  const std::int64_t year = year_of(index);
  std::string digits = std::to_string(year < 0 ? -year : year);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return (year < 0 ? "-" : "") + digits + "-" + two_digits(month_of(index));
}

std::string month_last_date(std::int64_t index) {
  return month_text(index) + "-" + two_digits(days_in(year_of(index), month_of(index)));
}

bool is_month_last_date(std::string_view date) { return date == month_last_date(month_index(date)); }
