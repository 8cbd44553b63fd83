#pragma once
// The spreadsheet reader: one interface over xlsx, xlsb, ods and xls,
// opened from the uploaded bytes in memory. Opening reads the sheet list
// (and the shared strings); a sheet's cells are read only when asked for.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/workbook/read_error.h"
#include "import/workbook/sheet.h"

enum class BookFormat { Xlsx, Xlsb, Ods, Xls };

struct BookData;  // the bytes and what opening read of them

// An opened workbook: cheap to move and copy (copies share the bytes), and
// safe to read from one thread at a time.
struct Workbook {
  BookFormat format = BookFormat::Xlsx;
  std::vector<std::string> sheet_names;  // workbook order, hidden and chart sheets too
  std::shared_ptr<const BookData> data;
};

// Detects the format from the content (never from a file name). Fails
// TooLarge above kMaxUploadBytes or when a part's declared size passes the
// limits, Encrypted for a password-protected workbook (an encrypted OOXML
// package or an xls with FILEPASS), NotWorkbook for anything else that is
// not one of the four formats, Damaged when it is one but does not hold
// together (a truncated file, for instance).
BookResult<Workbook> open_workbook(std::string bytes);

// The cells of the first sheet named exactly `name` (byte for byte). Fails
// NoSheet when there is none, TooLarge past the limits, Damaged when its
// data cannot be read.
BookResult<Sheet> read_sheet(const Workbook& book, std::string_view name);
