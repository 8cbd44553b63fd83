// libFuzzer target: one request line of varlo-ipc, on a fresh copy of a small
// book in memory (app/ipc/fuzz_lines.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ipc/fuzz_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz_lines::line(std::string_view(reinterpret_cast<const char*>(data), size))) __builtin_trap();
  return 0;
}
