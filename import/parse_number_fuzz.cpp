// libFuzzer target: parse_number against strtod (import/fuzz_checks.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "import/fuzz_checks.h"

// A finding's text goes to stderr before the trap stops the process, so libFuzzer's crash comes
// with its reason; otherwise fuzzing goes on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (auto finding = fuzz_checks::parse_number(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::fprintf(stderr, "%s\n", finding->c_str());
    __builtin_trap();
  }
  return 0;
}
