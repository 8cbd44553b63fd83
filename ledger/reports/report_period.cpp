/*
 * Turns a period's ends into the text that queries bind. Every overload goes through bound, so an
 * absent end and an empty one get the same open limit.
 */
#include "ledger/reports/report_period.h"

#include "ledger/core/money.h"
#include "ledger/core/try.h"

namespace {

Result<std::string> bound(std::string_view given, std::string_view open) {
  if (given.empty()) return std::string(open);
  // TRYV hands date_valid's error back to the caller before any text is returned.
  TRYV(date_valid(given));
  return std::string(given);
}

}  // namespace

Result<std::string> period_from(const std::optional<std::string>& from) {
  return bound(from ? std::string_view(*from) : std::string_view(), kOpenFrom);
}

Result<std::string> period_to(const std::optional<std::string>& to) {
  return bound(to ? std::string_view(*to) : std::string_view(), kOpenTo);
}

Result<std::string> period_from(std::string_view from) { return bound(from, kOpenFrom); }

Result<std::string> period_to(std::string_view to) { return bound(to, kOpenTo); }
