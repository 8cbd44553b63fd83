#pragma once
// The RK number of xls and xlsb cells: a 30-bit integer or the high 30 bits
// of a double, optionally to be divided by 100.
#include <cstdint>

double rk_number(std::uint32_t rk);
