// varlo-bench: generates a book through the posting functions, measures the
// posting against the plain-INSERT floor, then the statements on the book at
// each standard size on the way (10k, 100k, 1M documents), and optionally the
// trial balance of the peers on the same book exported as a journal.
//
//   varlo-bench [--size 10k|100k|1m|N] [--seed N] [--dir DIR] [--runs N]
//               [--peers] [--no-floor]
//   varlo-bench --book FILE [--dir DIR] [--runs N] [--peers]
// The second form measures a book made by an earlier run (a copy of it is
// opened, so the file itself is never written) without generating one.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/dispatch/app.h"
#include "bench/bench_report.h"
#include "bench/book_facts.h"
#include "bench/book_gen.h"
#include "bench/floor_copy.h"
#include "bench/journal_export.h"
#include "bench/peak_rss.h"
#include "bench/peer_run.h"
#include "bench/startup_probe.h"
#include "bench/statement_probes.h"
#include "ledger/core/schema.h"

namespace fs = std::filesystem;

namespace {

// When book is set, main goes straight to measure_book, so size, seed and floor have no effect
// there; dir, runs and peers count in both forms.
struct Options {
  std::int64_t size = 100000;
  std::uint64_t seed = 20160101;
  fs::path dir = fs::temp_directory_path() / "varlo-bench";
  int runs = 5;
  bool peers = false;
  bool floor = true;
  std::optional<fs::path> book;
};

// Takes plain digits with an optional k or m: "10k" loses its suffix and becomes 10 * 1000 =
// 10000. A suffix alone leaves an empty string and is refused, as are signs and spaces.
std::optional<std::int64_t> size_parse(std::string s) {
  std::int64_t mult = 1;
  if (!s.empty() && (s.back() == 'k' || s.back() == 'K')) mult = 1000, s.pop_back();
  else if (!s.empty() && (s.back() == 'm' || s.back() == 'M')) mult = 1000000, s.pop_back();
  // Nine digits at most keep stoll from throwing, and even 999999999 * 1000000 fits in 64 bits.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return std::nullopt;
  return std::stoll(s) * mult;
}

// Returns the exit status for bad arguments, so callers can write "return usage()".
int usage() {
  std::cerr << "usage: varlo-bench [--size 10k|100k|1m|N] [--seed N] [--dir DIR] [--runs N] [--peers] [--no-floor]\n"
               "       varlo-bench --book FILE [--dir DIR] [--runs N] [--peers]\n";
  return 2;
}

// Stops at the first argument it can't use and returns nothing, which main answers with the usage
// text. When an option is repeated, the last one wins.
std::optional<Options> options_parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Advances i itself, so the loop's own ++i then steps past the value. It takes the next
    // argument whatever it looks like, and returns nothing at the end of the list.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--size") {
      auto v = value();
      auto n = v ? size_parse(*v) : std::nullopt;
      if (!n || *n < 100) return std::nullopt;
      o.size = *n;
    } else if (a == "--seed") {
      auto v = value();
      // Eighteen digits stay below the limit of an unsigned 64-bit number, so stoull can't
      // overflow.
      if (!v || v->empty() || v->find_first_not_of("0123456789") != std::string::npos || v->size() > 18) return std::nullopt;
      o.seed = std::stoull(*v);
    } else if (a == "--dir") {
      auto v = value();
      if (!v) return std::nullopt;
      o.dir = *v;
    } else if (a == "--runs") {
      auto v = value();
      if (!v || v->size() > 2 || v->find_first_not_of("0123456789") != std::string::npos || *v == "0") return std::nullopt;
      o.runs = std::stoi(*v);
    } else if (a == "--peers") {
      o.peers = true;
    } else if (a == "--no-floor") {
      o.floor = false;
    } else if (a == "--book") {
      auto v = value();
      if (!v || v->empty()) return std::nullopt;
      o.book = *v;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

// Adds up the database and its write-ahead log. A file that can't be sized, such as a log that
// doesn't exist, counts as zero.
std::int64_t file_bytes(const fs::path& p) {
  std::error_code ec;
  std::int64_t n = 0;
  for (const char* suffix : {"", "-wal"}) {
    auto s = fs::file_size(p.string() + suffix, ec);
    if (!ec) n += static_cast<std::int64_t>(s);
  }
  return n;
}

// Takes all figures for one book size through the connection already open in app. If the book's
// facts can't be read it ends the process with status 1, so callers have no error to handle.
Checkpoint measure(App& app, const Options& o, std::int64_t docs, const fs::path& book) {
  Conn& c = app.state.db.conn;
  Checkpoint cp;
  cp.docs = docs;
  auto facts = book_facts_read(c);
  if (!facts) {
    std::cerr << "reading the book failed: " << error_text(facts.error()) << "\n";
    std::exit(1);
  }
  cp.last_date = facts->last_date;
  std::cerr << "measuring the statements on " << size_text(docs) << " documents (to " << facts->last_date << ")\n";
  for (const auto& p : statement_probes(*facts, app.dir.path)) cp.probes.push_back(statement_probe_run(app, p, o.runs));
  std::error_code ec;
  // Clears what is in the backups directory after the probes, so that it doesn't pile up from one
  // checkpoint to the next.
  fs::remove_all(app.dir.path, ec);
  (void)sql_run(c, "PRAGMA wal_checkpoint(TRUNCATE)");
  // The log was just asked to fold back into the main file. That result is ignored, but any log
  // left over is still counted here, so the size covers both.
  cp.db_bytes = file_bytes(book);
  std::cerr << "timing the start\n";
  cp.startup = startup_measure(book);

  if (o.peers) {
    const fs::path journal = o.dir / ("book-" + size_text(docs) + ".journal");
    // A failed export costs only the peer figures: the checkpoint is still returned with its
    // statements, size and start-up times.
    auto n = journal_export_file(c, journal.string());
    if (!n) {
      std::cerr << "the journal export failed: " << error_text(n.error()) << "\n";
    } else {
      cp.journal_entries = *n;
      // Of the standard sizes, 10000 and 100000 fall below this limit and 1000000 above it. On a
      // large book cp.peers has no "hledger" entry at all.
      const bool large = docs > 200000;
      std::cerr << "timing ledger on " << *n << " entries\n";
      cp.peers["ledger"] = peer_time({"ledger", "-f", journal.string(), "balance"}, large ? 1 : 3, 1800);
      // hledger needs minutes and gigabytes on the largest book.
      if (!large) {
        std::cerr << "timing hledger\n";
        cp.peers["hledger"] = peer_time({"hledger", "-f", journal.string(), "balance"}, 3, 900);
      }
    }
  }
  // Read last, so that the probes and the journal export have already run.
  cp.rss_kib = peak_rss_kib();
  return cp;
}

// Moves the new connection into app. On failure it prints the reason and leaves app as it was. The
// backups path is only recorded here, not created.
bool app_open(App& app, const fs::path& book, const fs::path& backups) {
  auto conn = db_init(book.string());
  if (!conn) {
    std::cerr << "cannot open " << book << ": " << error_text(conn.error()) << "\n";
    return false;
  }
  app.state.db.conn = std::move(*conn);
  app.dir.path = backups;
  return true;
}

// Measures the statements on a copy of an existing book.
int measure_book(const Options& o) {
  const fs::path book = o.dir / "book.db";
  std::error_code ec;
  for (const char* name : {"book.db", "book.db-wal", "book.db-shm"}) fs::remove(o.dir / name, ec);
  fs::remove_all(o.dir / "backups", ec);
  if (fs::equivalent(*o.book, book, ec)) return usage();
  // Without options copy_file refuses to overwrite, so book.db must be gone from the directory by
  // now.
  if (!fs::copy_file(*o.book, book, ec)) {
    std::cerr << "cannot copy " << *o.book << ": " << ec.message() << "\n";
    return 1;
  }
  App app;
  if (!app_open(app, book, o.dir / "backups")) return 1;
  // The book can be of any size, so its own count serves as the size of the single checkpoint.
  auto docs = sql_i64(app.state.db.conn, "SELECT count(*) FROM docs");
  if (!docs) {
    std::cerr << "reading the book failed: " << error_text(docs.error()) << "\n";
    return 1;
  }
  // The reports below are those main prints, less report_posting, because nothing is posted in
  // this form.
  std::vector<Checkpoint> points{measure(app, o, *docs, book)};
  std::cout << "# varlo-bench: the book " << o.book->string() << ", " << size_text(*docs) << " documents\n";
  report_statements(std::cout, points);
  report_missing(std::cout, points);
  report_peers(std::cout, points);
  report_startup(std::cout, points);
  report_memory(std::cout, points, peak_rss_kib());
  return 0;
}

}  // namespace

