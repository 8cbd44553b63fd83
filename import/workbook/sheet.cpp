#include "import/workbook/sheet.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "import/workbook/limits.h"
#include "import/workbook/text.h"

std::uint64_t sheet_size(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t last_col) {
  // Each factor is below 2^32 when the cells passed SheetBuilder::add.
  return first_row + (last_row - first_row + 1) * (last_col + 1);
}

bool SheetBuilder::add(std::uint64_t row, std::uint64_t col, SheetCell::Kind kind, double number,
                       std::string text) {
  if (refused_) return false;
  cell_text_cut(text);
  text_bytes_ += shown_bytes(text);
  if (row >= kMaxSheetCells || col >= kMaxSheetCells || cells_.size() >= kMaxSheetCells ||
      text_bytes_ > kMaxSheetTextBytes) {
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

namespace {

// Puts the cells in (row, col) order, the cells of one place in the order
// they were written, without a second copy of them: the order is found on
// their indices and the cells are then moved round its cycles in place.
void sort_in_place(std::deque<SheetCell>& cells) {
  std::vector<std::uint32_t> order(cells.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const SheetCell &x = cells[a], &y = cells[b];
    return x.row != y.row ? x.row < y.row : x.col < y.col;
  });
  // order[i] is the cell that belongs at i; a moved-from place is marked
  // by pointing order at itself.
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    if (order[i] == i) continue;
    SheetCell held = std::move(cells[i]);
    std::uint32_t at = i;
    while (order[at] != i) {
      const std::uint32_t from = order[at];
      cells[at] = std::move(cells[from]);
      order[at] = at;
      at = from;
    }
    cells[at] = std::move(held);
    order[at] = at;
  }
}

}  // namespace

BookResult<Sheet> SheetBuilder::finish() && {
  if (refused_) return read_fail(ReadError::Kind::TooLarge, "sheet above the cell limit");
  if (!sorted_) {
    sort_in_place(cells_);
    // Of several cells written at one place the last stands.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (kept > 0 && cells_[kept - 1].row == cells_[i].row && cells_[kept - 1].col == cells_[i].col)
        cells_[kept - 1] = std::move(cells_[i]);
      else if (kept++ != i)
        cells_[kept - 1] = std::move(cells_[i]);
    }
    cells_.resize(kept);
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
