#include "import/workbook/sheet.h"

#include <algorithm>

#include "import/workbook/limits.h"

std::uint64_t sheet_size(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t last_col) {
  // Each factor is below 2^32 when the cells passed SheetBuilder::add.
  return first_row + (last_row - first_row + 1) * (last_col + 1);
}

bool SheetBuilder::add(std::uint64_t row, std::uint64_t col, SheetCell::Kind kind, double number,
                       std::string text) {
  if (refused_) return false;
  text_bytes_ += text.size();
  if (row >= kMaxSheetCells || col >= kMaxSheetCells || cells_.size() >= kMaxSheetCells ||
      text_bytes_ > kMaxPartBytes) {
    refused_ = true;
    return false;
  }
  SheetCell c;
  c.row = static_cast<std::uint32_t>(row);
  c.col = static_cast<std::uint32_t>(col);
  c.kind = kind;
  c.number = number;
  c.text = std::move(text);
  if (!cells_.empty()) {
    const SheetCell& last = cells_.back();
    if (c.row < last.row || (c.row == last.row && c.col <= last.col)) sorted_ = false;
  }
  cells_.push_back(std::move(c));
  return true;
}

BookResult<Sheet> SheetBuilder::finish() && {
  if (refused_) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  if (!sorted_) {
    std::stable_sort(cells_.begin(), cells_.end(), [](const SheetCell& a, const SheetCell& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // Of several cells written at one place the last stands.
    std::vector<SheetCell> unique;
    unique.reserve(cells_.size());
    for (auto& c : cells_) {
      if (!unique.empty() && unique.back().row == c.row && unique.back().col == c.col)
        unique.back() = std::move(c);
      else
        unique.push_back(std::move(c));
    }
    cells_ = std::move(unique);
  }
  Sheet sheet;
  if (!cells_.empty()) {
    std::uint64_t last_col = 0;
    for (const auto& c : cells_) last_col = std::max<std::uint64_t>(last_col, c.col);
    if (sheet_size(cells_.front().row, cells_.back().row, last_col) > kMaxSheetCells)
      return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  }
  sheet.cells = std::move(cells_);
  return sheet;
}
