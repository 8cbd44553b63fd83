/*
 * Does the exact integer arithmetic, date checks and text formatting that ledger values pass
 * through. Sums and products are made in 128 bits and narrowed at the end: div_round clamps to the
 * 64-bit range, while sum_to_i64 returns an error. Dates are handled as text, with month_days as
 * the shared source for the last day of a month. No function keeps state that changes between
 * calls, so they can be called in any order.
 */
#include "ledger/core/money.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {
int sign_of(i128 v) { return (v > 0) - (v < 0); }
i128 abs128(i128 v) { return v < 0 ? -v : v; }
}  // namespace

i128 div_round128(i128 n, i128 d) {
  i128 q = n / d;
  i128 r = n - q * d;
  // Division truncates toward zero, so a half or more left over needs one step away from it. For
  // -5 / 2, q is -2 and r is -1; 2 >= 2, so q becomes -3. The sign comes from n and d because q
  // may be 0, as in 4 / 8.
  if (2 * abs128(r) >= abs128(d)) q += sign_of(n) * sign_of(d);
  return q;
}

std::int64_t div_round(std::int64_t n, std::int64_t d) {
  i128 q = div_round128(n, d);
  // Only INT64_MIN / -1 leaves the range; callers keep far inside it.
  if (q > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (q < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(q);
}

std::vector<std::int64_t> split_proportional(std::int64_t amount, const std::vector<std::int64_t>& weights) {
  const std::size_t k = weights.size();
  std::vector<std::int64_t> shares(k, 0);
  if (k == 0) return shares;
  i128 total = 0;
  for (auto w : weights) total += w;
  // A zero total would divide by zero below. The shares then stay zero and do not add up to the
  // amount.
  if (amount == 0 || total <= 0) return shares;
  std::vector<i128> rem(k);
  i128 given = 0;
  for (std::size_t i = 0; i < k; ++i) {
    i128 p = static_cast<i128>(amount) * weights[i];
    // Each share is first rounded down. For 100 over {1, 2} the shares are 33 and 66 with
    // remainders 1 and 2; the missing unit goes to the second, giving {33, 67}.
    shares[i] = static_cast<std::int64_t>(p / total);
    rem[i] = p % total;
    given += shares[i];
  }
  // With a non-negative amount and weights, each remainder is below total and together they make
  // rest * total. So rest is smaller than the number of weights with a remainder, and one extra
  // unit apiece is enough.
  i128 rest = static_cast<i128>(amount) - given;
  std::vector<std::size_t> order(k);
  std::iota(order.begin(), order.end(), 0);
  // std::sort is not stable, so the index as last tie-break is what makes equal weights give the
  // same result on every run.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (rem[a] != rem[b]) return rem[a] > rem[b];
    if (weights[a] != weights[b]) return weights[a] > weights[b];
    return a < b;
  });
  for (std::size_t i : order) {
    if (rest == 0) break;
    if (weights[i] > 0) {
      shares[i] += 1;
      rest -= 1;
    }
  }
  return shares;
}

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_days(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && is_leap_year(y) ? 29 : days[m - 1];
}

Status date_valid(std::string_view t) {
  auto bad = [&] {
    return invalid("التاريخ \"" + std::string(t) + "\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  };
  // The length is tested first because the indexing below relies on ten bytes.
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return bad();
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (t[i] < '0' || t[i] > '9') return bad();
  auto num = [&](int at, int len) {
    int v = 0;
    for (int i = 0; i < len; ++i) v = v * 10 + (t[at + i] - '0');
    return v;
  };
  int y = num(0, 4), m = num(5, 2), d = num(8, 2);
  if (m < 1 || m > 12) return bad();
  if (d < 1 || d > month_days(y, m)) return bad();
  return {};
}

Status year_valid(std::int64_t year) {
  if (year < 2000 || year > 2100) return invalid("السنة غلط");
  return {};
}

std::string month_end(std::string_view month) {
  int y = 0, m = 0;
  // The digits are not checked here. A month outside 1 to 12 gets 0 from month_days, so "2024-13"
  // would give "2024-13-00".
  for (int i = 0; i < 4 && i < static_cast<int>(month.size()); ++i) y = y * 10 + (month[i] - '0');
  for (int i = 5; i < 7 && i < static_cast<int>(month.size()); ++i) m = m * 10 + (month[i] - '0');
  int d = month_days(y, m);
  std::string out(month.substr(0, 7));
  out += '-';
  out += static_cast<char>('0' + d / 10);
  out += static_cast<char>('0' + d % 10);
  return out;
}

std::string integer_format128(i128 n) {
  // The loop below writes no digit for zero.
  if (n == 0) return "0";
  bool neg = n < 0;
  // Work on the negative side so that the most negative value has no overflow.
  i128 v = neg ? n : -n;
  std::string digits;
  while (v != 0) {
    // v is negative, so v % 10 is zero or negative and is subtracted from '0'. The digits come out
    // last first: -42 gives "24-" before the reversal.
    digits += static_cast<char>('0' - static_cast<int>(v % 10));
    v /= 10;
  }
  if (neg) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string integer_format(std::int64_t n) { return integer_format128(n); }

std::string amount_format(std::int64_t amount) {
  i128 a = amount;
  // The sign is kept apart because the whole part can be zero: -5 has whole 0 and cents 5, and
  // must read "-0.05".
  std::string sign = a < 0 ? "-" : "";
  if (a < 0) a = -a;
  std::string whole = integer_format128(a / 100);
  int cents = static_cast<int>(a % 100);
  std::string grouped;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three; i != 0 keeps "123"
    // from starting with one.
    if (i != 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return sign + grouped + "." + static_cast<char>('0' + cents / 10) + static_cast<char>('0' + cents % 10);
}

std::string doc_kind_label(std::string_view kind) {
  if (kind == "sale") return "فاتورة بيع";
  if (kind == "sale_return") return "مرتجع بيع";
  if (kind == "purchase") return "فاتورة شراء";
  if (kind == "purchase_return") return "مرتجع شراء";
  if (kind == "opening") return "أرصدة افتتاحية";
  if (kind == "receipt") return "سند قبض";
  if (kind == "payment") return "سند دفع";
  if (kind == "journal") return "قيد يومية";
  if (kind == "adjustment") return "تسوية مخزون";
  return "مستند";
}

bool within_bounds(i128 v) { return v <= kMaxMagnitude && v >= -static_cast<i128>(kMaxMagnitude); }

Status bound_check(i128 v) {
  if (!within_bounds(v)) return invalid("الرقم ده أكبر من المسموح بيه");
  return {};
}

Status line_bound_check(std::size_t line_no, i128 v) {
  if (!within_bounds(v))
    return invalid("السطر " + integer_format(static_cast<std::int64_t>(line_no)) + ": الرقم ده أكبر من المسموح بيه");
  return {};
}

Result<std::int64_t> sum_to_i64(i128 v) {
  // The range is tested before the cast, which would otherwise wrap without notice.
  if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
    return std::unexpected(error_db("integer overflow"));
  return static_cast<std::int64_t>(v);
}
