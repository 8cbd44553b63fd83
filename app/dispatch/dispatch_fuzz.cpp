// libFuzzer target: any JSON as the arguments of any command of the table,
// through the dispatcher and the record reader, on a fresh copy of a small
// book in memory (app/dispatch/fuzz_book.h). Input: "NAME\nARGS".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/dispatch/fuzz_book.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz_book::dispatch(std::string_view(reinterpret_cast<const char*>(data), size))) __builtin_trap();
  return 0;
}
