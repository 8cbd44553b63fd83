#pragma once
// The one cell model of every import: a sheet or a CSV file becomes a grid of
// these, anchored at A1, and the importers read it only through the
// conversions (conversions.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Cell {
  enum class Kind : std::uint8_t { Empty, Text, Number };
  Kind kind = Kind::Empty;
  double number = 0;  // Number: the value (a date or time as its serial day number)
  std::string text;   // Text: UTF-8 as stored in the file, not trimmed

  bool operator==(const Cell&) const = default;
};

Cell text_cell(std::string text);
Cell number_cell(double number);

// Row index 0 is sheet row 1; cell index 0 of a row is column A.
using GridRow = std::vector<Cell>;
using Grid = std::vector<GridRow>;

// The cell at a 1-based sheet row and a column written in upper-case letters
// (A … Z, AA, …). Row 0, a row past the grid, a column past the row or any
// column text that is not upper-case letters give one shared Empty cell.
const Cell& col_index(const Grid& grid, std::uint64_t row, std::string_view column);

// Zero-based index of upper-case column letters (A → 0, Z → 25, AA → 26) into
// index; false for an empty text, any other character, or an index past 2^32.
bool column_number(std::string_view column, std::uint32_t& index);
