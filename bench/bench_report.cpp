/*
 * Turns the measurements of a benchmark run into Markdown, one section per report function,
 * written to the stream it is given. Nothing is kept between calls; the functions share only small
 * text helpers, so units and rounding agree across the tables. The checkpoints are expected in
 * order of growing book size: the last one supplies the table rows and the verdicts on targets,
 * and the last two give the growth. Times are in nanoseconds, and a negative one means that there
 * is no measurement.
 */
#include "bench/bench_report.h"

#include <cstdio>

namespace {

constexpr Nanos kMs = 1000000;

// snprintf keeps within the buffer, so a text of over 63 characters would be cut.
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Nanoseconds to microseconds: 12345 becomes "12.3".
std::string us_text(Nanos ns) { return fixed(static_cast<double>(ns) / 1000.0, 1); }

// 500 documents in 2000000000 ns give "250". A sum of zero gives a dash instead of a division by
// zero, and the product is formed in doubles, where it cannot overflow an integer.
std::string rate_text(std::int64_t docs, Nanos sum) {
  if (sum <= 0) return "-";
  return fixed(static_cast<double>(docs) * 1e9 / static_cast<double>(sum), 0);
}

std::string mib_text(std::int64_t kib) { return fixed(static_cast<double>(kib) / 1024.0, 1); }

// The label tells apart several probes of the same command.
std::string row_name(const ProbeFigures& f) { return f.label.empty() ? "`" + f.cmd + "`" : "`" + f.cmd + "` (" + f.label + ")"; }

// The command's time when it is built, else the ledger's functions (marked).
Nanos probe_time(const ProbeFigures& f) { return f.dispatched ? f.dispatch_median : f.direct ? f.direct_median : -1; }

// The order matters: an error hides any time, and the dispatcher's time comes before the direct
// one, which gets the star that the table's introduction explains.
std::string probe_cell(const ProbeFigures& f) {
  if (!f.error.empty()) return "failed";
  if (f.dispatched) return ms_text(f.dispatch_median);
  if (f.direct) return ms_text(f.direct_median) + "*";
  return "n/a";
}

}  // namespace

// Shortens exact multiples only, so no digits are lost: 2000000 gives "2M", 1500000 gives "1500k"
// and 1500 stays "1500".
std::string size_text(std::int64_t docs) {
  if (docs >= 1000000 && docs % 1000000 == 0) return std::to_string(docs / 1000000) + "M";
  if (docs >= 1000 && docs % 1000 == 0) return std::to_string(docs / 1000) + "k";
  return std::to_string(docs);
}

// Keeps about three significant digits: 1.234 ms gives "1.23", 45.67 gives "45.7" and 250.4 gives
// "250". The choice is made before rounding, so 9.999 prints as "10.00".
std::string ms_text(Nanos ns) {
  const double ms = static_cast<double>(ns) / 1e6;
  return fixed(ms, ms < 10 ? 2 : ms < 100 ? 1 : 0);
}

