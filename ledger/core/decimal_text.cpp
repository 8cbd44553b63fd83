#include "ledger/core/decimal_text.h"

namespace {

// Digits of a non-negative value; the most negative i128 never reaches here
// because callers pass values that came from 64-bit figures.
std::string digits(i128 v) { return integer_format128(v); }

}  // namespace

std::string shortest_decimal(i128 v, int places) {
  i128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  std::string sign = v < 0 ? "-" : "";
  i128 a = v < 0 ? -v : v;
  std::string out = sign + digits(a / scale);
  i128 frac = a % scale;
  if (frac == 0) return out;
  std::string f = digits(frac);
  f.insert(0, static_cast<std::size_t>(places) - f.size(), '0');
  while (!f.empty() && f.back() == '0') f.pop_back();
  return out + "." + f;
}

std::string amount_short_text(i128 amount) { return shortest_decimal(amount, 2); }

std::string qty_short_text(i128 qty_milli) { return shortest_decimal(qty_milli, 3); }

std::string plain_amount_text(std::int64_t amount) {
  i128 a = amount;
  std::string sign = a < 0 ? "-" : "";
  if (a < 0) a = -a;
  int cents = static_cast<int>(a % 100);
  return sign + digits(a / 100) + "." + static_cast<char>('0' + cents / 10) + static_cast<char>('0' + cents % 10);
}
