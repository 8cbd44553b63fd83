#pragma once
// Generated codes of master rows: a prefix and a sequence number padded with
// zeros on the left to a minimum width (P0001, C0042, P10000).
#include <cstdint>
#include <string>
#include <string_view>

std::string code_make(std::string_view prefix, std::int64_t n, int min_digits);
