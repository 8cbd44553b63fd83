// libFuzzer target: the CSV reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/csv.h"

// The result is dropped: a grid and a refusal both pass, only a fault fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)read_csv(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