// Grows one book from mark to mark and measures it at each, so the figures for 10000 documents
// come from the early part of the same larger book. Returns 0 when done, 1 on a failure and 2 on
// bad arguments.
int main(int argc, char** argv) {
  auto parsed = options_parse(argc, argv);
  if (!parsed) return usage();
  const Options o = *parsed;

  std::error_code ec;
  fs::create_directories(o.dir, ec);
  if (o.book) return measure_book(o);
  const fs::path book = o.dir / "book.db";
  // A log left beside a deleted database could be taken for the log of the new one, so the -wal
  // and -shm files go together with their database.
  for (const char* name : {"book.db", "book.db-wal", "book.db-shm", "floor.db", "floor.db-wal", "floor.db-shm"})
    fs::remove(o.dir / name, ec);
  fs::remove_all(o.dir / "backups", ec);

  App app;
  if (!app_open(app, book, o.dir / "backups")) return 1;
  Conn& c = app.state.db.conn;

  auto started = book_gen_start(c, o.seed);
  if (!started) {
    std::cerr << "creating the master data failed: " << error_text(started.error()) << "\n";
    return 1;
  }
  BookGen gen = std::move(*started);
  // Stays empty with --no-floor, and step then skips the plain copies.
  std::optional<FloorCopy> floor;
  if (o.floor) {
    auto f = floor_open(c, (o.dir / "floor.db").string());
    if (!f) {
      std::cerr << "cannot make the floor's book: " << error_text(f.error()) << "\n";
      return 1;
    }
    floor = std::move(*f);
  }

  std::vector<std::int64_t> marks;
  // Strictly smaller, so that the requested size isn't listed twice: 100000 gives 10000 and
  // 100000, 250000 gives 10000, 100000 and 250000, and 5000 gives just 5000.
  for (std::int64_t m : {10000, 100000, 1000000})
    if (m < o.size) marks.push_back(m);
  marks.push_back(o.size);
  std::size_t next_mark = 0;

  std::cerr << "varlo-bench: " << size_text(o.size) << " documents, seed " << o.seed << ", in " << o.dir << "\n";
  PostingFigures posting;
  std::vector<Checkpoint> points;
  const Nanos wall0 = now_ns();
  Nanos measuring = 0;
  // Handed to book_run to book the figures of each step. It changes posting and floor by
  // reference, and an error it returns carries the failure of the floor copy.
  auto step = [&](const BookStep& st) -> Status {
    if (!st.docs.empty()) {
      // A step's time is spread evenly over its documents, so the number of samples equals the
      // number of documents. Three documents in 1000 ns add 333 ns three times; the remainder is
      // dropped.
      const auto n = static_cast<Nanos>(st.docs.size());
      auto& kind = posting.by_kind[book_op_label(st.op)];
      for (Nanos i = 0; i < n; ++i) {
        posting.post.add(st.wall_ns / n);
        posting.post_cpu.add(st.cpu_ns / n);
        kind.add(st.wall_ns / n);
      }
    }
    if (floor) {
      auto times = floor_copy_new(*floor, c, st.docs);
      if (!times) return std::unexpected(times.error());
      for (const FloorTime& t : *times) {
        posting.floor.add(t.wall);
        posting.floor_cpu.add(t.cpu);
      }
    }
    const std::int64_t before = posting.docs;
    posting.docs += static_cast<std::int64_t>(st.docs.size());
    // Compares quotients because a step can jump over a multiple of 50000: going from 49990 to
    // 50005 changes 0 to 1 and prints. The rate uses posting time alone, not elapsed time, and the
    // lower bound of 1 avoids dividing by zero.
    if (posting.docs / 50000 != before / 50000)
      std::cerr << "  " << posting.docs << " documents, " << book_gen_date(gen) << ", "
                << static_cast<std::int64_t>(static_cast<double>(posting.post.count()) * 1e9 /
                                             static_cast<double>(std::max<Nanos>(posting.post.sum, 1)))
                << " documents/s\n";
    return {};
  };
  while (next_mark < marks.size()) {
    // Asks only for what is still lacking, since step keeps posting.docs current: with 10000
    // documents done, the mark 100000 needs 90000 more.
    if (auto s = book_run(gen, c, marks[next_mark] - posting.docs, step); !s) {
      std::cerr << "the book stopped: " << error_text(s.error()) << "\n";
      return 1;
    }
    const Nanos m0 = now_ns();
    points.push_back(measure(app, o, marks[next_mark], book));
    measuring += now_ns() - m0;
    ++next_mark;
  }
  // Time spent in measure is taken out: 90 s in all with 30 s of measuring leaves 60 s. The rest
  // still includes generating the documents and copying them to the floor.
  posting.wall = now_ns() - wall0 - measuring;

  std::cout << "# varlo-bench: " << size_text(o.size) << " documents, seed " << o.seed << "\n";
  report_posting(std::cout, posting);
  report_statements(std::cout, points);
  report_missing(std::cout, points);
  report_peers(std::cout, points);
  report_startup(std::cout, points);
  report_memory(std::cout, points, peak_rss_kib());
  return 0;
}
