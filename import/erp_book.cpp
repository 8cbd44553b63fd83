/*
 * Looks up each recognition name among the workbook's sheets and stops at the first one that is
 * absent.
 */
#include "import/erp_book.h"

#include <algorithm>

bool is_erp_book(const Workbook& book) {
  return std::ranges::all_of(kErpRecognitionSheets, [&](std::string_view name) {
    return std::ranges::find(book.sheet_names, name) != book.sheet_names.end();
  });
}
