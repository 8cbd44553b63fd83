/*
 * Builds cells and grids and looks cells up by sheet address. col_index turns column letters into
 * an index through column_number, then answers with a reference into the grid or to one static
 * Empty cell.
 */
#include "import/cell.h"

#include <utility>

Cell text_cell(std::string text) {
  Cell c;
  c.kind = Cell::Kind::Text;
  c.text = std::move(text);
  return c;
}

Cell number_cell(double number) {
  Cell c;
  c.kind = Cell::Kind::Number;
  c.number = number;
  return c;
}

bool column_number(std::string_view column, std::uint32_t& index) {
  if (column.empty()) return false;
  // Starting from -1, each letter of value v = code - 64 gives index*26 + v + 25.
  std::int64_t i = -1;
  for (char ch : column) {
    if (ch < 'A' || ch > 'Z') return false;
    i = i * 26 + (ch - 64) + 25;
    // Tested after each letter, so the next multiplication cannot overflow; a failure leaves index
    // as it was.
    if (i > 0xFFFFFFFFll) return false;
  }
  index = static_cast<std::uint32_t>(i);
  return true;
}

const Cell& col_index(const Grid& grid, std::uint64_t row, std::string_view column) {
  static const Cell empty;
  std::uint32_t col = 0;
  if (row == 0 || row > grid.size() || !column_number(column, col)) return empty;
  const Grid::Row r = grid[row - 1];
  if (col >= r.size()) return empty;
  // The view r ends here, but the cell lives in the grid's deque.
  return r[col];
}

Grid::Grid(std::initializer_list<GridRow> rows) {
  for (const GridRow& r : rows) push_back(r);
}

Grid::Grid(std::size_t count, const GridRow& row) {
  for (std::size_t i = 0; i < count; ++i) push_back(row);
}

// add_row comes first because it records the current cell count as the row's start.
void Grid::push_back(GridRow row) {
  add_row();
  for (Cell& c : row) cells_.push_back(std::move(c));
}

// Comparing starts_ tells apart equal cells split into different rows.
bool Grid::operator==(const Grid& other) const { return starts_ == other.starts_ && cells_ == other.cells_; }
