#pragma once
// Office Open XML spreadsheets (.xlsx, transitional and strict): the sheet
// list of the workbook part, the shared strings (rich runs joined, phonetic
// runs skipped) and the cells of one worksheet part.
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/sheet.h"
#include "import/workbook/sheet_ref.h"
#include "import/workbook/text.h"
#include "import/workbook/zip.h"

struct XlsxBook {
  std::vector<SheetRef> sheets;  // workbook order
  StringTable strings;
};

// Reads the workbook part (found through the package relationships) and the
// shared strings.
BookResult<XlsxBook> xlsx_open(const ZipArchive& zip, std::string_view workbook_part);

// The cells of the book's sheet at `index` (< book.sheets.size()).
BookResult<Sheet> xlsx_sheet(const ZipArchive& zip, const XlsxBook& book, std::size_t index);

// The parsers on parts held in memory (the fuzz targets drive them directly).
BookResult<void> xlsx_parse_strings(std::string_view xml, StringTable& out);
BookResult<Sheet> xlsx_parse_sheet(std::string_view xml, const StringTable& strings);
// Sheet names and relationship ids of a workbook part, in order.
BookResult<std::vector<SheetRef>> xlsx_parse_workbook(std::string_view xml);
