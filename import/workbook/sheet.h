#pragma once
// What the reader hands over of one sheet: each cell that holds a value, with
// its kind as the file stores it, in row-major order. The importers turn this
// into their grid (import/sheet_grid.h); the reader only collects it within
// the sheet limit.
#include <cstdint>
#include <deque>
#include <string>

#include "import/workbook/read_error.h"

struct SheetCell {
  enum class Kind : std::uint8_t {
    Number,   // any number, a date or time as its serial day number
    Text,     // UTF-8
    Bool,     // number is 0 or 1
    Error,    // an error value such as #DIV/0!
    IsoTime,  // a time or duration the file keeps only as ISO text
  };
  std::uint32_t row = 0;      // zero-based
  std::uint32_t col : 24 = 0;  // zero-based, below kMaxSheetCells; with the kind in one word,
  Kind kind : 8 = Kind::Number;  // so that a sheet of two million cells takes 16 MB less
  double number = 0;
  std::string text;
};

// Cells sorted by (row, col), one per place; empty when the sheet has none.
// A deque: it grows without copying what it holds, and its reader can give
// back the memory of the cells it has taken out (grid_of does).
struct Sheet {
  std::deque<SheetCell> cells;
};

// The grid places of a sheet whose used cells span the rows first..last and
// end at column last_col (all zero-based), as kMaxSheetCells counts them.
std::uint64_t sheet_size(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t last_col);

// Collects the cells of one sheet as a format's parser finds them, refusing
// the sheet as soon as it cannot fit the limit.
class SheetBuilder {
 public:
  // Cuts the text after kMaxCellChars characters. False (and the sheet is
  // refused) when the place is past the limit, the sheet already holds more
  // cells than the limit allows, or its texts add up to more than
  // kMaxSheetTextBytes (as shown_bytes counts them).
  bool add(std::uint64_t row, std::uint64_t col, SheetCell::Kind kind, double number,
           std::string text = {});
  // Sorts, keeps the last cell written at each place, and checks the size.
  BookResult<Sheet> finish() &&;

 private:
  std::deque<SheetCell> cells_;
  std::uint64_t text_bytes_ = 0;
  bool sorted_ = true;
  bool refused_ = false;
};
