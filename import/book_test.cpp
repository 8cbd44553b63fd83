/*
 * Checks the path from uploaded bytes to a grid of cells: open_book, then sheet_grid, which reads
 * a sheet and hands it to grid_of. One table lists the expected sheets and a few cells for each
 * spreadsheet in the fixture folder, and the first test holds folder and table to each other. The
 * later tests build sheets and damaged or oversized files in memory, to pin down the grid's shape
 * and which user text each failure gives. A refusal at opening and one at reading a sheet are
 * different cases with different texts.
 */
#include "import/book.h"

#include <gtest/gtest.h>

#include "import/cell_printer.h"

#include <filesystem>
#include <map>

#include "import/conversions.h"
#include "import/workbook/fixture_files.h"

namespace {

const std::string kSheets = VARLO_SHEETS_DIR;
// Written out again and not taken from kNotWorkbookText, so a changed wording in the header fails
// the tests.
const std::string kNotWorkbook = "الملف ده مش Excel أو تالف";

Cell T(std::string s) { return text_cell(std::move(s)); }
Cell N(double x) { return number_cell(x); }
const Cell E{};

// Rows count from 1 and columns go by letter, as a spreadsheet shows them, whereas SheetCell
// counts both from 0: row 3, column "C" here is {2, 2} there.
struct Expect {
  std::string sheet;
  std::uint64_t row;
  std::string col;
  Cell cell;
};

// `sheets` is compared whole, order included; `cells` is only a sample of the contents.
struct FileCase {
  std::vector<std::string> sheets;
  std::vector<Expect> cells;
};

// The constants from here on are copied into kFiles. Within one source file such objects are
// initialized in the order they are defined, so they must stay above it.
const std::vector<std::string> kAnySheets = {"Visible", "Hidden", "VeryHidden", "Chart"};
const std::string kAnyText = "This workbook contains 4 sheets: Visible, Hidden, VeryHidden and Chart";
const std::vector<Expect> kAnyCells = {{"Visible", 1, "A", N(1)}, {"Visible", 3, "B", N(6)},
                                       {"Visible", 4, "A", E},    {"Visible", 5, "A", T(kAnyText)},
                                       {"Hidden", 1, "A", E}};
// Shared by the .xls, .xlsb, .xlsx and .ods versions of the same workbook. The order of the sheets
// differs in the .xlsb and the .xls has no spc_chrs sheet, so sheet lists and special characters
// are kept apart.
const std::vector<Expect> kIssuesCells = {
    {"datatypes", 1, "A", N(1)},       {"datatypes", 2, "A", N(1.5)},
    {"datatypes", 3, "A", T("ab")},     // a formula's cached text
    {"datatypes", 4, "A", T("false")},  // a formula's cached boolean
    {"datatypes", 5, "A", T("test")},  {"datatypes", 6, "A", N(42663)},  // 2016-10-20
    {"Sheet1", 2, "A", N(0)},          {"issue2", 3, "B", T("c")},
    {"issue5", 1, "A", N(0.5)},        {"issue6", 4, "A", T("false")}};
const std::vector<Expect> kSpecialChars = {{"spc_chrs", 1, "A", T("&")},
                                           {"spc_chrs", 4, "A", T("aaa ' aaa")},
                                           {"spc_chrs", 8, "A", T("àâéêèçöïî«»")}};

// The left list is taken by value, so the shared constants stay as they are when a file adds cells
// of its own.
std::vector<Expect> operator+(std::vector<Expect> a, const std::vector<Expect>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A3 is left out because its stored digits differ by format: 10.632060185185185 in the .xls,
// 10.6320601851852 in the .xlsb and .xlsx.
const std::vector<Expect> kDateCells = {
    {"Sheet1", 1, "A", N(44197)}, {"Sheet1", 2, "A", N(44198)}, {"Sheet1", 1, "B", N(15)}, {"Sheet1", 3, "B", N(17)}};

// Every spreadsheet of the shared test files, its sheets and a few cells.
const std::map<std::string, FileCase> kFiles = {
    {"any_sheets.xlsx", {kAnySheets, kAnyCells}},
    {"any_sheets.xlsb", {kAnySheets, kAnyCells}},
    {"any_sheets.xls", {kAnySheets, kAnyCells}},
    {"any_sheets.ods", {kAnySheets, kAnyCells}},
    {"biff5-rich-text-string.xls",
     {{"Sheet1"},
      {{"Sheet1", 1, "A", T("ELECTORAL DIVISION OF SOMERSET EAST ; FIELD-CÓRNËTCY No. 5, ZWAGERSHÓÊN.")},
       {"Sheet1", 4, "A", N(1788)},
       {"Sheet1", 4, "B", T("McNally")},
       {"Sheet1", 10, "F", T("Luípésklip")}}}},
    {"covered.ods", {{"sheet1"}, {{"sheet1", 1, "A", T("a1")}, {"sheet1", 2, "A", T("a2")}, {"sheet1", 3, "A", T("a3")}}}},
    {"date.ods",
     {{"Sheet1"},
      {{"Sheet1", 1, "A", N(44197)},  // a date value, read as its serial
       {"Sheet1", 2, "A", N(44197 + (10 * 3600 + 10 * 60 + 10) / 86400.0)},
       {"Sheet1", 3, "A", E},  // a time kept as ISO text
       {"Sheet1", 4, "B", N(18)}}}},
    {"date.xls", {{"Sheet1"}, kDateCells + std::vector<Expect>{{"Sheet1", 3, "A", N(10.632060185185185)}}}},
    {"date.xlsb", {{"Sheet1"}, kDateCells + std::vector<Expect>{{"Sheet1", 3, "A", N(10.6320601851852)}}}},
    {"date.xlsx", {{"Sheet1"}, kDateCells + std::vector<Expect>{{"Sheet1", 3, "A", N(10.6320601851852)}}}},
    // The 1904 date system is not looked at: the serials are as stored.
    {"date_1904.xls", {{"Sheet1"}, {{"Sheet1", 1, "A", N(42735)}, {"Sheet1", 2, "B", N(16)}}}},
    {"date_1904.xlsx", {{"Sheet1"}, {{"Sheet1", 1, "A", N(42735)}, {"Sheet1", 2, "B", N(16)}}}},
    {"empty_shared_string.xlsx", {{"Sheet1"}, {{"Sheet1", 1, "A", T("abc")}, {"Sheet1", 2, "A", T("")}}}},
    {"errors.xlsx",
     {{"Feuil1", "Feuil2", "Feuil3"},
      {{"Feuil1", 1, "A", E}, {"Feuil1", 7, "A", E}, {"Feuil2", 1, "A", E}}}},
    {"inlineStr_with_value.xlsx",
     {{"Requirements"},
      {{"Requirements", 1, "A", T("NN")}, {"Requirements", 1, "H", T("Description")},
       {"Requirements", 2, "A", N(1)}, {"Requirements", 2, "E", T("RQ11610")}}}},
    {"issues.xls", {{"datatypes", "Sheet1", "issue2", "issue5", "issue6"}, kIssuesCells}},
    {"issues.xlsb", {{"datatypes", "issue2", "Sheet1", "issue5", "issue6", "spc_chrs"}, kIssuesCells + kSpecialChars}},
    {"issues.xlsx", {{"datatypes", "Sheet1", "issue2", "issue5", "issue6", "spc_chrs"}, kIssuesCells + kSpecialChars}},
    {"issues.ods", {{"datatypes", "Sheet1", "issue2", "issue5", "issue6", "spc_chrs"}, kIssuesCells + kSpecialChars}},
    {"merged_cells.ods",
     {{"Sheet1"}, {{"Sheet1", 2, "A", T("A")}, {"Sheet1", 3, "A", E}, {"Sheet1", 3, "B", E}, {"Sheet1", 3, "C", T("C")}}}},
    {"multi-empty.ods", {{"Test"}, {{"Test", 5, "A", T("eee")}, {"Test", 6, "A", E}, {"Test", 13, "A", T("zzz")}}}},
    {"nonstandard-xml-ns-prefix.xlsx",
     {{"Sheet1"}, {{"Sheet1", 1, "A", T("a")}, {"Sheet1", 1, "B", T("b")}, {"Sheet1", 3, "B", N(4)}}}},
    {"number_rows_repeated.ods",
     {{"Sheet1", "Sheet2", "Sheet3"},
      {{"Sheet1", 3, "B", T("D")}, {"Sheet1", 4, "A", E}, {"Sheet1", 8, "A", T("C")},
       {"Sheet3", 3, "A", T("A")}, {"Sheet3", 10, "B", T("D")}}}},
    {"richtext-after-plain.xlsx",
     {{"Sheet1", "Sheet2", "Sheet3"},
      {{"Sheet1", 1, "A", T("abcd")}, {"Sheet1", 2, "A", T("tvalrval1rval2")}, {"Sheet1", 2, "D", T("rval1rval2")}}}},
    {"rph.xlsx", {{"Sheet1"}, {{"Sheet1", 1, "A", T("課きく　毛こ")}}}},  // the phonetic runs left out
    {"sst_continue.xls", {{"Sheet1"}, {{"Sheet1", 136, "A", T("New CONTINUE block")}}}},
    {"strict_iso_paths.xlsx",
     {{"ml_out"},
      {{"ml_out", 1, "A", T("Item")}, {"ml_out", 2, "A", T("150-031260-001_B")}, {"ml_out", 2, "G", N(78.46)},
       {"ml_out", 3, "A", N(1625593500)}}}},
};

// The grid's shape as the conversions see it: rows and their widths.
std::size_t grid_width(const Grid& g) {
  // The widest row counts, since rows above the first used one have no cells; a grid without rows
  // has width 0.
  std::size_t w = 0;
  for (const Grid::Row r : g) w = std::max(w, r.size());
  return w;
}

TEST(SheetGrid, EveryTestSpreadsheetOpensWithItsSheetsAndCells) {
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSheets)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".md")) continue;
    ++seen;
    auto it = kFiles.find(name);
    ASSERT_NE(it, kFiles.end()) << name << " has no case";
    auto book = open_book(fixture::read_file(entry.path().string()));
    ASSERT_TRUE(book.has_value()) << name;
    EXPECT_EQ(book->sheet_names, it->second.sheets) << name;
    // Every listed sheet must give a grid, even one with no expected cells such as "Chart"; the
    // cells are looked up only afterwards.
    std::map<std::string, Grid> grids;
    for (const std::string& sheet : book->sheet_names) {
      auto grid = sheet_grid(*book, sheet);
      ASSERT_TRUE(grid.has_value()) << name << " / " << sheet;
      grids[sheet] = std::move(*grid);
    }
    for (const Expect& e : it->second.cells) {
      const Cell& got = col_index(grids[e.sheet], e.row, e.col);
      EXPECT_EQ(got, e.cell) << name << " " << e.sheet << "!" << e.col << e.row << ": " << cell_text(got);
    }
  }
  // Each file found has a case, as checked above, and file names in a folder are unique, so equal
  // counts mean that no case is left without its file.
  EXPECT_EQ(seen, kFiles.size());
}

