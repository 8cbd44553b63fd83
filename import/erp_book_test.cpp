// Which workbooks the upload labels as ERP workbooks: the sheet names alone,
// compared byte for byte.
#include "import/erp_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Workbook book_with(std::vector<std::string> names) {
  Workbook b;
  b.sheet_names = std::move(names);
  return b;
}

std::vector<std::string> recognition_names() { return {kErpRecognitionSheets.begin(), kErpRecognitionSheets.end()}; }

TEST(ErpBook, AllElevenSheetsInAnyOrderAmongOthersMakeAnErpBook) {
  auto names = recognition_names();
  std::reverse(names.begin(), names.end());
  names.insert(names.begin() + 3, "Sheet1");
  names.push_back(std::string(erp_sheet::stock_counts));
  EXPECT_TRUE(is_erp_book(book_with(names)));
  // The import's two further sheets are not needed to recognise it.
  EXPECT_TRUE(is_erp_book(book_with(recognition_names())));
}

TEST(ErpBook, OneSheetMissingOrRenamedIsAnOrdinaryWorkbook) {
  EXPECT_FALSE(is_erp_book(book_with({})));
  for (std::size_t i = 0; i < kErpRecognitionSheets.size(); ++i) {
    auto dropped = recognition_names();
    dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_FALSE(is_erp_book(book_with(dropped))) << kErpRecognitionSheets[i];

    auto spaced = recognition_names();
    spaced[i] += " ";  // a trailing space is another name
    EXPECT_FALSE(is_erp_book(book_with(spaced))) << kErpRecognitionSheets[i];
  }
}

}  // namespace
