/*
 * Reads the process's peak memory from the kernel, 0 on failure.
 */
#include "bench/peak_rss.h"

#include <sys/resource.h>

std::int64_t peak_rss_kib() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss;  // kibibytes on Linux
}
