#pragma once
// Binary Office spreadsheets (.xlsb): the same package as xlsx, with the
// workbook, shared strings and sheets as binary records read here by hand.
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/sheet.h"
#include "import/workbook/sheet_ref.h"
#include "import/workbook/text.h"
#include "import/workbook/zip.h"

struct XlsbBook {
  std::vector<SheetRef> sheets;  // workbook order
  StringTable strings;
};

BookResult<XlsbBook> xlsb_open(const ZipArchive& zip, std::string_view workbook_part);
// Precondition: index < book.sheets.size().
BookResult<Sheet> xlsb_sheet(const ZipArchive& zip, const XlsbBook& book, std::size_t index);

// The parsers on parts held in memory (the fuzz targets drive them directly).
BookResult<std::vector<SheetRef>> xlsb_parse_workbook(std::string_view records);
BookResult<void> xlsb_parse_strings(std::string_view records, StringTable& out);
BookResult<Sheet> xlsb_parse_sheet(std::string_view records, const StringTable& strings);