void report_posting(std::ostream& out, const PostingFigures& p) {
  out << "\n## Posting " << p.docs << " documents\n\n";
  out << "| | documents/s | median µs | p99 µs | total s |\n|---|---:|---:|---:|---:|\n";
  out << "| posting functions | " << rate_text(static_cast<std::int64_t>(p.post.count()), p.post.sum) << " | "
      << us_text(samples_median(p.post)) << " | " << us_text(samples_p99(p.post)) << " | "
      << fixed(static_cast<double>(p.post.sum) / 1e9, 1) << " |\n";
  // The floor is optional. Without its samples the comparison rows and the verdict are left out,
  // which also keeps the ratio from dividing by an empty sum.
  if (p.floor.count() > 0) {
    out << "| floor (plain INSERTs) | " << rate_text(static_cast<std::int64_t>(p.floor.count()), p.floor.sum) << " | "
        << us_text(samples_median(p.floor)) << " | " << us_text(samples_p99(p.floor)) << " | "
        << fixed(static_cast<double>(p.floor.sum) / 1e9, 1) << " |\n";
    const double ratio = static_cast<double>(p.post.sum) / static_cast<double>(p.floor.sum);
    out << "| posting, processor time | " << rate_text(static_cast<std::int64_t>(p.post_cpu.count()), p.post_cpu.sum)
        << " | " << us_text(samples_median(p.post_cpu)) << " | " << us_text(samples_p99(p.post_cpu)) << " | "
        << fixed(static_cast<double>(p.post_cpu.sum) / 1e9, 1) << " |\n";
    out << "| floor, processor time | " << rate_text(static_cast<std::int64_t>(p.floor_cpu.count()), p.floor_cpu.sum)
        << " | " << us_text(samples_median(p.floor_cpu)) << " | " << us_text(samples_p99(p.floor_cpu)) << " | "
        << fixed(static_cast<double>(p.floor_cpu.sum) / 1e9, 1) << " |\n";
    // Processor time can be too short to register, so the divisor is at least 1.
    const double cpu_ratio = static_cast<double>(p.post_cpu.sum) / static_cast<double>(std::max<Nanos>(p.floor_cpu.sum, 1));
    // Only the ratio of total times decides the verdict, and it is compared unrounded: 1.204
    // prints as 1.20 and is still not met.
    out << "\nposting / floor = " << fixed(ratio, 2) << " by total time, "
        << fixed(static_cast<double>(samples_median(p.post)) / static_cast<double>(samples_median(p.floor)), 2)
        << " by median, " << fixed(cpu_ratio, 2) << " by processor time (target: at most 1.2) "
        << (ratio <= 1.2 ? "— met" : "— NOT met") << "\n";
  }
  // Covers more than the sums above, since the work between the timed calls is included.
  out << "generation wall time " << fixed(static_cast<double>(p.wall) / 1e9, 1)
      << " s (with the generator and the floor)\n";
  out << "\n| step | documents | median µs | p99 µs | share of posting time |\n|---|---:|---:|---:|---:|\n";
  // The share is of the total posting time: a step with 30 s out of 120 s shows 25.0 %.
  for (const auto& [kind, s] : p.by_kind)
    out << "| " << kind << " | " << s.count() << " | " << us_text(samples_median(s)) << " | "
        << us_text(samples_p99(s)) << " | "
        << fixed(100.0 * static_cast<double>(s.sum) / static_cast<double>(p.post.sum), 1) << " % |\n";
}

void report_statements(std::ostream& out, const std::vector<Checkpoint>& points) {
  // Also protects the calls to back() below, which need at least one checkpoint.
  if (points.empty()) return;
  out << "\n## Statements (median ms)\n\n"
      << "Through the dispatcher with the interface's JSON; * = the command is not built yet, the time is the "
         "ledger functions it will run; n/a = neither exists yet.\n\n| command |";
  for (const auto& p : points) out << " " << size_text(p.docs) << " |";
  // Growth compares the last two checkpoints, so with a single one the column is dropped from the
  // header, the rule and the rows alike.
  const bool growth = points.size() >= 2;
  if (growth) out << " growth " << size_text(points[points.size() - 2].docs) << "→" << size_text(points.back().docs) << " |";
  out << " target | at " << size_text(points.back().docs) << " |\n|---|";
  // The rule under the header needs as many cells as the header has, or the table does not render;
  // a new column must be added in all three places.
  for (std::size_t i = 0; i < points.size(); ++i) out << "---:|";
  if (growth) out << "---:|";
  out << "---:|---|\n";
  // Probes are matched across checkpoints by position, so they must keep the same order. A
  // checkpoint with fewer probes gets a dash.
  for (std::size_t r = 0; r < points.back().probes.size(); ++r) {
    const ProbeFigures& last = points.back().probes[r];
    out << "| " << row_name(last) << " |";
    for (const auto& p : points) out << " " << (r < p.probes.size() ? probe_cell(p.probes[r]) : "-") << " |";
    if (growth) {
      const auto& prev = points[points.size() - 2].probes;
      // The ratio is shown only when both times are positive: 2 ms before and 5 ms now give
      // "2.5×".
      const Nanos a = r < prev.size() ? probe_time(prev[r]) : -1, b = probe_time(last);
      out << " " << (a > 0 && b > 0 ? fixed(static_cast<double>(b) / static_cast<double>(a), 1) + "×" : "-") << " |";
    }
    const Nanos t = probe_time(last);
    // A target of zero or less means none is set. A time equal to the target counts as met.
    out << " " << (last.target > 0 ? "≤ " + ms_text(last.target) : "-") << " | "
        << (last.target <= 0 || t < 0 ? "-" : t <= last.target ? "met" : "NOT met") << " |\n";
  }
  // The cells say only "failed", so the messages follow below the table, for earlier checkpoints
  // as well as the last.
  for (const auto& p : points)
    for (const auto& f : p.probes)
      if (!f.error.empty()) out << "\n" << row_name(f) << " failed at " << size_text(p.docs) << ": " << f.error << "\n";
}

