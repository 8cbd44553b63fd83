#pragma once
// What each fuzz target does with one input, shared with the regression test
// that replays the committed inputs (fuzz_seeds/) in the ordinary builds.
// An input beginning with a container's magic is a whole file; otherwise its
// first byte picks one part parser and the rest is that part, so that the
// fuzzer reaches the XML and record parsers without first forging a valid
// deflate stream.
#include <string>
#include <string_view>

#include "import/workbook/biff.h"
#include "import/workbook/ods.h"
#include "import/workbook/workbook.h"
#include "import/workbook/xlsb.h"
#include "import/workbook/xlsx.h"

namespace fuzz_inputs {

inline void whole_file(std::string_view data) {
  auto book = open_workbook(std::string(data));
  if (!book) return;
  for (const std::string& name : book->sheet_names) (void)read_sheet(*book, name);
}

inline bool is_container(std::string_view data) {
  return data.starts_with("PK") || data.starts_with("\xD0\xCF\x11\xE0");
}

inline StringTable some_strings() {
  StringTable t;
  t.push("zero");
  t.push("one");
  return t;
}

inline void xlsx(std::string_view data) {
  if (data.empty() || is_container(data)) return whole_file(data);
  const char which = data[0];
  data.remove_prefix(1);
  if (which == 0) {
    (void)xlsx_parse_sheet(data, some_strings());
  } else if (which == 1) {
    StringTable t;
    (void)xlsx_parse_strings(data, t);
  } else {
    (void)xlsx_parse_workbook(data);
  }
}

inline void xlsb(std::string_view data) {
  if (data.empty() || is_container(data)) return whole_file(data);
  const char which = data[0];
  data.remove_prefix(1);
  if (which == 0) {
    (void)xlsb_parse_sheet(data, some_strings());
  } else if (which == 1) {
    StringTable t;
    (void)xlsb_parse_strings(data, t);
  } else {
    (void)xlsb_parse_workbook(data);
  }
}

inline void ods(std::string_view data) {
  if (data.empty() || is_container(data)) return whole_file(data);
  const unsigned char which = static_cast<unsigned char>(data[0]);
  data.remove_prefix(1);
  if (which == 0) {
    (void)ods_parse_names(data);
  } else {
    (void)ods_parse_sheet(data, which - 1);
  }
}

// A compound file, or a bare workbook stream of BIFF records.
inline void xls(std::string_view data) {
  if (is_container(data)) return whole_file(data);
  auto book = xls_open(std::string(data));
  if (!book) return;
  for (std::size_t i = 0; i < book->sheets.size(); ++i) (void)xls_sheet(*book, i);
}

}  // namespace fuzz_inputs
