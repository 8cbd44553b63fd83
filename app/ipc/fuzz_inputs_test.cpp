#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/dispatch/fuzz_book.h"
#include "app/ipc/fuzz_lines.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<fs::path> inputs(const char* folder) {
  std::vector<fs::path> out;
  for (const auto& f : fs::directory_iterator(fs::path(VARLO_SOURCE_DIR) / folder)) out.push_back(f.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Every input committed beside the two fuzz targets (the seeds and each
// input a fuzzer ever failed on) runs through its target's code here too, in
// the sanitizer build among the others.
TEST(FuzzInputs, CommittedCommandInputsAreAnswered) {
  ASSERT_TRUE(fuzz_book::book().ready());
  std::set<std::string> seeded;
  for (const fs::path& p : inputs("app/dispatch/fuzz_seeds/dispatch")) {
    const std::string data = read_file(p);
    EXPECT_TRUE(fuzz_book::dispatch(data)) << p.filename();
    seeded.insert(data.substr(0, data.find('\n')));
  }
  // Every command of the table has a seed, so that a new one is fuzzed too.
  for (const CommandDef& d : command_table())
    EXPECT_TRUE(seeded.contains(std::string(d.name)) || fuzz_book::passed_over(d.name))
        << d.name << " has no seed in app/dispatch/fuzz_seeds/dispatch";
  std::size_t lines = 0;
  for (const fs::path& p : inputs("app/ipc/fuzz_seeds/ipc_lines")) {
    EXPECT_TRUE(fuzz_lines::line(read_file(p))) << p.filename();
    ++lines;
  }
  EXPECT_GT(lines, 0u);
}

}  // namespace
