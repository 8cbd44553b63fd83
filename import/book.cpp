#include "import/book.h"

#include <algorithm>

Result<Workbook> open_book(std::string bytes) {
  auto book = open_workbook(std::move(bytes));
  if (!book) return invalid(kNotWorkbookText);
  return std::move(*book);
}

Result<Grid> sheet_grid(const Workbook& book, std::string_view name) {
  auto sheet = read_sheet(book, name);
  if (!sheet) return invalid("الشيت \"" + std::string(name) + "\" مش موجود في الملف");
  return grid_of(std::move(*sheet));
}

Cell cell_of(const SheetCell& cell) {
  switch (cell.kind) {
    case SheetCell::Kind::Number: return number_cell(cell.number);
    case SheetCell::Kind::Text: return text_cell(cell.text);
    case SheetCell::Kind::Bool: return text_cell(cell.number != 0 ? "true" : "false");
    case SheetCell::Kind::Error:
    case SheetCell::Kind::IsoTime: return Cell{};
  }
  return Cell{};
}

Grid grid_of(Sheet sheet) {
  Grid grid;
  if (sheet.cells.empty()) return grid;
  const std::uint32_t first_row = sheet.cells.front().row;
  const std::uint32_t last_row = sheet.cells.back().row;
  std::uint32_t last_col = 0;
  for (const SheetCell& c : sheet.cells) last_col = std::max(last_col, c.col);
  grid.resize(static_cast<std::size_t>(last_row) + 1);
  for (std::uint32_t r = first_row; r <= last_row; ++r) grid[r].resize(static_cast<std::size_t>(last_col) + 1);
  for (SheetCell& c : sheet.cells) {
    Cell& cell = grid[c.row][c.col];
    if (c.kind == SheetCell::Kind::Text) cell = text_cell(std::move(c.text));  // no copy of the text
    else cell = cell_of(c);
  }
  return grid;
}
