/*
 * Turns a Spec into an .xlsx file with libxlsxwriter. The writer first reserves a free file name,
 * then opens a workbook on that path, fills its one sheet and closes it. The sheet has a fixed
 * layout: title in row 1, subtitle in row 2, headers in row 4 and data from row 5, while the
 * library counts these rows from 0. Filling stops at the first error, and the reserved file is
 * then removed so that its name is free again.
 */
#include "app/export/export_xlsx.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "ledger/core/money.h"
#include "ledger/core/text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* write_error = "مشكلة في كتابة ملف Excel: ";
// The widest column the format allows, in character units.
constexpr double max_width = 255.0;

// The values are the second index into Formats::cells.
enum CellFormat { Plain, MoneyFmt, QtyFmt, DateFmt };

// The workbook owns these formats; the pointers end with workbook_close.
struct Formats {
  lxw_format* title = nullptr;
  lxw_format* subtitle = nullptr;
  lxw_format* header = nullptr;
  std::array<std::array<lxw_format*, 4>, 4> cells{};  // [row style][cell format]
};

// Each call adds a new format, since later changes to a shared one would show in every cell that
// uses it.
lxw_format* base_format(lxw_workbook* wb) {
  lxw_format* f = workbook_add_format(wb);
  format_set_font_name(f, "Arial");
  format_set_font_size(f, 11);
  return f;
}

Formats formats_make(lxw_workbook* wb) {
  Formats fm;
  fm.title = base_format(wb);
  format_set_bold(fm.title);
  format_set_font_size(fm.title, 14);
  fm.subtitle = base_format(wb);
  format_set_font_color(fm.subtitle, 0x66707A);
  fm.header = base_format(wb);
  format_set_bold(fm.header);
  format_set_align(fm.header, LXW_ALIGN_CENTER);
  format_set_bottom(fm.header, LXW_BORDER_THIN);
  format_set_bg_color(fm.header, 0xE3F1ED);
  format_set_pattern(fm.header, LXW_PATTERN_SOLID);
  // A cell carries a single format, so each row style is combined with each number format in
  // advance: 4 by 4 gives 16.
  for (int style = 0; style < 4; ++style) {
    for (int cell = 0; cell < 4; ++cell) {
      lxw_format* f = base_format(wb);
      // The third section is the one for zero: the cell shows nothing but still holds the number
      // 0.
      if (cell == MoneyFmt) format_set_num_format(f, "#,##0.00;-#,##0.00;\"\"");
      if (cell == QtyFmt) format_set_num_format(f, "#,##0.###;-#,##0.###;\"\"");
      if (cell == DateFmt) format_set_num_format(f, "dd/mm/yyyy");
      switch (static_cast<RowStyle>(style)) {
        case RowStyle::Line:
          break;
        case RowStyle::Head:
          format_set_bold(f);
          format_set_font_color(f, 0x1F6F5C);
          break;
        case RowStyle::Sub:
          format_set_bold(f);
          format_set_top(f, LXW_BORDER_THIN);
          break;
        case RowStyle::Total:
          format_set_bold(f);
          format_set_top(f, LXW_BORDER_DOUBLE);
          format_set_bg_color(f, 0xF6F7F9);
          format_set_pattern(f, LXW_PATTERN_SOLID);
          break;
      }
      fm.cells[style][cell] = f;
    }
  }
  return fm;
}

double default_width(ColumnKind k) {
  switch (k) {
    case ColumnKind::Text: return 30;
    case ColumnKind::Money: return 15;
    case ColumnKind::Qty: return 15;
    case ColumnKind::Date: return 12;
  }
  return 30;
}

// A "YYYY-MM-DD" text that names a real day.
std::optional<lxw_datetime> date_read(const std::string& s) {
  // The length is checked first, so the fixed positions below hold: "2025-03-01" splits into 2025
  // at 0, 03 at 5 and 01 at 8.
  if (s.size() != 10 || !date_valid(s)) return std::nullopt;
  lxw_datetime d{};
  d.year = std::stoi(s.substr(0, 4));
  d.month = std::stoi(s.substr(5, 2));
  d.day = std::stoi(s.substr(8, 2));
  return d;
}

lxw_error write_cell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Value& v, ColumnKind kind,
                     const std::array<lxw_format*, 4>& f) {
  // A blank written with a format keeps the row's border and fill unbroken across empty cells.
  if (std::holds_alternative<std::monostate>(v)) return worksheet_write_blank(ws, row, col, f[Plain]);
  if (const double* n = std::get_if<double>(&v)) {
    // Money arrives in hundredths and quantities in thousandths: 123456 is written as 1234.56, and
    // 1500 as 1.5.
    if (kind == ColumnKind::Money) return worksheet_write_number(ws, row, col, *n / 100, f[MoneyFmt]);
    if (kind == ColumnKind::Qty) return worksheet_write_number(ws, row, col, *n / 1000, f[QtyFmt]);
    // A number in a text or date column is written as it is, without a date format.
    return worksheet_write_number(ws, row, col, *n, f[Plain]);
  }
  const std::string& s = std::get<std::string>(v);
  if (kind == ColumnKind::Date) {
    // The writer would roll an impossible date into another month, so only a
    // day the program itself accepts becomes a date; anything else stays text.
    if (auto d = date_read(s)) return worksheet_write_datetime(ws, row, col, &*d, f[DateFmt]);
  }
  if (s.empty()) return worksheet_write_blank(ws, row, col, f[Plain]);
  return worksheet_write_string(ws, row, col, s.c_str(), f[Plain]);
}

