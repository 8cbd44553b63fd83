/*
 * Treats months as one running number, so going back over a year's end is plain subtraction.
 */
#include "ledger/reports/dashboard_dates.h"

std::string months_back_date(std::string_view date, std::int64_t n) {
  const std::int64_t target = month_index(date) - n;
  const std::string last = month_last_date(target);
  // Both days are two digits, so comparing the texts compares the numbers.
  std::string_view day = date.substr(8, 2);
  std::string_view last_day = std::string_view(last).substr(last.size() - 2);
  return month_text(target) + "-" + std::string(day < last_day ? day : last_day);
}

std::string month_back(std::string_view date, std::int64_t n) { return month_text(month_index(date) - n); }

std::pair<std::string, std::string> previous_period(std::string_view from, std::string_view to) {
  // Both end months count: 2025-01-15 to 2025-03-10 gives 3. Ends in reverse order can give 0 or
  // less, which leaves the dates in place or moves them forward.
  const std::int64_t n = month_index(to) - month_index(from) + 1;
  return {months_back_date(from, n), months_back_date(to, n)};
}
