#pragma once
// Units of the ledger and the small arithmetic every posting relies on.
// Money: int64 hundredths. Quantities: int64 thousandths (_milli).
// Rates: int64 basis points (_bp). Dates: "YYYY-MM-DD"; months: "YYYY-MM".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"

using Money = std::int64_t;
using i128 = __int128;

// Open period bounds: compare as text and take in every date.
inline constexpr std::string_view kOpenFrom = "0000-00-00";
inline constexpr std::string_view kOpenTo = "9999-99-99";

// Largest magnitude of an amount, quantity or sum the ledger accepts. Far below
// 2^63, so that every report's sums stay exact in SQLite's 64-bit integers.
inline constexpr std::int64_t kMaxMagnitude = 1'000'000'000'000'000;  // 10^15

// n / d rounded half away from zero; d must not be zero.
std::int64_t div_round(std::int64_t n, std::int64_t d);
// 128-bit form for products that do not fit 64 bits; d must not be zero.
i128 div_round128(i128 n, i128 d);

// Largest-remainder split of a non-negative amount over weights.
std::vector<std::int64_t> split_proportional(std::int64_t amount, const std::vector<std::int64_t>& weights);

Status date_valid(std::string_view text);
Status year_valid(std::int64_t year);
// Last date of a month; the month text must already be valid.
std::string month_end(std::string_view month);
bool is_leap_year(int year);
int month_days(int year, int month);

std::string amount_format(std::int64_t amount);
std::string integer_format(std::int64_t n);
std::string integer_format128(i128 n);
std::string doc_kind_label(std::string_view kind);

// A sum made in 128 bits, as SQLite's sum() would give it: the value, or a
// database error "integer overflow" when it leaves 64 bits.
Result<std::int64_t> sum_to_i64(i128 v);

// The bounds check on every value and sum that enters the ledger.
bool within_bounds(i128 v);
Status bound_check(i128 v);
// The same for a value on a document line, naming the line (from 1).
Status line_bound_check(std::size_t line_no, i128 v);
