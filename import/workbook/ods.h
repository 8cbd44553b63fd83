#pragma once
// OpenDocument spreadsheets (.ods): the tables of content.xml, with repeated
// rows and columns (trailing empty repeats are counted, never expanded),
// covered cells taking their columns, numbers from office:value, dates as
// serials, and text joined from paragraphs, spaces and tabs.
#include <string>
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/sheet.h"
#include "import/workbook/zip.h"

// The table names of content.xml, in order.
BookResult<std::vector<std::string>> ods_open(const ZipArchive& zip);
// The cells of the table at `index` (0-based, as ods_open lists them).
BookResult<Sheet> ods_sheet(const ZipArchive& zip, std::size_t index);

// The parsers on content.xml held in memory (the fuzz targets drive them).
BookResult<std::vector<std::string>> ods_parse_names(std::string_view content);
BookResult<Sheet> ods_parse_sheet(std::string_view content, std::size_t index);
