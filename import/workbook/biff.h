#pragma once
// The BIFF8 and BIFF5 records of an .xls workbook stream: the sheet list,
// the code page and the shared strings of the globals, and the cells of one
// sheet (numbers, RK and MULRK, strings through the shared table or inline,
// booleans and errors, formulas by their cached value).
#include <string>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/sheet.h"
#include "import/workbook/sheet_ref.h"
#include "import/workbook/text.h"

struct XlsBook {
  std::string stream;  // the Workbook (BIFF8) or Book (BIFF5) stream
  bool biff8 = true;
  unsigned code_page = 1252;  // BIFF5 text
  std::vector<SheetRef> sheets;  // workbook order, with their stream offsets
  StringTable strings;           // BIFF8 shared strings
};

// Reads the globals. Fails Encrypted when the workbook is protected by a
// password (FILEPASS), Damaged when the records do not hold together.
BookResult<XlsBook> xls_open(std::string stream);

// Precondition: index < book.sheets.size().
BookResult<Sheet> xls_sheet(const XlsBook& book, std::size_t index);
