/*
 * Unpacks an RK value: bit 1 picks integer or double, bit 0 divides by 100.
 */
#include "import/workbook/rk.h"

#include <bit>

double rk_number(std::uint32_t rk) {
  double v;
  if (rk & 2) {
    v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    v = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
  }
  return (rk & 1) ? v / 100 : v;
}
