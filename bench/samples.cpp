/*
 * Picks quantiles by nearest rank with a partial sort on a copy, leaving the samples in their
 * order.
 */
#include "bench/samples.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T>
Nanos nth_of(std::vector<T> v, std::size_t rank) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rank - 1), v.end());
  return static_cast<Nanos>(v[rank - 1]);
}

}  // namespace

Nanos samples_quantile(const Samples& s, double q) {
  const std::size_t n = s.count();
  if (n == 0) return 0;
  auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(n)));
  if (rank == 0) rank = 1;
  if (rank > n) rank = n;
  // Everything in `large` exceeds `values`, so with 3 small samples rank 4 is the first of
  // `large`.
  if (rank <= s.values.size()) return nth_of(s.values, rank);
  return nth_of(s.large, rank - s.values.size());
}
