// What an upload becomes: the name alone decides between CSV and workbook,
// the size limit comes before any reading, and the list import's grid comes
// from the CSV rows or from the chosen sheet.
#include "import/import_source.h"

#include <gtest/gtest.h>

#include "import/book.h"
#include "import/workbook/fixture_files.h"
#include "import/workbook/limits.h"

namespace {

const std::string kSheets = VARLO_SHEETS_DIR;

TEST(ImportSource, TheNameEndingAloneChoosesTheCsvReader) {
  struct Case {
    std::string header;
    bool csv;
  };
  const Case cases[] = {
      {"file.csv", true},      {"FILE.CSV", true},
      {"list.Txt", true},      {".csv", true},
      {"csv", false},          {"file.xlsx", false},
      {"file.ods", false},     {"", false},
      {"file.csv.xls", false}, {"قايمة.csv", false},  // a byte outside ASCII: the empty name
      {"a\tb.csv", true},      {std::string("a\0.csv", 6), false},
      {"file.csv ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(upload_is_csv(c.header), c.csv) << c.header;
  EXPECT_EQ(upload_name("Report.XLSX"), "report.xlsx");
  EXPECT_EQ(upload_name("تقرير.xlsx"), "");
}

TEST(ImportSource, ACsvUploadKeepsItsRowsAndNoSheets) {
  auto s = source_open("الاسم,التليفون\nأحمد,0100\n", "list.CSV");
  ASSERT_TRUE(s) << error_text(s.error());
  const OpenedFile f = opened_file(*s);
  EXPECT_EQ(f.kind, "csv");
  EXPECT_TRUE(f.sheets.empty());
  // The sheet argument is ignored for CSV.
  for (const std::optional<std::string>& sheet : {std::optional<std::string>{}, std::optional<std::string>{"x"}}) {
    auto g = source_grid(*s, sheet);
    ASSERT_TRUE(g);
    ASSERT_EQ((*g)->size(), 2u);
    EXPECT_EQ((**g)[1][0], text_cell("أحمد"));
  }
  // The CSV reader's own texts.
  auto latin1 = source_open("caf\xE9\n", "list.csv");
  ASSERT_FALSE(latin1);
  EXPECT_EQ(error_text(latin1.error()), "الملف مش UTF-8. احفظه من Excel كـ \"CSV UTF-8\".");
}

TEST(ImportSource, AWorkbookUploadListsItsSheetsAndGivesTheChosenOne) {
  const std::string bytes = fixture::read_file(kSheets + "/any_sheets.xlsx");
  for (const char* header : {"any.xlsx", "", "any.ods", "any"}) {
    auto s = source_open(bytes, header);
    ASSERT_TRUE(s) << header;
    const OpenedFile f = opened_file(*s);
    EXPECT_EQ(f.kind, "book");
    EXPECT_EQ(f.sheets, (std::vector<std::string>{"Visible", "Hidden", "VeryHidden", "Chart"}));
  }
  auto s = source_open(bytes, "any.xlsx");
  ASSERT_TRUE(s);
  auto none = source_grid(*s, std::nullopt);
  ASSERT_FALSE(none);
  EXPECT_EQ(error_text(none.error()), "اختار الشيت");
  auto missing = source_grid(*s, "visible");
  ASSERT_FALSE(missing);
  EXPECT_EQ(error_text(missing.error()), "الشيت \"visible\" مش موجود في الملف");
  auto g = source_grid(*s, "Visible");
  ASSERT_TRUE(g);
  EXPECT_EQ((**g)[0][0], number_cell(1));

  // A CSV's bytes named as a workbook are no workbook.
  auto text = source_open("الاسم\nأحمد\n", "list.xlsx");
  ASSERT_FALSE(text);
  EXPECT_EQ(error_text(text.error()), kNotWorkbookText);
}

TEST(ImportSource, AnUploadAboveTheLimitIsRefusedBeforeItIsRead) {
  // Valid CSV text all through: only the size refuses it.
  const std::string big(kMaxUploadBytes + 1, '\n');
  for (const char* header : {"big.csv", "big.xlsx"}) {
    auto s = source_open(big, header);
    ASSERT_FALSE(s) << header;
    EXPECT_EQ(error_text(s.error()), "الملف كبير أوي: أكبر من 100 ميجا");
  }
}

}  // namespace
