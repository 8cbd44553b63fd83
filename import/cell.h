#pragma once
// The one cell model of every import: a sheet or a CSV file becomes a grid of
// these, anchored at A1, and the importers read it only through the
// conversions (conversions.h).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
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

// One row of cells, as a grid is built from it.
using GridRow = std::vector<Cell>;

// Row index 0 is sheet row 1; cell index 0 of a row is column A. All the
// cells are kept in one deque, each row a run of them: a row costs four
// bytes beside its cells (a vector of its own cost forty), and the grid
// grows without ever copying what it holds.
class Grid {
 public:
  // A row as the grid holds it: read-only, valid while the grid is
  // neither changed nor gone.
  class Row {
   public:
    using const_iterator = std::deque<Cell>::const_iterator;
    using iterator = const_iterator;
    using value_type = Cell;
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Precondition: i < size().
    const Cell& operator[](std::size_t i) const { return (*cells_)[first_ + i]; }
    const_iterator begin() const { return cells_->cbegin() + static_cast<std::ptrdiff_t>(first_); }
    const_iterator end() const { return begin() + static_cast<std::ptrdiff_t>(count_); }

   private:
    friend class Grid;
    Row(const std::deque<Cell>* cells, std::size_t first, std::size_t count)
        : cells_(cells), first_(first), count_(count) {}
    const std::deque<Cell>* cells_;
    std::size_t first_, count_;
  };

  class const_iterator {
   public:
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    Row operator*() const { return (*grid_)[row_]; }
    const_iterator& operator++() {
      ++row_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++row_;
      return before;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    friend class Grid;
    const_iterator(const Grid* grid, std::size_t row) : grid_(grid), row_(row) {}
    const Grid* grid_ = nullptr;
    std::size_t row_ = 0;
  };
  using iterator = const_iterator;
  using value_type = Row;

  Grid() = default;
  Grid(std::initializer_list<GridRow> rows);
  Grid(std::size_t count, const GridRow& row);  // count copies of the row

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // Precondition: r < size().
  Row operator[](std::size_t r) const {
    const std::size_t first = starts_[r];
    const std::size_t last = r + 1 < starts_.size() ? starts_[r + 1] : cells_.size();
    return Row(&cells_, first, last - first);
  }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // A row at the end, made of `row`'s cells.
  void push_back(GridRow row);
  // A row at the end without cells yet; add_cell fills the last row.
  void add_row() { starts_.push_back(static_cast<std::uint32_t>(cells_.size())); }
  // Precondition: the grid has a row.
  void add_cell(Cell cell) { cells_.push_back(std::move(cell)); }
  // The rows the grid will hold, so that their index grows but once.
  void reserve_rows(std::size_t rows) { starts_.reserve(rows); }

  bool operator==(const Grid& other) const;

 private:
  std::deque<Cell> cells_;
  std::vector<std::uint32_t> starts_;  // the index of each row's first cell
};

// The cell at a 1-based sheet row and a column written in upper-case letters
// (A … Z, AA, …). Row 0, a row past the grid, a column past the row or any
// column text that is not upper-case letters give one shared Empty cell.
const Cell& col_index(const Grid& grid, std::uint64_t row, std::string_view column);

// Zero-based index of upper-case column letters (A → 0, Z → 25, AA → 26) into
// index; false for an empty text, any other character, or an index past 2^32.
bool column_number(std::string_view column, std::uint32_t& index);
