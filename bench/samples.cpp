#include "bench/samples.h"

#include <algorithm>
#include <cmath>

Nanos samples_quantile(const Samples& s, double q) {
  if (s.values.empty()) return 0;
  std::vector<std::uint32_t> v = s.values;
  auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
  if (rank == 0) rank = 1;
  if (rank > v.size()) rank = v.size();
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rank - 1), v.end());
  return v[rank - 1];
}
