#pragma once
// The peak resident memory of this process so far, from getrusage.
#include <cstdint>

std::int64_t peak_rss_kib();