TEST(SheetGrid, GridsAreAnchoredAtA1) {
  // errors.xlsx: seven error cells in column A, and an empty hidden row 20.
  auto errors = open_book(fixture::read_file(kSheets + "/errors.xlsx"));
  ASSERT_TRUE(errors.has_value());
  Grid g = *sheet_grid(*errors, "Feuil1");
  // Error cells become Empty but still hold their places, so all seven rows count; the empty row
  // 20 adds none.
  EXPECT_EQ(g.size(), 7u);
  EXPECT_EQ(grid_width(g), 1u);
  // issues.xlsx Sheet1: its one cell is A2, so row 1 is present without cells.
  auto issues = open_book(fixture::read_file(kSheets + "/issues.xlsx"));
  g = *sheet_grid(*issues, "Sheet1");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_TRUE(g[0].empty());
  EXPECT_EQ(g[1].size(), 1u);
  // A sheet whose first used cell is C3, its last D4.
  Sheet s;
  // The fields are row, column, kind, number and text. grid_of sees rows 2 to 3 and a last column
  // of 3: it adds two rows without cells, then pads row 2 with two Empty cells before "first" and
  // one after it, and row 3 with three before the 4. Both used rows end up 4 wide.
  s.cells = {{2, 2, SheetCell::Kind::Text, 0, "first"}, {3, 3, SheetCell::Kind::Number, 4, ""}};
  g = grid_of(s);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_TRUE(g[0].empty());
  EXPECT_TRUE(g[1].empty());
  ASSERT_EQ(g[2].size(), 4u);
  EXPECT_EQ(g[2][0], E);
  EXPECT_EQ(g[2][1], E);
  EXPECT_EQ(col_index(g, 3, "C"), T("first"));
  EXPECT_EQ(g[3].size(), 4u);
  EXPECT_EQ(col_index(g, 4, "D"), N(4));
  EXPECT_TRUE(grid_of(Sheet{}).empty());
}

