#pragma once
// Timing another program on the exported journal: started directly (no
// shell) with its output thrown away, its wall time and peak memory taken
// from the kernel's accounting of the finished child.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/samples.h"

struct PeerFigures {
  bool found = false;  // the program is on PATH
  int runs = 0;
  Nanos wall_median = 0;
  std::int64_t max_rss_kib = 0;  // the largest of the runs
  int exit_code = 0;             // of the last run; 0 is success
};

// The full path of a program found on PATH, or empty.
std::string program_find(const std::string& name);
// `runs` runs of argv (argv[0] looked up on PATH); a run that does not end
// within `timeout_s` seconds is killed and ends the series.
PeerFigures peer_time(const std::vector<std::string>& argv, int runs, int timeout_s);