void report_peers(std::ostream& out, const std::vector<Checkpoint>& points) {
  // The whole section is left out when no checkpoint has journal entries.
  bool any = false;
  for (const auto& p : points) any = any || p.journal_entries > 0;
  if (!any) return;
  out << "\n## Trial balance against the peers (whole history)\n\n"
      << "| book | entries | Varlo ms | program | runs | ms | peak MiB | peer / Varlo |\n"
      << "|---|---:|---:|---|---:|---:|---:|---:|\n";
  for (const auto& p : points) {
    if (p.journal_entries == 0) continue;
    // The first probe is taken to be the trial balance, so the order of the probe list matters
    // here.
    const Nanos varlo = p.probes.empty() ? -1 : probe_time(p.probes.front());
    for (const auto& [name, f] : p.peers) {
      out << "| " << size_text(p.docs) << " | " << p.journal_entries << " | " << (varlo > 0 ? ms_text(varlo) : "-")
          << " | " << name << " | ";
      // The three endings below must fill the same four remaining columns: runs, ms, peak and
      // ratio.
      if (!f.found) {
        out << "- | not installed | - | - |\n";
        continue;
      }
      // Without a completed run there is no time to show. An exit code of -9 stands for a timeout;
      // other codes are printed.
      if (f.runs == 0) {
        out << "0 | " << (f.exit_code == -9 ? "timed out" : "failed (" + std::to_string(f.exit_code) + ")")
            << " | " << mib_text(f.max_rss_kib) << " | - |\n";
        continue;
      }
      // A program that ran but ended with an error code keeps its time, with the code beside it. A
      // peer at 50 ms against 4 ms gives "12.5×".
      out << f.runs << " | " << ms_text(f.wall_median) << (f.exit_code ? " (exit " + std::to_string(f.exit_code) + ")" : "")
          << " | " << mib_text(f.max_rss_kib) << " | "
          << (varlo > 0 ? fixed(static_cast<double>(f.wall_median) / static_cast<double>(varlo), 1) + "×" : "-")
          << " |\n";
    }
  }
  out << "\nTarget: Varlo's trial balance at least 10× faster than each peer.\n";
}

// The last column repeats the first answer with the copy made before it, to show what copying
// beside the commands saves.
void report_startup(std::ostream& out, const std::vector<Checkpoint>& points) {
  out << "\n## Start (set-up to the first answered command, the day's automatic backup due)\n\n"
      << "| book | file MiB | first answer ms | backup copied ms | copy made | first answer ms, copy before it |\n"
      << "|---|---:|---:|---:|---|---:|\n";
  auto cell = [](Nanos ns) { return ns < 0 ? std::string("-") : ms_text(ns); };
  for (const auto& p : points) {
    const StartupFigures& s = p.startup;
    // Bytes are first cut to whole KiB: 3145728 bytes are 3072 KiB and print as "3.0".
    out << "| " << size_text(p.docs) << " | " << mib_text(p.db_bytes / 1024) << " | " << cell(s.first_answer) << " | "
        << cell(s.backup_done) << " | " << (s.beside ? "beside the commands" : "before the first") << " | "
        << cell(s.first_answer_inline) << " |\n";
  }
  for (const auto& p : points)
    if (!p.startup.error.empty()) out << "\nthe start failed at " << size_text(p.docs) << ": " << p.startup.error << "\n";
  out << "\nTarget: a start of over 2 s makes the backup beside the commands.\n";
}

// The final peak is passed separately because it belongs to the whole run and not to one
// checkpoint.
void report_memory(std::ostream& out, const std::vector<Checkpoint>& points, std::int64_t final_rss_kib) {
  out << "\n## Memory and file\n\n| book | last date | file MiB | peak RSS MiB |\n|---|---|---:|---:|\n";
  for (const auto& p : points)
    out << "| " << size_text(p.docs) << " | " << p.last_date << " | " << mib_text(p.db_bytes / 1024) << " | "
        << mib_text(p.rss_kib) << " |\n";
  out << "\npeak RSS of the whole run " << mib_text(final_rss_kib) << " MiB (target: under 100 MiB)\n";
}

void report_missing(std::ostream& out, const std::vector<Checkpoint>& points) {
  if (points.empty()) return;
  std::string list;
  // A command with several probes is listed once. The search includes the backticks, so a name
  // that is only part of a longer one is not taken for a repeat.
  for (const auto& f : points.back().probes)
    if (!f.dispatched && list.find("`" + f.cmd + "`") == std::string::npos) list += (list.empty() ? "" : ", ") + ("`" + f.cmd + "`");
  if (!list.empty()) out << "\nNot available yet through the dispatcher: " << list << "\n";
}
