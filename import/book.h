#pragma once
// Workbooks as the imports see them: an upload opened as a workbook with
// the one text the user gets when it is none, and a sheet as the grid of
// cells anchored at A1 that every import reads.
#include <string>
#include <string_view>

#include "import/cell.h"
#include "import/workbook/sheet.h"
#include "import/workbook/workbook.h"
#include "ledger/core/error.h"

// The answer to an upload that does not open as a workbook, whatever the
// reason (no workbook format, damaged, encrypted, past the limits).
inline constexpr std::string_view kNotWorkbookText = "الملف ده مش Excel أو تالف";

// Opens the uploaded bytes as a workbook of any of the four formats, found
// from the content. Fails with kNotWorkbookText.
Result<Workbook> open_book(std::string bytes);

// الشيت "<name>" مش موجود في الملف, and الشيت "<name>" كبير أوي على البرنامج.
std::string sheet_missing_text(std::string_view name);
std::string sheet_too_large_text(std::string_view name);

// The grid of the sheet whose name equals `name` byte for byte. A sheet past
// the reader's limits (its cells, its texts, or a part that unpacks past its
// size) fails with الشيت "<name>" كبير أوي على البرنامج; any other the
// reader cannot give (no such sheet, a damaged one) with
// الشيت "<name>" مش موجود في الملف.
Result<Grid> sheet_grid(const Workbook& book, std::string_view name);

// The reader's cells as the imports keep them: numbers (dates as serials)
// stay numbers, text stays text, a boolean becomes the text "true" or
// "false", an error value or a time kept only as ISO text becomes Empty.
Cell cell_of(const SheetCell& cell);

// The grid anchored at A1: the rows above the first used one without cells,
// every used row padded with Empty on the left and running to the last used
// column, nothing below the last used row, no rows at all for no cells.
// Precondition: the cells are sorted by (row, col) and fit kMaxSheetCells,
// as read_sheet gives them.
Grid grid_of(Sheet sheet);
