#pragma once
// What a spreadsheet or CSV upload becomes: a workbook opened from its bytes
// (sheets read later, when a command asks for one), or the rows of a CSV
// file read at once. The upload's name decides which; the session keeps it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "import/cell.h"
#include "import/upload_limit.h"
#include "import/workbook/workbook.h"
#include "ledger/core/error.h"

// A CSV file's grid, held once however many previews read it.
struct CsvGrid {
  CsvGrid(Grid g) : grid(std::make_shared<const Grid>(std::move(g))) {}  // NOLINT: a Grid is what it holds
  std::shared_ptr<const Grid> grid;
};

// A workbook (xls, xlsx, xlsb or ods) holding its bytes, or a CSV file's grid.
using ImportSource = std::variant<Workbook, CsvGrid>;

// The "x-file-name" header as the upload uses it: lower-cased ASCII, or empty
// when it holds a byte outside 32..126 other than tab.
std::string upload_name(std::string_view header);

// A name of at least four bytes ending in ".csv" or ".txt" (after
// lower-casing) is read as CSV; any other, the empty name too, as a workbook.
bool upload_is_csv(std::string_view header);

// Opens an upload: refused above kMaxUploadBytes with kUploadTooLargeText,
// then read as CSV (its reader's error texts) or opened as a workbook
// ("الملف ده مش Excel أو تالف").
Result<ImportSource> source_open(std::string_view bytes, std::string_view header);

// The answer of the upload: "erp" for an ERP workbook, "book" for any other
// workbook, "csv"; the sheet names in workbook order, none for CSV.
struct OpenedFile {
  std::string kind;
  std::vector<std::string> sheets;
};
OpenedFile opened_file(const ImportSource& source);

// The grid a list import reads: the CSV file's own (the sheet is ignored; no
// copy is made), or the named sheet's, read afresh; a workbook without a
// sheet named fails with "اختار الشيت", a sheet it cannot give as
// sheet_grid does.
Result<std::shared_ptr<const Grid>> source_grid(const ImportSource& source, const std::optional<std::string>& sheet);
