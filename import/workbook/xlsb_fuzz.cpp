// libFuzzer target: the xlsb reader (whole files and single parts).
#include <cstddef>
#include <cstdint>

#include "import/workbook/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_inputs::xlsb(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
