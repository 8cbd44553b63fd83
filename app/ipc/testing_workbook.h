#pragma once
// Helpers for the tests only: small .xlsx workbooks written with the
// spreadsheet writer, and CSV text, so that an upload test states its rows
// in a few lines.
#include <xlsxwriter.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ledger/core/testing.h"

namespace testing_workbook {

// A cell to write: nothing, a text or a number.
using Value = std::variant<std::monostate, std::string, double>;
using Rows = std::vector<std::vector<Value>>;
using Sheets = std::vector<std::pair<std::string, Rows>>;

// Writes the sheets in order; false when the writer fails.
inline bool write_xlsx(const std::string& path, const Sheets& sheets) {
  lxw_workbook* wb = workbook_new(path.c_str());
  if (!wb) return false;
  for (const auto& [name, rows] : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.c_str());
    if (!ws) return false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const Value& v = rows[r][c];
        const auto row = static_cast<lxw_row_t>(r);
        const auto col = static_cast<lxw_col_t>(c);
        if (const auto* s = std::get_if<std::string>(&v)) worksheet_write_string(ws, row, col, s->c_str(), nullptr);
        else if (const auto* d = std::get_if<double>(&v)) worksheet_write_number(ws, row, col, *d, nullptr);
      }
    }
  }
  return workbook_close(wb) == LXW_NO_ERROR;
}

// The rows as CSV with commas, each line ended by CR LF (as spreadsheet
// programs save it); numbers written as they read in the sheet.
inline std::string csv_of(const Rows& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) out += ',';
      if (const auto* s = std::get_if<std::string>(&row[c])) out += *s;
      else if (const auto* d = std::get_if<double>(&row[c])) {
        std::string n = std::to_string(*d);
        n.erase(n.find_last_not_of('0') + 1);
        if (n.back() == '.') n.pop_back();
        out += n;
      }
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace testing_workbook
