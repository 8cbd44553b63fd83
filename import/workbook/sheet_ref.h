#pragma once
// A sheet as a workbook lists it: its name and where its cells are (a part
// of the package, or a stream offset of an xls workbook).
#include <cstdint>
#include <string>
#include <string_view>

#include "import/workbook/limits.h"

struct SheetRef {
  std::string name;
  std::string part;         // xlsx, xlsb: the part's name; empty when the package lacks it
  std::uint64_t offset = 0;  // xls: where the sheet's records begin in the workbook stream
};

// Counts the sheets of a workbook and the bytes of their names as a format's
// parser lists them, against kMaxSheets and kMaxSheetNameBytes.
class SheetListBound {
 public:
  // False once the list, with this name, is past either bound.
  bool add(std::string_view name) { return add_bytes(name.size()); }
  bool add_bytes(std::uint64_t name_bytes) {
    ++count_;
    name_bytes_ += name_bytes;
    return count_ <= kMaxSheets && name_bytes_ <= kMaxSheetNameBytes;
  }

 private:
  std::uint64_t count_ = 0, name_bytes_ = 0;
};
