#include "import/book.h"

#include <algorithm>

Result<Workbook> open_book(std::string bytes) {
  auto book = open_workbook(std::move(bytes));
  if (!book) return invalid(kNotWorkbookText);
  return std::move(*book);
}

std::string sheet_missing_text(std::string_view name) {
  return "الشيت \"" + std::string(name) + "\" مش موجود في الملف";
}

std::string sheet_too_large_text(std::string_view name) {
  return "الشيت \"" + std::string(name) + "\" كبير أوي على البرنامج";
}

Result<Grid> sheet_grid(const Workbook& book, std::string_view name) {
  auto sheet = read_sheet(book, name);
  if (!sheet && sheet.error().kind == ReadError::Kind::TooLarge) return invalid(sheet_too_large_text(name));
  if (!sheet) return invalid(sheet_missing_text(name));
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
  grid.reserve_rows(static_cast<std::size_t>(last_row) + 1);
  for (std::uint32_t r = 0; r < first_row; ++r) grid.add_row();
  // Row by row, each cell taken out of the sheet as it goes in, so that the
  // memory the sheet gives back is what the grid takes: the two are never
  // held whole at once.
  for (std::uint32_t r = first_row; r <= last_row; ++r) {
    grid.add_row();
    std::uint32_t col = 0;
    while (!sheet.cells.empty() && sheet.cells.front().row == r) {
      SheetCell& c = sheet.cells.front();
      for (; col < c.col; ++col) grid.add_cell(Cell{});
      // A text is moved, not copied.
      grid.add_cell(c.kind == SheetCell::Kind::Text ? text_cell(std::move(c.text)) : cell_of(c));
      ++col;
      sheet.cells.pop_front();
    }
    for (; col <= last_col; ++col) grid.add_cell(Cell{});
  }
  return grid;
}
