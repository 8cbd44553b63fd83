/*
 * Builds a code from prefix, zeros and number; a number wider than min_digits is kept whole.
 */
#include "ledger/master/codes.h"

std::string code_make(std::string_view prefix, std::int64_t n, int min_digits) {
  std::string digits = std::to_string(n);
  std::string out(prefix);
  // Comparing first keeps the unsigned subtraction from wrapping when the number is longer.
  if (static_cast<int>(digits.size()) < min_digits) out.append(static_cast<std::size_t>(min_digits) - digits.size(), '0');
  return out + digits;
}
