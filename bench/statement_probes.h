#pragma once
// The read commands timed on a standing book: each is called through the
// dispatcher in-process with the arguments the interface sends, and, where
// the ledger has the functions the command runs, those functions are timed
// directly as well. A command still answering "not available" is listed as
// such.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatch/app.h"
#include "bench/book_facts.h"
#include "bench/samples.h"
#include "ledger/core/error.h"
#include "ledger/core/json.h"
#include "ledger/core/sqlite.h"

struct StatementProbe {
  std::string cmd;
  std::string label;  // what the row measures, when the command alone does not say
  Json args;
  std::function<Status(Conn&)> direct;  // empty when the ledger has no such function
  Nanos target = 0;                     // the latency the program aims at on a ten-year book
};

struct ProbeFigures {
  std::string cmd;
  std::string label;
  bool dispatched = false;  // the command is built
  Nanos dispatch_median = 0;
  bool direct = false;
  Nanos direct_median = 0;
  std::size_t answer_bytes = 0;
  std::string error;  // the text of a failed call
  Nanos target = 0;
};

std::vector<StatementProbe> statement_probes(const BookFacts& f, const std::filesystem::path& backups);

// One untimed call, then `runs` timed ones (fewer when a call takes seconds).
ProbeFigures statement_probe_run(App& app, const StatementProbe& p, int runs);
