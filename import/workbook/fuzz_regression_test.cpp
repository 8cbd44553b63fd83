#include <gtest/gtest.h>

#include <filesystem>

#include "import/workbook/fixture_files.h"
#include "import/workbook/fuzz_inputs.h"

namespace {

// Every input committed beside the fuzz targets (the small seeds and each
// input a fuzzer ever crashed on) goes through its target's code here too,
// in the sanitizer build among the others.
TEST(FuzzInputs, CommittedInputsReadWithoutFault) {
  const std::filesystem::path root = std::filesystem::path(VARLO_SOURCE_DIR) / "import/workbook/fuzz_seeds";
  std::size_t count = 0;
  for (const auto& dir : std::filesystem::directory_iterator(root)) {
    const std::string target = dir.path().filename().string();
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
      const std::string data = fixture::read_file(file.path().string());
      SCOPED_TRACE(target + "/" + file.path().filename().string());
      if (target == "xlsx") fuzz_inputs::xlsx(data);
      else if (target == "xlsb") fuzz_inputs::xlsb(data);
      else if (target == "ods") fuzz_inputs::ods(data);
      else if (target == "xls") fuzz_inputs::xls(data);
      else ADD_FAILURE() << "no target " << target;
      ++count;
    }
  }
  EXPECT_GT(count, 0u);
}

}  // namespace
