#include "import/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ledger/core/text.h"

std::string cell_text(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return {};
    case Cell::Kind::Text: return std::string(trim_view(cell.text));
    case Cell::Kind::Number: break;
  }
  double x = cell.number;
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) return std::to_string(static_cast<std::int64_t>(x));
  // Fixed notation, shortest round trip: up to 309 integer digits or 1074
  // fraction digits for the smallest subnormal.
  char buf[1200];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

double cell_number(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::Empty: return 0;
    case Cell::Kind::Number: return cell.number;
    case Cell::Kind::Text: return parse_number(cell.text).value_or(0);
  }
  return 0;
}

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// The grammar check of an unsigned decimal: digits, an optional point with
// digits on at least one side, an optional exponent. Also gives the decimal
// magnitude (the power of ten of the first significant digit, saturated), which
// tells an overflow from an underflow when the value is out of range.
bool decimal_shape(std::string_view s, std::int64_t& magnitude) {
  std::size_t i = 0, n = s.size();
  std::size_t int_digits = 0, frac_digits = 0;
  std::int64_t significant_int = 0;  // integer digits after leading zeros
  std::int64_t leading_frac_zeros = 0;
  bool seen_nonzero = false;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    if (s[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++significant_int;
    ++int_digits;
    ++i;
  }
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      if (!seen_nonzero) {
        if (s[i] == '0') ++leading_frac_zeros;
        else seen_nonzero = true;
      }
      ++frac_digits;
      ++i;
    }
  }
  if (int_digits + frac_digits == 0) return false;
  std::int64_t exp = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == n || s[i] < '0' || s[i] > '9') return false;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      if (exp < 1'000'000'000) exp = exp * 10 + (s[i] - '0');
      ++i;
    }
    if (neg) exp = -exp;
  }
  if (i != n) return false;
  magnitude = significant_int > 0 ? significant_int + exp : exp - leading_frac_zeros;
  return true;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
  std::string_view trimmed = trim_view(text);
  std::string s;
  s.reserve(trimmed.size());
  for (std::size_t i = 0; i < trimmed.size();) {
    unsigned char c = static_cast<unsigned char>(trimmed[i]);
    if (c == ' ' || c == ',') { ++i; continue; }
    // U+0660-U+0669 (D9 A0-A9), U+066B (D9 AB), U+066C (D9 AC), U+2212 (E2 88 92).
    if (c == 0xD9 && i + 1 < trimmed.size()) {
      unsigned char d = static_cast<unsigned char>(trimmed[i + 1]);
      if (d >= 0xA0 && d <= 0xA9) { s += static_cast<char>('0' + (d - 0xA0)); i += 2; continue; }
      if (d == 0xAB) { s += '.'; i += 2; continue; }
      if (d == 0xAC) { i += 2; continue; }
    }
    if (c == 0xE2 && trimmed.substr(i, 3) == "\xE2\x88\x92") { s += '-'; i += 3; continue; }
    s += static_cast<char>(c);
    ++i;
  }
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  double value = 0;
  if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
    value = HUGE_VAL;
  } else if (equals_ignoring_case(body, "nan")) {
    value = std::nan("");
  } else {
    std::int64_t magnitude = 0;
    if (!decimal_shape(body, magnitude)) return std::nullopt;
    auto r = std::from_chars(body.data(), body.data() + body.size(), value,
                             std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
      value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
      return std::nullopt;
    }
  }
  return negative ? -value : value;
}

namespace {

// Days after 1899-12-30 of a proleptic Gregorian date (the inverse of the
// conversion below), for the bounds of the years the program writes.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 693899;
}

constexpr std::int64_t kFirstDay = days_from_civil(1, 1, 1);
constexpr std::int64_t kLastDay = days_from_civil(9999, 12, 31);
static_assert(days_from_civil(1899, 12, 30) == 0 && days_from_civil(1970, 1, 1) == 25569);

}  // namespace

std::optional<std::string> excel_date(double serial) {
  double whole = std::isnan(serial) ? 0.0 : std::floor(serial);
  if (!(whole >= static_cast<double>(kFirstDay) && whole <= static_cast<double>(kLastDay)))
    return std::nullopt;
  // Civil from days, counted from 0000-03-01 in 400-year eras of 146097 days.
  const std::int64_t z = static_cast<std::int64_t>(whole) + 693899;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
  return std::string(buf);
}
