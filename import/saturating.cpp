/*
 * Scales doubles and multiplies integers into 64 bits without wrapping. The scaling takes the
 * value's decimal digits apart, multiplies and rounds them as 128-bit integers, and puts the sign
 * back last; both public functions then narrow their result through the same clamp.
 */
#include "import/saturating.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t clamp(__int128 v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<std::int64_t>(v);
}

}  // namespace

std::int64_t saturating_scale(double value, std::int64_t factor) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value)) return value > 0 ? kMax : kMin;
  // The shortest round-trip digits and exponent: value = digits × 10^exp,
  // with at most 17 significant digits.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  std::size_t e = s.find('e');
  __int128 digits = 0;
  int frac_digits = 0;
  bool after_point = false;
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] == '.') { after_point = true; continue; }
    digits = digits * 10 + (s[i] - '0');
    if (after_point) ++frac_digits;
  }
  int exp10 = 0;
  // from_chars takes a minus sign but no plus, so the plus of "1.005e+00" is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp10);
  exp10 -= frac_digits;
  // digits < 10^17 and factor < 2^63 keep the product below 10^36 < 2^127.
  __int128 n = digits * factor;
  const bool negative = value < 0;
  if (exp10 >= 0) {
    for (int i = 0; i < exp10; ++i) {
      n *= 10;
      // 2^63 itself may pass, since negated it is exactly kMin. Stopping above it keeps the next n
      // *= 10 within 128 bits.
      if (n > static_cast<__int128>(kMax) + 1) return negative ? kMin : kMax;
    }
  } else if (exp10 < -38) {
    n = 0;  // below 10^36 / 10^39: less than half a unit
  } else {
    __int128 div = 1;
    for (int i = 0; i < -exp10; ++i) div *= 10;
    __int128 q = n / div, rem = n % div;
    // For 1.005 × 100, n is 100500 and div 1000: q is 100, rem 500, and 1000 >= 1000 rounds up to
    // 101.
    if (rem * 2 >= div) ++q;
    n = q;
  }
  return clamp(negative ? -n : n);
}

std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
  return clamp(static_cast<__int128>(a) * b);
}
