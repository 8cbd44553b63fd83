#pragma once
// Runs the helper program that reads an Access file: no shell, its own
// working folder, limits on its memory, processor time and wall-clock time,
// and a cap on what it may answer. Whatever the helper does (crash, hang,
// flood), the caller gets an outcome back in bounded time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ReaderLimits {
  std::chrono::milliseconds wall{120'000};
  std::uint64_t cpu_seconds = 120;
  // Address space; not applied in sanitizer builds, whose shadow memory
  // needs far more address space than the helper ever uses.
  std::uint64_t memory_bytes = 2ull << 30;
  std::size_t output_bytes = 256u << 20;
};

struct ReaderRun {
  enum class End {
    Exited,       // exit status in `code`
    Signalled,    // killed by signal `code` (a crash, or the processor limit)
    TimedOut,     // still running at the wall-clock limit: killed
    TooLarge,     // answered more than the output cap: killed
    NotStarted,   // the program could not be started
  };
  End end = End::NotStarted;
  int code = 0;
  std::string out;  // its standard output
};

// Starts `program` with `args` (argv[1]...) in `folder`, standard input and
// error on /dev/null, the program's environment with the code page the driver
// reads Access 97 texts in (cp1256), and waits for it within the limits.
ReaderRun reader_run(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const ReaderLimits& limits);