TEST(SheetGrid, ReaderKindsBecomeCells) {
  using K = SheetCell::Kind;
  // The leading zeros are row and column, which cell_of does not look at. A boolean travels in the
  // number field, so 1 gives "true" and 0 "false", and a text keeps its spaces.
  EXPECT_EQ(cell_of({0, 0, K::Number, 45000.5, ""}), N(45000.5));
  EXPECT_EQ(cell_of({0, 0, K::Text, 0, " x "}), T(" x "));
  EXPECT_EQ(cell_of({0, 0, K::Bool, 1, ""}), T("true"));
  EXPECT_EQ(cell_of({0, 0, K::Bool, 0, ""}), T("false"));
  EXPECT_EQ(cell_of({0, 0, K::Error, 0, ""}), E);
  EXPECT_EQ(cell_of({0, 0, K::IsoTime, 0, ""}), E);
}

TEST(SheetGrid, AMissingOrUnreadableSheetHasThePartsText) {
  auto book = open_book(fixture::read_file(kSheets + "/issues.xlsx"));
  ASSERT_TRUE(book.has_value());
  // The last two differ from the real sheet "datatypes" only by a trailing space or by case, and
  // must still not match.
  for (std::string name : {"العملاء", "datatypes ", "DATATYPES"}) {
    auto g = sheet_grid(*book, name);
    ASSERT_FALSE(g.has_value());
    EXPECT_EQ(error_text(g.error()), "الشيت \"" + name + "\" مش موجود في الملف");
  }
  // Listed in the workbook, but its part is damaged.
  const std::string broken = fixture::xlsx_file("<row><c><v>1</v></c></row><row><c></row>");
  // Opening succeeds because the damage, a cell left open when its row closes, lies inside the
  // sheet's own part. It shows only when sheet_grid reads that part, and as it is no size limit it
  // gets the "missing" text.
  auto b = open_book(broken);
  ASSERT_TRUE(b.has_value());
  auto g = sheet_grid(*b, "S");
  ASSERT_FALSE(g.has_value());
  EXPECT_EQ(error_text(g.error()), "الشيت \"S\" مش موجود في الملف");
}

