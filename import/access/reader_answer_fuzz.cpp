// The reader of the helper program's answer on any bytes: it must refuse or
// accept without crashing, what it accepts must write back to an answer that
// reads the same, and the tables it holds must convert without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/access/reader_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto a = reader_answer_parse(in);
  if (a) {
    auto again = reader_answer_parse(reader_answer_json(*a));
    if (!again || !(*again == *a)) std::abort();
    if (const auto* t = std::get_if<ReaderTables>(&*a)) (void)access_data_build(t->tables, t->read);
  }
  return 0;
}