// Fills the workbook; the first writer error ends it.
std::expected<void, std::string> workbook_fill(lxw_workbook* wb, const Spec& spec) {
  auto fail = [](lxw_error e) { return std::unexpected(std::string(write_error) + lxw_strerror(e)); };
  std::string name = export_sheet_name(spec.title);
  lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
  // The library can still refuse a name after the cleaning, for example one that begins or ends
  // with an apostrophe.
  if (!ws) return std::unexpected(std::string(write_error) + "the sheet name \"" + name + "\" is refused");
  worksheet_right_to_left(ws);
  Formats fm = formats_make(wb);
  if (lxw_error e = worksheet_write_string(ws, 0, 0, spec.title.c_str(), fm.title)) return fail(e);
  if (!spec.subtitle.empty()) {
    if (lxw_error e = worksheet_write_string(ws, 1, 0, spec.subtitle.c_str(), fm.subtitle)) return fail(e);
  }
  // Checked before the cast to the narrower lxw_col_t, which could wrap a large index round to an
  // earlier column.
  if (spec.columns.size() > LXW_COL_MAX) return fail(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  for (size_t i = 0; i < spec.columns.size(); ++i) {
    const Column& c = spec.columns[i];
    auto col = static_cast<lxw_col_t>(i);
    if (lxw_error e = worksheet_write_string(ws, 3, col, c.title.c_str(), fm.header)) return fail(e);
    // Width -3 becomes 0 and 1000 becomes 255; a width of 0 hides the column.
    double width = std::clamp(c.width.value_or(default_width(c.kind)), 0.0, max_width);
    if (lxw_error e = worksheet_set_column(ws, col, col, width, nullptr)) return fail(e);
  }
  for (size_t r = 0; r < spec.rows.size(); ++r) {
    const Row& row = spec.rows[r];
    if (r + 4 >= LXW_ROW_MAX) return fail(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    const auto& f = fm.cells[static_cast<int>(row.style)];
    // Cells beyond the last column are dropped, as they have no kind; a short row leaves its
    // remaining cells unwritten.
    size_t n = std::min(row.cells.size(), spec.columns.size());
    for (size_t i = 0; i < n; ++i) {
      if (lxw_error e = write_cell(ws, static_cast<lxw_row_t>(r + 4), static_cast<lxw_col_t>(i), row.cells[i],
                                   spec.columns[i].kind, f)) {
        return fail(e);
      }
    }
  }
  // Keeps the first four rows, down to the headers, in view while the data scrolls.
  worksheet_freeze_panes(ws, 4, 0);
  return {};
}

// Takes a free name in folder by creating the file; the writer then fills it.
std::expected<fs::path, std::string> reserve_path(const fs::path& folder, const std::string& base,
                                                  std::int64_t unix_seconds) {
  // For base "a" and 1700000000 the names tried are "a", "a 1700000000", "a 1700000000-2", "a
  // 1700000000-3" and so on.
  for (int attempt = 1;; ++attempt) {
    std::string name = base;
    if (attempt > 1) name += " " + std::to_string(unix_seconds);
    if (attempt > 2) name += "-" + std::to_string(attempt - 1);
    fs::path p = folder / (name + ".xlsx");
    // O_EXCL makes the check and the creation one step, so two exports running at once cannot take
    // the same name.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return p;
    }
    // Only a taken name is worth another attempt; any other error would come back for each name
    // and loop without end.
    if (errno != EEXIST) return std::unexpected(std::string(write_error) + std::strerror(errno));
  }
}

}  // namespace

std::string export_sheet_name(const std::string& title) {
  std::string out;
  size_t i = 0;
  // taken counts characters read, including the removed ones, so a title of 30 letters, "::" and
  // "bcd" gives just the 30 letters.
  for (int taken = 0; taken < 31 && i < title.size(); ++taken) {
    size_t start = i;
    char32_t c = utf8_next(title, i);
    if (c == U'[' || c == U']' || c == U':' || c == U'*' || c == U'?' || c == U'/' || c == U'\\') continue;
    out.append(title, start, i - start);
  }
  return out.empty() ? std::string("تقرير") : out;
}

std::string export_file_base(const std::string& title) {
  std::string out = title;
  for (char& c : out) {
    // strchr also finds the terminating NUL of its list, hence the second test. Working by bytes
    // is sound in UTF-8, where the bytes of a multi-byte character never equal an ASCII one.
    if (std::strchr("<>:\"/\\|?*", c) && c != '\0') c = '-';
  }
  return out;
}

std::expected<fs::path, std::string> export_xlsx_write(const Spec& spec, const fs::path& downloads,
                                                       std::int64_t unix_seconds) {
  fs::path folder = downloads / "Varlo";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return std::unexpected(ec.message());
  auto path = reserve_path(folder, export_file_base(spec.title), unix_seconds < 0 ? 0 : unix_seconds);
  if (!path) return std::unexpected(path.error());

  // The library writes over the empty file that reserve_path left at this path.
  lxw_workbook* wb = workbook_new(path->c_str());
  if (!wb) {
    fs::remove(*path, ec);
    return std::unexpected(std::string(write_error) + "the workbook could not be created");
  }
  auto filled = workbook_fill(wb, spec);
  if (!filled) {
    // Closing is the only way to free the writer, and it would save; save to
    // the reserved name and then take the half-made file away again.
    workbook_close(wb);
    fs::remove(*path, ec);
    return std::unexpected(filled.error());
  }
  // The package is put together and saved on closing, so disk errors show up here. The workbook is
  // freed even when closing fails and must not be used again.
  if (lxw_error e = workbook_close(wb)) {
    fs::remove(*path, ec);
    return std::unexpected(std::string(write_error) + lxw_strerror(e));
  }
  return *path;
}
