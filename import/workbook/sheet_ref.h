#pragma once
// A sheet as a workbook lists it: its name and where its cells are (a part
// of the package, or a stream offset of an xls workbook).
#include <cstdint>
#include <string>

struct SheetRef {
  std::string name;
  std::string part;         // xlsx, xlsb: the part's name; empty when the package lacks it
  std::uint64_t offset = 0;  // xls: where the sheet's records begin in the workbook stream
};
