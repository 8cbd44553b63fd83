/*
 * Finds a cell by its column name and reads its text as an integer, an amount or a date. Every
 * row_ reader goes through row_value, which settles absent, NULL and blank cells in one place, so
 * the readers start from trimmed, non-empty text. The small number parsers refuse a text with
 * anything left over, while parse_money is lenient and works on the decimal digits themselves, so
 * its rounding does not depend on binary fractions. Nothing here keeps state, but row_value gives
 * a view that lives only as long as the row.
 */
#include "import/access/row_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ledger/core/money.h"
#include "ledger/core/text.h"

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A signed decimal integer: an optional sign, then digits only.
std::optional<std::int64_t> parse_i64(std::string_view s) {
  // from_chars takes no leading plus, so one is dropped by hand. A second sign is refused because
  // "+-1" would otherwise read as -1.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> parse_f64(std::string_view s) {
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Checked before the range error, so that an oversized number with trailing junk, such as
  // "1e999x", is refused and not turned into infinity.
  if (end != s.data() + s.size()) return std::nullopt;
  // Out of range: from_chars leaves v alone; the sign of the text decides.
  if (ec == std::errc::result_out_of_range) return s.front() == '-' ? -HUGE_VAL : HUGE_VAL;
  if (ec != std::errc()) return std::nullopt;
  return v;
}

// A float held to the 64-bit range, NaN as 0 (after the rounding or
// truncation the caller chose).
std::int64_t saturate(double v) {
  if (std::isnan(v)) return 0;
  // This literal has no exact double and becomes 2^63, one past kMax, so >= catches that value
  // too; casting it would be undefined.
  if (v >= 9223372036854775807.0) return kMax;
  if (v <= -9223372036854775808.0) return kMin;
  return static_cast<std::int64_t>(v);
}

std::int64_t clamp128(i128 v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<std::int64_t>(v);
}

// An unsigned 32-bit decimal: digits with an optional leading "+".
std::optional<std::uint32_t> parse_u32(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string padded(std::uint32_t v, std::size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

std::optional<std::string_view> row_value(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    if (!ascii_iequal(t.columns[i], column)) continue;
    // The first column of that name settles the answer: a NULL or a short row does not send the
    // search on to a later duplicate.
    if (i >= row.size() || !row[i]) return std::nullopt;
    std::string_view v = trim_view(*row[i]);
    if (v.empty()) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

std::string row_text(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  auto v = row_value(t, row, column);
  return v ? std::string(*v) : std::string();
}

std::optional<std::int64_t> row_int(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  auto v = row_value(t, row, column);
  if (!v) return std::nullopt;
  // Integer first, since a double would turn 9007199254740993 into 9007199254740992. A whole
  // number past 64 bits fails here and reaches the float path, which holds it to the limit.
  if (auto i = parse_i64(*v)) return i;
  if (auto f = parse_f64(*v)) return saturate(std::trunc(*f));
  return std::nullopt;
}

std::int64_t row_money(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  auto v = row_value(t, row, column);
  return v ? parse_money(*v, 2) : 0;
}

std::int64_t row_qty(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  auto v = row_value(t, row, column);
  return v ? parse_money(*v, 3) : 0;
}

std::optional<std::string> row_date(const OdbcTable& t, const OdbcRow& row, std::string_view column) {
  auto v = row_value(t, row, column);
  if (!v) return std::nullopt;
  std::string_view part = v->substr(0, v->find_first_of(" T"));
  if (part.size() == 10 && part[4] == '-' && part[7] == '-') {
    if (!date_valid(part)) return std::nullopt;
    return std::string(part);
  }
  std::string_view pieces[3];
  std::size_t n = 0;
  for (std::size_t start = 0;;) {
    std::size_t slash = part.find('/', start);
    // Tested before the store, so a fourth piece, as in "3/5/2024/1", ends the reading and is not
    // written past the array.
    if (n == 3) return std::nullopt;
    pieces[n++] = part.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (n != 3) return std::nullopt;
  auto month = parse_u32(pieces[0]), day = parse_u32(pieces[1]), year = parse_u32(pieces[2]);
  if (!month || !day || !year) return std::nullopt;
  // The month comes first: "31/12/2024" becomes "2024-31-12", which date_valid refuses. Padding
  // adds zeros but cuts nothing.
  std::string date = padded(*year, 4) + "-" + padded(*month, 2) + "-" + padded(*day, 2);
  if (!date_valid(date)) return std::nullopt;
  return date;
}

std::int64_t parse_money(std::string_view text, int places) {
  std::string s;
  for (char c : trim_view(text)) {
    if (c != ',') s += c;
  }
  std::string_view v = s;
  // An e anywhere sends the text to the float reader, which rounds the binary value: "1.005e0"
  // with 2 places lands just under 100.5 and gives 100, while "1.005" by digits gives 101.
  if (v.find_first_of("eE") != std::string_view::npos) {
    double f = parse_f64(v).value_or(0.0);
    return saturate(std::round(f * std::pow(10.0, places)));
  }
  bool negative = false;
  if (!v.empty() && v.front() == '-') {
    negative = true;
    v.remove_prefix(1);
  } else {
    while (!v.empty() && v.front() == '+') v.remove_prefix(1);
  }
  std::size_t point = v.find('.');
  std::string_view whole = v.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : v.substr(point + 1);
  // A second sign still reads as the integer's own ("--5" is 5).
  i128 value = parse_i64(whole).value_or(0);
  std::string digits;
  for (char c : fraction) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Shifts in one digit per place, 0 once the fraction runs out: "12.345" with 2 places goes 12,
  // 123, 1234, and the next digit 5 then makes it 1235. Clamping at each step keeps a long shift
  // from overflowing the 128-bit value.
  for (int k = 0; k < places; ++k) {
    int d = k < static_cast<int>(digits.size()) ? digits[k] - '0' : 0;
    value = std::clamp<i128>(value * 10 + d, kMin, kMax);
  }
  if (static_cast<int>(digits.size()) > places && digits[places] >= '5') value += 1;
  if (negative) value = -value;
  return clamp128(value);
}