TEST(SheetGrid, ASheetPastTheReadersLimitsIsCalledTooLargeNotMissing) {
  const std::string value = "<table:table-cell office:value-type=\"float\" office:value=\"1\"/>";
  std::string varied;  // 30,000 bytes that do not pack a hundredfold
  // A fixed start and unsigned arithmetic, which wraps by definition, give the same bytes on every
  // run. Only the letters a to z come out, so nothing needs escaping in the XML.
  for (std::uint32_t x = 1; varied.size() < 30000; x = x * 1103515245u + 12345u) varied += static_cast<char>('a' + (x >> 16) % 26);
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  struct Case { const char* name; std::string bytes; };
  // The first two files stay small and grow through row repetition: one cell repeated 2,000,001
  // times, and 30,000 bytes of text repeated over 1,000 rows. The third has a sheet part of more
  // than 30,000 bytes that declares 64.
  const Case cases[] = {
      {"2,000,001 cells",
       fixture::ods_file("<table:table-row table:number-rows-repeated=\"2000001\">" + value + "</table:table-row>")},
      {"30 MB of text",
       fixture::ods_file("<table:table-row table:number-rows-repeated=\"1000\"><table:table-cell "
                         "office:value-type=\"string\"><text:p>" + varied + "</text:p></table:table-cell></table:table-row>")},
      {"a part that unpacks past its declared size",
       fixture::zip_file({
           {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                               "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
           {"xl/workbook.xml", "<workbook xmlns:r=\"" + ns + "\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
           {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + ns +
                                              "/worksheet\" Target=\"sheet.xml\"/></Relationships>"},
           {"xl/sheet.xml", "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>" + varied +
                                "</t></is></c></row></sheetData></worksheet>", true, 64},
       })},
  };
  for (const Case& c : cases) {
    auto book = open_book(c.bytes);
    // The limits are met only when the sheet is read, so opening must still succeed; otherwise the
    // user would get the text for a file that is no workbook.
    ASSERT_TRUE(book.has_value()) << c.name;
    auto g = sheet_grid(*book, "S");
    ASSERT_FALSE(g.has_value()) << c.name;
    EXPECT_EQ(error_text(g.error()), "الشيت \"S\" كبير أوي على البرنامج") << c.name;
  }
}

TEST(OpenBook, EveryRefusalHasTheNotAWorkbookText) {
  // A zip keeps its directory at the end, so the first half of an .xlsx, .xlsb or .ods has lost
  // it.
  auto half = [](const std::string& file) {
    const std::string bytes = fixture::read_file(kSheets + "/" + file);
    return bytes.substr(0, bytes.size() / 2);
  };
  // One character repeated 4 << 20 = 4,194,304 times packs to a tiny fraction of its size and is
  // refused at opening, unlike the varied letters of the test above, which open and fail at the
  // sheet.
  const std::string bomb = fixture::xlsx_file("<row><c t=\"inlineStr\"><is><t>" + std::string(4 << 20, '0') +
                                              "</t></is></c></row>");
  struct Case { std::string name; std::string bytes; };
  // Each element names its type because a braced list in a range for cannot deduce one from bare
  // inner braces.
  for (const Case& c : {
           Case{"a text file named .xlsx", "الاسم,التليفون\nأحمد,0100\n"},
           Case{"truncated xlsx", half("issues.xlsx")},
           Case{"truncated xlsb", half("issues.xlsb")},
           Case{"truncated ods", half("issues.ods")},
           Case{"truncated xls", half("issues.xls")},
           Case{"a zip bomb", bomb},
           Case{"an encrypted OOXML package",
                fixture::compound_file({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}})},
           Case{"an xls with a password", fixture::xls_file(0x0600, fixture::biff(0x002F, std::string(54, '\x01')), "S", "")},
       }) {
    auto book = open_book(c.bytes);
    ASSERT_FALSE(book.has_value()) << c.name;
    EXPECT_EQ(error_text(book.error()), kNotWorkbook) << c.name;
  }
}

TEST(SheetGrid, SharedStringsAcrossContinueRecords) {
  // The shared strings fill several CONTINUE records; the last one begins
  // with a whole new string, which has no width byte before it.
  auto book = open_book(fixture::read_file(kSheets + "/sst_continue.xls"));
  ASSERT_TRUE(book.has_value());
  Grid g = *sheet_grid(*book, "Sheet1");
  ASSERT_EQ(g.size(), 136u);
  // The number is padded to four digits, "0001" to "0134", which with the ending zero byte fits
  // the buffer of 8.
  for (int row = 1; row <= 134; ++row) {
    char serial[8];
    std::snprintf(serial, sizeof serial, "%04d", row);
    EXPECT_EQ(cell_text(col_index(g, row, "A")),
              "This is a long string with a serial number at the end " + std::string(serial));
  }
  // This row's text stops short of the number, so the loop above ends at 134 and the last two rows
  // are checked on their own.
  EXPECT_EQ(col_index(g, 135, "A"), T("This is a long string with a serial num"));
  EXPECT_EQ(col_index(g, 136, "A"), T("New CONTINUE block"));
}

}  // namespace
