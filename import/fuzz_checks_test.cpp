/*
 * Runs the checks of fuzz_checks over a fixed list of texts and over the files in
 * import/fuzz_seeds; a check that returns nothing has found no disagreement.
 */
#include "import/fuzz_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string read_file(const std::filesystem::path& p) {
  // Binary mode keeps every byte as stored; where text mode translates line ends, the check would
  // get another input.
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The checks themselves, on the texts where the readers are easiest to get
// wrong; then every input committed beside the two fuzz targets.
TEST(FuzzChecks, TheTypedReadersAgreeWithTheirIndependentReadings) {
  // A text that parse_number refuses passes too, since the check compares only the values it
  // gives.
  for (const char* t : {"0", "-0", "1.5", "1e308", "1e309", "-1e309", "4.9e-324", "2e-324", "1e-400", ".5", "5.",
                        "1e", "+-1", "0.1", "123456789012345678901234567890", "1.7976931348623157e308", "-", "."})
    EXPECT_EQ(fuzz_checks::parse_number(t), std::nullopt) << t;
  // Real and impossible dates stand together: 2000 is a leap year by the 400-year rule, 1900 is
  // not.
  for (const char* t : {"2024-02-29", "2023-02-29", "1900-02-29", "2000-02-29", "0000-01-01", "0000-02-29",
                        "9999-12-31", "2024-13-01", "2024-04-31", "2024-4-01", "2024/04/01", "2024-01-01T24:00",
                        "2024-12-31T23:59:60.5", "2024-01-01T10:00Z", "0001-01-01", "2024-01-01 ", ""})
    EXPECT_EQ(fuzz_checks::dates(t), std::nullopt) << t;
}

TEST(FuzzChecks, CommittedInputsAgree) {
  const std::filesystem::path root = std::filesystem::path(VARLO_SOURCE_DIR) / "import/fuzz_seeds";
  std::size_t count = 0;
  for (const char* target : {"parse_number", "dates"}) {
    for (const auto& file : std::filesystem::directory_iterator(root / target)) {
      const std::string data = read_file(file.path());
      SCOPED_TRACE(std::string(target) + "/" + file.path().filename().string());
      const auto finding =
          std::string_view(target) == "dates" ? fuzz_checks::dates(data) : fuzz_checks::parse_number(data);
      EXPECT_EQ(finding, std::nullopt);
      ++count;
    }
  }
  // Two empty directories would pass the loop with nothing checked, so at least one input must
  // have been read.
  EXPECT_GT(count, 0u);
}

}  // namespace
