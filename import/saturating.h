#pragma once
// Imported numbers become the ledger's integers (hundredths, thousandths,
// basis points, months) here: exactly as the number reads in decimal, rounded
// half away from zero, and saturated instead of overflowing, so that no file
// can make an amount wrap around or trigger undefined behaviour.
#include <cstdint>

// round(value × factor) half away from zero, computed on the shortest decimal
// that reads back as value (so 1.005 × 100 gives 101 and 0.145 × 100 gives 15,
// as the user typed them, not the binary approximation's 100 and 14).
// NaN gives 0; a result beyond the signed 64-bit range, and ±inf, its bound.
// Callers that must refuse a non-finite number test std::isfinite first.
// Precondition: factor > 0.
std::int64_t saturating_scale(double value, std::int64_t factor);

// a × b, or the signed 64-bit bound in the product's direction.
std::int64_t saturating_mul(std::int64_t a, std::int64_t b);
