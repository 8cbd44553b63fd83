#pragma once
// Durations gathered one per document or per run, and the figures printed
// from them: count, sum, median and the 99th percentile.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

using Nanos = std::int64_t;

inline Nanos now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The processor time this thread has used: what a step costs apart from the
// waits for the disk.
inline Nanos cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<Nanos>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A ten-year run keeps five samples a document: kept in 32 bits they are
// 20 MiB of the run's memory instead of 40. The few past 32 bits (over
// 4.3 s: a peer program's run, a slow statement) are kept apart in full.
struct Samples {
  std::vector<std::uint32_t> values;
  std::vector<Nanos> large;  // each above every one of `values`
  Nanos sum = 0;

  void add(Nanos v) {
    v = std::max<Nanos>(v, 0);
    if (v <= std::numeric_limits<std::uint32_t>::max()) values.push_back(static_cast<std::uint32_t>(v));
    else large.push_back(v);
    sum += v;
  }
  std::size_t count() const { return values.size() + large.size(); }
};

// The value below which the fraction q (0..1) of the samples lie (nearest
// rank); 0 for no samples.
Nanos samples_quantile(const Samples& s, double q);
inline Nanos samples_median(const Samples& s) { return samples_quantile(s, 0.5); }
inline Nanos samples_p99(const Samples& s) { return samples_quantile(s, 0.99); }
