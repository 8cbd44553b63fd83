#pragma once
// The figures of one run and the tables printed from them (Markdown tables,
// so that a run's output can go into the README as it is).
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench/peer_run.h"
#include "bench/samples.h"
#include "bench/startup_probe.h"
#include "bench/statement_probes.h"

struct PostingFigures {
  std::int64_t docs = 0;
  Samples post;   // per document, through the posting functions
  Samples floor;  // per document, the same rows by plain INSERTs
  Samples post_cpu, floor_cpu;  // the same, processor time only
  std::map<std::string, Samples> by_kind;  // per document, by the kind of step
  Nanos wall = 0;  // the whole generation, with the generator and the floor
};

struct Checkpoint {
  std::int64_t docs = 0;
  std::string last_date;
  std::int64_t db_bytes = 0;
  std::int64_t rss_kib = 0;  // peak so far
  std::vector<ProbeFigures> probes;
  std::int64_t journal_entries = 0;  // exported for the peers; 0 when not exported
  std::map<std::string, PeerFigures> peers;  // by program
  StartupFigures startup;
};

// "1k", "10k", "1M" ...
std::string size_text(std::int64_t docs);
std::string ms_text(Nanos ns);

void report_posting(std::ostream& out, const PostingFigures& p);
void report_statements(std::ostream& out, const std::vector<Checkpoint>& points);
void report_peers(std::ostream& out, const std::vector<Checkpoint>& points);
void report_startup(std::ostream& out, const std::vector<Checkpoint>& points);
void report_memory(std::ostream& out, const std::vector<Checkpoint>& points, std::int64_t final_rss_kib);
// The commands the run found not yet built.
void report_missing(std::ostream& out, const std::vector<Checkpoint>& points);
