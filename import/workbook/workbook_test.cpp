/*
 * Tests the reader through open_workbook and read_sheet alone, on sample files and on workbooks
 * built byte by byte with the fixture helpers. The first tests feed it broken, looping or
 * oversized input and check the kind of error; those on memory run the work in a child process
 * under an address-space limit. The later tests read small sheets and compare cells with values
 * worked out by hand. only_sheet and at carry most of these comparisons, and a sheet that fails to
 * read comes back empty, so that the test goes on to its own checks.
 */
#include "import/workbook/workbook.h"

#include <gtest/gtest.h>

#include <cstring>

#include "import/workbook/fixture_files.h"
#include "import/workbook/limits.h"
#include "import/workbook/testing_ceiling.h"

namespace {

using fixture::biff;
using fixture::cell_head;
using fixture::put16;
using fixture::put32;
using Kind = ReadError::Kind;

// VARLO_SHEETS_DIR is a string literal that the build must define: the directory of the sample
// files.
std::string sheets_file(const std::string& name) {
  return fixture::read_file(std::string(VARLO_SHEETS_DIR) + "/" + name);
}

// The one sheet "S" (or the first) of a workbook that must open.
Sheet only_sheet(const std::string& bytes) {
  // A failure is recorded here without stopping the test; the empty Sheet returned then makes a
  // caller's check of the cell count fail as well.
  auto book = open_workbook(bytes);
  EXPECT_TRUE(book.has_value()) << (book ? "" : book.error().detail);
  if (!book || book->sheet_names.empty()) return {};
  auto sheet = read_sheet(*book, book->sheet_names[0]);
  EXPECT_TRUE(sheet.has_value()) << (sheet ? "" : sheet.error().detail);
  return sheet ? *sheet : Sheet{};
}

// A null result means that no cell was collected at that place, which is how a test shows that a
// styled but empty cell is left out. The pointer goes into s and lives no longer than it.
const SheetCell* at(const Sheet& s, std::uint32_t row, std::uint32_t col) {
  for (const SheetCell& c : s.cells)
    if (c.row == row && c.col == col) return &c;
  return nullptr;
}

// An xlsx package whose workbook part lists `n` sheets (all of one part).
std::string many_sheets_xlsx(int n) {
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheets;
  // Each entry uses the same relationship id, so the list can grow to thousands of sheets while
  // the package keeps its four parts.
  for (int i = 1; i <= n; ++i) sheets += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"a\"/>";
  return fixture::zip_file({
      {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns:r=\"" + ns + "\"><sheets>" + sheets + "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + ns +
                                         "/worksheet\" Target=\"sheet.xml\"/></Relationships>"},
      {"xl/sheet.xml", "<worksheet><sheetData/></worksheet>"},
  });
}

// Tables to follow the fixture's table "S" in its content (closing it first).
std::string many_ods_tables(int n) {
  // The result holds n tables, and with the fixture's own "S" the file has n + 1: 10000 gives "S",
  // T1 to T9999 and "last". The last one stays open, because the fixture writes the closing tag
  // that would have ended "S".
  std::string out = "</table:table>";
  for (int i = 1; i < n; ++i) out += "<table:table table:name=\"T" + std::to_string(i) + "\"></table:table>";
  return out + "<table:table table:name=\"last\">";
}

TEST(OpenWorkbook, RefusesWhatIsNoReadableWorkbook) {
  // A case lists more than one kind where a cut file may fail at either of two points: when its
  // format is recognised or when its structure is read. Any of the kinds listed passes.
  struct Case { std::string name; std::string bytes; std::vector<Kind> kinds; };
  const std::string xlsx = sheets_file("issues.xlsx"), xlsb = sheets_file("issues.xlsb"),
                    ods = sheets_file("issues.ods"), xls = sheets_file("issues.xls");
  // A megabyte of one repeated character packs to far less than a hundredth of its size, which is
  // what the case on the packing ratio needs.
  const std::string spaces(1 << 20, ' ');
  // The part declared past 256 MiB has no data at all, so only its declared size of 257 MiB can
  // get it refused. The one read whole is a single byte longer than 64 MiB and truly holds that
  // many.
  std::vector<Case> cases = {
      {"empty", "", {Kind::NotWorkbook}},
      {"a text file named .xlsx", "name,phone\nAhmed,0100\n", {Kind::NotWorkbook}},
      {"a zip of something else", fixture::zip_file({{"readme.txt", "hello"}}), {Kind::NotWorkbook}},
      {"an OpenDocument text", fixture::zip_file({{"mimetype", "application/vnd.oasis.opendocument.text", false},
                                                  {"content.xml", "<x/>"}}),
       {Kind::NotWorkbook}},
      {"a compound file without a workbook", fixture::compound_file({{"WordDocument", "x"}}), {Kind::NotWorkbook}},
      {"truncated xlsx", xlsx.substr(0, xlsx.size() / 2), {Kind::NotWorkbook, Kind::Damaged}},
      {"truncated xlsb", xlsb.substr(0, xlsb.size() / 2), {Kind::NotWorkbook, Kind::Damaged}},
      {"truncated ods", ods.substr(0, ods.size() / 2), {Kind::NotWorkbook, Kind::Damaged}},
      {"truncated xls", xls.substr(0, xls.size() / 2), {Kind::NotWorkbook, Kind::Damaged}},
      {"xlsx cut by its last byte", xlsx.substr(0, xlsx.size() - 1), {Kind::NotWorkbook, Kind::Damaged}},
      {"xls cut to its header", xls.substr(0, 512), {Kind::NotWorkbook, Kind::Damaged}},
      {"a part past 100 times its compressed size",
       fixture::xlsx_file("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + spaces + "</t></is></c></row>"),
       {Kind::TooLarge}},
      {"a part declared past 256 MiB",
       fixture::zip_file({{"_rels/.rels", "", true, (257u << 20)}}), {Kind::TooLarge}},
      {"an encrypted OOXML package",
       fixture::compound_file({{"EncryptionInfo", std::string("\x04\x00\x04\x00", 4)}, {"EncryptedPackage", "x"}}),
       {Kind::Encrypted}},
      {"an xls protected by a password",
       fixture::xls_file(0x0600, biff(0x002F, std::string(54, '\x01')), "S", ""), {Kind::Encrypted}},
      {"a workbook listing 10,001 sheets", many_sheets_xlsx(10001), {Kind::TooLarge}},
      {"an ods of 10,001 tables", fixture::ods_file(many_ods_tables(10000)), {Kind::TooLarge}},
      {"a part read whole past 64 MiB",
       fixture::zip_file({{"_rels/.rels", std::string((64u << 20) + 1, ' '), false}}), {Kind::TooLarge}},
  };
  for (const Case& c : cases) {
    auto book = open_workbook(c.bytes);
    // Ends the test at the first workbook that opens by mistake, since error() may not be called
    // on a result that holds a value.
    ASSERT_FALSE(book.has_value()) << c.name;
    EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), book.error().kind), c.kinds.end())
        << c.name << ": " << book.error().detail;
  }
}

TEST(OpenWorkbook, RefusesAnUploadAboveTheLimit) {
  std::string bytes = sheets_file("issues.xlsx");
  // The file still begins as a valid xlsx and is one byte too long. open_workbook compares the
  // size before it looks at the content, so the zeros at the end play no part in the answer.
  bytes.resize(kMaxUploadBytes + 1, '\0');
  auto book = open_workbook(std::move(bytes));
  ASSERT_FALSE(book.has_value());
  EXPECT_EQ(book.error().kind, Kind::TooLarge);
}

// Sets entry `index` of the sector table of a fixture::compound_file (its
// table follows the 512-byte header) to `next`.
void set_fat(std::string& file, std::uint32_t index, std::uint32_t next) {
  // Entries are four bytes each, so entry 1 lies at offset 516. The entry of a sector holds the
  // number of the sector that follows it in its chain.
  std::memcpy(file.data() + 512 + 4 * index, &next, 4);
}

// A version 4 compound file (4096-byte sectors) whose header lists 109
// sectors of its table, 111,616 entries, and whose one directory sector
// names itself as the next: a chain walked to the table's length would
// make a directory of 436 MiB out of a file of 454 KiB.
std::string looping_directory_file() {
  // Marks of the compound file format that stand in place of a next sector: the end of a chain, a
  // sector not in use, and a sector that holds part of the table itself.
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
  constexpr std::uint32_t kTable = 109;
  std::string out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out += std::string(16, '\0');
  // From here the fields follow the header's fixed order: minor and major version, byte order
  // mark, then the sector sizes as powers of two. 12 gives sectors of 4096 bytes and 6 gives small
  // sectors of 64.
  put16(out, 0x3E);
  put16(out, 4);
  put16(out, 0xFFFE);
  put16(out, 12);
  put16(out, 6);
  out += std::string(6, '\0');
  // The second value is the number of table sectors and the third the first directory sector. Both
  // are 109, because the table fills sectors 0 to 108 and the directory comes right after it. The
  // two kEnd values say that there is neither a table of small streams nor a further list of table
  // sectors.
  for (std::uint32_t v : {0u, kTable, kTable, 0u, 4096u, kEnd, 0u, kEnd, 0u}) put32(out, v);
  for (std::uint32_t i = 0; i < kTable; ++i) put32(out, i);
  // In version 4 the header takes a whole sector, so that sector n begins at (n + 1) * 4096.
  out.resize(4096, '\0');
  // Each table sector holds 1024 entries. The first 109 mark the table's own sectors, entry 109
  // points the directory back at itself, and the rest are free.
  for (std::uint32_t i = 0; i < kTable * 1024; ++i) put32(out, i < kTable ? kFatSect : i == kTable ? kTable : kFree);
  out += std::string(4096, '\0');  // the directory sector
  return out;
}

TEST(OpenWorkbook, ACompoundFileChainStopsAtItsFirstRepeatedSector) {
  // The fixture's layout: the table in sector 0, the directory in sector 1,
  // the workbook stream in sectors 2 to 9.
  const std::string xls = fixture::xls_file(0x0600, "", "S", biff(0x0203, cell_head(0, 0) + fixture::f64(7)));
  // Shows that the file opens as built, so that the failures below come from the changed chains
  // alone.
  ASSERT_TRUE(open_workbook(xls).has_value());
  std::string directory = xls, stream = xls, mini_table = xls;
  // The directory's only sector now follows itself.
  set_fat(directory, 1, 1);
  // The chain of the stream now runs 2, 3, 4, 5, 2 and never reaches sector 9.
  set_fat(stream, 5, 2);  // after four sectors back to the first
  // A table of the small streams in two sectors, the one sector there named twice.
  const std::uint32_t extra = static_cast<std::uint32_t>(xls.size() / 512 - 1);
  mini_table += std::string(512, '\0');
  set_fat(mini_table, extra, extra);
  // Offset 60 of the header holds the first sector of the table of small streams and offset 64 the
  // number of its sectors. With two declared and one that follows itself, the walk meets the same
  // sector twice.
  std::memcpy(mini_table.data() + 60, &extra, 4);
  const std::uint32_t two = 2;
  std::memcpy(mini_table.data() + 64, &two, 4);
  struct Case { const char* name; std::string bytes; };
  for (const Case& c : {Case{"the directory's sector names itself", directory},
                        Case{"the workbook stream's chain loops", stream},
                        Case{"the table of small streams loops", mini_table}}) {
    auto book = open_workbook(c.bytes);
    EXPECT_FALSE(book.has_value()) << c.name;
    if (!book) {
      EXPECT_EQ(book.error().kind, Kind::Damaged) << c.name << ": " << book.error().detail;
    }
  }

  // Refused before it is walked far: within a few MiB of memory.
  const std::string looping = looping_directory_file();
  // The 32 MiB come on top of what the parent holds, the looping file included, and are far less
  // than the 436 MiB the looping directory would grow to.
  EXPECT_TRUE(testing_ceiling::within(32u << 20, [&] {
    auto book = open_workbook(looping);
    // The kind is checked as well, because a refusal for another reason would otherwise pass for
    // the one meant here.
    return !book.has_value() && book.error().kind == Kind::Damaged;
  }));
}

TEST(ReadSheet, APartThatUnpacksPastItsDeclaredSizeIsRefused) {
  // The directory says 64 bytes, the data unpacks to a megabyte.
  const std::string xml = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                          std::string(1 << 20, 'x') + "</t></is></c></row></sheetData></worksheet>";
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string bytes = fixture::zip_file({
      {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns:r=\"" + ns + "\"><sheets><sheet name=\"S\" r:id=\"a\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + ns +
                                         "/worksheet\" Target=\"sheet.xml\"/></Relationships>"},
      {"xl/sheet.xml", xml, true, 64},
  });
  auto book = open_workbook(bytes);
  // Opening must succeed: it reads the sheet list but not the cells, so the wrong size of the
  // sheet's part comes to light only in read_sheet.
  ASSERT_TRUE(book.has_value()) << book.error().detail;
  auto sheet = read_sheet(*book, "S");
  ASSERT_FALSE(sheet.has_value());
  // The kind is TooLarge rather than Damaged, although the part's declared size is false.
  EXPECT_EQ(sheet.error().kind, Kind::TooLarge);
}

TEST(ReadSheet, SheetsPastTheCellLimitAreRefusedWithoutExpanding) {
  // 1001 rows of 2000 columns make 2,002,000 cells out of a single element.
  const std::string many_columns =
      "<table:table-row table:number-rows-repeated=\"1001\"><table:table-cell office:value-type=\"float\" "
      "office:value=\"1\" table:number-columns-repeated=\"2000\"/></table:table-row>";
  // The empty rows hold no cell, yet they push the one value below them to a row number in the
  // billions.
  const std::string far_down =
      "<table:table-row table:number-rows-repeated=\"4000000000\"><table:table-cell/></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
  struct Case { std::string name; std::string bytes; };
  // The pair of xlsx cells tests the size of the grid and not the number of cells: two values span
  // 1,048,576 rows by 16,384 columns, over 17 billion places.
  for (const Case& c : {
           Case{"2,002,000 repeated ods cells", fixture::ods_file(many_columns)},
           Case{"an ods value below four billion empty rows", fixture::ods_file(far_down)},
           Case{"xlsx cells at A1 and XFD1048576",
                fixture::xlsx_file("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                   "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>")},
           Case{"an xlsx row number past the limit",
                fixture::xlsx_file("<row r=\"99999999\"><c r=\"A99999999\"><v>1</v></c></row>")},
       }) {
    auto book = open_workbook(c.bytes);
    // The limit belongs to the sheet, so the workbook itself still opens.
    ASSERT_TRUE(book.has_value()) << c.name;
    auto sheet = read_sheet(*book, "S");
    ASSERT_FALSE(sheet.has_value()) << c.name;
    EXPECT_EQ(sheet.error().kind, Kind::TooLarge) << c.name;
  }
  // Empty repeats after the last value cost nothing.
  const Sheet tail = only_sheet(fixture::ods_file(
      "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
      "<table:table-cell table:number-columns-repeated=\"16383\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"4000000000\"><table:table-cell "
      "table:number-columns-repeated=\"16384\"/></table:table-row>"));
  // The repeated empty cells and rows extend past the same limits, but with no value after them
  // they neither add a cell nor stretch the sheet.
  ASSERT_EQ(tail.cells.size(), 1u);
}

// n pieces drawn from `pieces` in an order that does not repeat, so that a
// part of them does not unpack past a hundred times its packed size.
std::string scattered(const std::vector<std::string>& pieces, std::size_t n) {
  std::string out;
  // A fixed non-zero start gives the same text on every run. The three shift steps below can be
  // undone, so x never becomes zero, where it would stay.
  std::uint64_t x = 88172645463325252ull;
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    out += pieces[x % pieces.size()];
  }
  return out;
}

// Sixteen Arabic letters, each two bytes in UTF-8, so that a test can turn a number of characters
// into bytes by doubling it.
const std::vector<std::string> kLetters = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص", "ض", "ط"};

// attrs is put straight after a quoted attribute, so it must begin with a space when it is not
// empty.
std::string ods_text_cell(const std::string& inner, const std::string& attrs = "") {
  return "<table:table-cell office:value-type=\"string\"" + attrs + "><text:p>" + inner + "</text:p></table:table-cell>";
}

TEST(ReadSheet, ACellsTextIsCutAfterTheOfficeSuitesLimit) {
  const std::string arabic = scattered(kLetters, 40000);  // two bytes a character
  // The limit counts characters, so the text expected back is twice as many bytes long.
  const std::string cut = arabic.substr(0, 2 * kMaxCellChars);
  struct Case { const char* name; std::string bytes; std::string want; };
  // In the third case the single byte of "a" moves each letter to an odd offset, so a cut at 2 *
  // kMaxCellChars bytes would split one. The limit leaves room for "a" and kMaxCellChars - 1
  // letters. In the last case the "a" likewise takes one place, spaces fill the rest, and the "b"
  // is lost.
  const Case cases[] = {
      {"an inline xlsx text",
       fixture::xlsx_file("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + arabic + "</t></is></c></row>"), cut},
      {"a shared xlsx string",
       fixture::xlsx_file("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>" + arabic + "</t></si>"), cut},
      {"a character is never cut in two",
       fixture::xlsx_file("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a" + arabic + "</t></is></c></row>"),
       "a" + arabic.substr(0, 2 * (kMaxCellChars - 1))},
      {"an ods paragraph", fixture::ods_file("<table:table-row>" + ods_text_cell(arabic) + "</table:table-row>"), cut},
      {"an ods run of 250,000,000 spaces",
       fixture::ods_file("<table:table-row>" + ods_text_cell("a<text:s text:c=\"250000000\"/>b") + "</table:table-row>"),
       "a" + std::string(kMaxCellChars - 1, ' ')},
  };
  for (const Case& c : cases) {
    // Cut while it is read: the run of spaces is never made whole.
    EXPECT_TRUE(testing_ceiling::within(64u << 20, [&] {
      // This runs in the child process, where a failed expectation does not reach the parent's
      // test result. The returned bool carries the answer instead, and an unreadable sheet makes
      // it false because it comes back without cells.
      const Sheet s = only_sheet(c.bytes);
      return s.cells.size() == 1 && s.cells[0].text == c.want;
    })) << c.name;
  }
}

TEST(ReadSheet, ASheetsTextsAreCountedAfterEveryRepeatAsAnAnswerShowsThem) {
  // All of these are plain letters, so the text counts the same 30,000 bytes in the file and in an
  // answer.
  const std::string text = scattered({"a", "b", "c", "d", "e", "f", "g", "h"}, 30000);
  // 5,000 bytes, 30,000 in JSON.
  const std::string controls = scattered({"_x0001_", "_x0002_", "_x0003_", "_x0004_", "_x0005_", "_x0006_"}, 5000);
  // Repeats the cell along one row; ods_rows repeats the whole row instead, so that both ways of
  // multiplying a text in an ods are counted.
  auto ods_columns = [&](int n) {
    return fixture::ods_file("<table:table-row>" +
                             ods_text_cell(text, " table:number-columns-repeated=\"" + std::to_string(n) + "\"") +
                             "</table:table-row>");
  };
  auto ods_rows = [&](int n) {
    return fixture::ods_file("<table:table-row table:number-rows-repeated=\"" + std::to_string(n) + "\">" +
                             ods_text_cell(text) + "</table:table-row>");
  };
  // The string is stored once and each of the n rows refers to it by index 0, so the file stays
  // small while the sheet's text grows with n.
  auto shared = [&](const std::string& string, int n) {
    std::string rows;
    for (int r = 1; r <= n; ++r)
      rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
    return fixture::xlsx_file(rows, "<si><t>" + string + "</t></si>");
  };
  // 1,000 copies of 30,000 bytes are past the 24 MiB of a sheet; 700 are not.
  struct Case { const char* name; std::string bytes; bool refused; };
  // 24 MiB are 25,165,824 bytes: 1000 copies count 30,000,000 and 700 count 21,000,000. The
  // control characters are only 5,000,000 bytes as stored, so that case is refused only if each is
  // counted as the six bytes it takes in JSON.
  const Case cases[] = {
      {"an ods cell repeated along its row", ods_columns(1000), true},
      {"an ods row repeated", ods_rows(1000), true},
      {"one shared string in many cells", shared(text, 1000), true},
      {"control characters", shared(controls, 1000), true},
      {"an ods row repeated within the limit", ods_rows(700), false},
      {"one shared string in fewer cells", shared(text, 700), false},
  };
  for (const Case& c : cases) {
    auto book = open_workbook(c.bytes);
    ASSERT_TRUE(book.has_value()) << c.name;
    auto sheet = read_sheet(*book, "S");
    // Compares both ways, so that a sheet within the limit must be read just as one past it must
    // be refused.
    EXPECT_EQ(!sheet.has_value(), c.refused) << c.name;
    if (!sheet) {
      EXPECT_EQ(sheet.error().kind, Kind::TooLarge) << c.name;
    }
  }
}

TEST(ReadSheet, XlsxCellKinds) {
  using K = SheetCell::Kind;
  // Only the first cell has a reference. The others take the next column in turn, so the cells of
  // row 2 run from B to J, which are columns 1 to 9 in the checks.
  const Sheet s = only_sheet(fixture::xlsx_file(
      "<row r=\"2\"><c r=\"B2\" t=\"d\"><v>2024-01-05T12:00:00</v></c><c t=\"inlineStr\"><is><t>in_x000D_line</t>"
      "<rPh><t>skip</t></rPh></is></c><c><v> 7.5 </v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c>"
      "<c t=\"s\"><v>1</v></c><c t=\"s\"><v>9</v></c><c t=\"str\"><f>A1</f><v>f</v></c><c s=\"3\"/></row>"
      "<row><c><v>1</v></c></row>",
      "<si><t>zero</t></si><si><t>a</t><r><t>b</t></r><rPh><t>x</t></rPh></si>"));
  ASSERT_NE(at(s, 1, 1), nullptr);
  EXPECT_EQ(at(s, 1, 1)->kind, K::Number);
  // 2024-01-01 is day 45292, so the 5th is 45296 and noon adds a half. The ISO date thus arrives
  // as a plain Number.
  EXPECT_EQ(at(s, 1, 1)->number, 45296.5);  // 2024-01-05 noon
  // The escape _x000D_ becomes a carriage return, and the phonetic text in rPh is left out.
  EXPECT_EQ(at(s, 1, 2)->text, "in\rline");
  // The spaces around the number in the file do not keep it from being read.
  EXPECT_EQ(at(s, 1, 3)->number, 7.5);
  EXPECT_EQ(at(s, 1, 4)->kind, K::Bool);
  EXPECT_EQ(at(s, 1, 5)->kind, K::Error);
  // Index 1 is the second string: its plain text and its run are joined, without the phonetic "x".
  EXPECT_EQ(at(s, 1, 6)->text, "ab");
  // Index 9 does not exist in a table of two strings; the cell becomes an error value and the rest
  // of the sheet is still read.
  EXPECT_EQ(at(s, 1, 7)->kind, K::Error);  // past the shared strings
  EXPECT_EQ(at(s, 1, 8)->text, "f");
  EXPECT_EQ(at(s, 1, 9), nullptr);  // styled, no value
  ASSERT_NE(at(s, 2, 0), nullptr);  // a row without a number follows the last one
  // Eight cells with a value in row 2 and one in the row after it.
  EXPECT_EQ(s.cells.size(), 9u);
}

TEST(ReadSheet, OdsTextParagraphsSpacesAndNotes) {
  const Sheet s = only_sheet(fixture::ods_file(
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b"
      "<text:tab/>c</text:p><text:p>d <text:span>e</text:span></text:p>"
      "<office:annotation><text:p>a note</text:p></office:annotation></table:table-cell>"
      "<table:covered-table-cell/><table:table-cell office:value-type=\"date\" office:date-value=\"2021-01-01\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT10H\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
      "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/></table:table-row>"));
  // The covered cell has no value and adds none to the count.
  ASSERT_EQ(s.cells.size(), 5u);
  // The counted space element gives three spaces, the tab element a tab, and the second paragraph
  // begins after a newline. The text of the annotation does not appear.
  EXPECT_EQ(s.cells[0].text, "a   b\tc\nd e");
  EXPECT_EQ(s.cells[1].col, 2u);  // the covered cell takes column B
  // The serial day number of 2021-01-01.
  EXPECT_EQ(s.cells[1].number, 44197);
  EXPECT_EQ(s.cells[2].kind, SheetCell::Kind::IsoTime);
  EXPECT_EQ(s.cells[3].kind, SheetCell::Kind::Bool);
  // A percentage keeps its stored fraction and is not multiplied by 100.
  EXPECT_EQ(s.cells[4].number, 0.25);
}

TEST(ReadSheet, XlsRecordsOfBothVersions) {
  using K = SheetCell::Kind;
  // Keeps only the row and the first column of the head, because in this record each value brings
  // its own format index.
  std::string mulrk = cell_head(0, 1).substr(0, 4);
  // The low two bits of an RK value are flags: 2 marks an integer and 1 a division by 100. The
  // integer is stored above them, so 5 becomes 22 and 12.34 becomes 1234 * 4 + 3 = 4939.
  for (std::uint32_t rk : {(5u << 2) | 2u, (1234u << 2) | 3u}) {  // 5, and 12.34 (1234 / 100)
    put16(mulrk, 0);
    put32(mulrk, rk);
  }
  // The record ends with its last column: values from column 1 to column 2.
  put16(mulrk, 2);
  // FF FF at the end of the eight result bytes says that the result is not a number, and the first
  // byte then tells its type. 0 is a string, which follows in a record of its own; 1 is a boolean
  // with its value in the third byte.
  std::string formula_text = cell_head(1, 0) + std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) + std::string(6, '\0');
  std::string formula_bool = cell_head(1, 1) + std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) + std::string(6, '\0');
  std::string string_rec;
  // Five characters, then a flag byte of 1 for two bytes a character.
  put16(string_rec, 5);
  string_rec += '\x01';
  for (char16_t u : std::u16string(u"عربية")) put16(string_rec, u);
  // A shared formula record stands between the formula and its string, so the reader has to keep
  // the cell waiting across it. The last record is a blank cell, which must not be collected.
  std::string biff8_cells = biff(0x0203, cell_head(0, 0) + fixture::f64(1.5)) + biff(0x00BD, mulrk) +
                            biff(0x0006, formula_text) + biff(0x04BC, "shared") + biff(0x0207, string_rec) +
                            biff(0x0006, formula_bool) + biff(0x0205, cell_head(1, 2) + std::string("\x07\x01", 2)) +
                            biff(0x0201, cell_head(2, 0));
  const Sheet s8 = only_sheet(fixture::xls_file(0x0600, "", "S", biff8_cells));
  // One number, two RK values, a text, a boolean and an error.
  ASSERT_EQ(s8.cells.size(), 6u);
  EXPECT_EQ(at(s8, 0, 0)->number, 1.5);
  EXPECT_EQ(at(s8, 0, 1)->number, 5);
  EXPECT_EQ(at(s8, 0, 2)->number, 12.34);
  EXPECT_EQ(at(s8, 1, 0)->text, "عربية");
  EXPECT_EQ(at(s8, 1, 1)->kind, K::Bool);
  EXPECT_EQ(at(s8, 1, 2)->kind, K::Error);

  // A shared string whose characters go on in a CONTINUE record, two bytes
  // wide there after one byte wide before.
  std::string sst;
  // The table begins with two counts, of the uses of its strings and of the strings themselves.
  // The string then announces six characters of one byte each but has only three in this record.
  put32(sst, 1);
  put32(sst, 1);
  put16(sst, 6);
  sst += '\0';
  sst += "abc";
  // A continued string begins with a new flag byte, which must be read as a flag and not as a
  // character.
  std::string cont = "\x01";
  for (char16_t u : std::u16string(u"دef")) put16(cont, u);
  std::string labelsst = cell_head(0, 0);
  // The cell holds only the index of its string in the table.
  put32(labelsst, 0);
  const Sheet split = only_sheet(fixture::xls_file(0x0600, biff(0x00FC, sst) + biff(0x003C, cont), "S",
                                                   biff(0x00FD, labelsst)));
  ASSERT_EQ(split.cells.size(), 1u);
  EXPECT_EQ(split.cells[0].text, "abcدef");

  // BIFF5 text in the workbook's code page: 1256 is Arabic (Windows).
  std::string codepage;
  put16(codepage, 1256);
  std::string label = cell_head(0, 0);
  // A BIFF5 label has a count and then single bytes, with no flag byte between them.
  put16(label, 3);
  label += "\xC7\xD3\xE3";  // اسم
  const Sheet s5 = only_sheet(fixture::xls_file(0x0500, biff(0x0042, codepage), "\xDA\xE3\xE1\xC7\xC1",
                                                biff(0x0204, label), "Book"));
  ASSERT_EQ(s5.cells.size(), 1u);
  EXPECT_EQ(s5.cells[0].text, "اسم");
  // The same workbook without cells: the sheet's name is decoded with the code page too, and
  // already when the workbook is opened.
  auto book5 = open_workbook(fixture::xls_file(0x0500, biff(0x0042, codepage), "\xDA\xE3\xE1\xC7\xC1", "", "Book"));
  ASSERT_TRUE(book5.has_value());
  EXPECT_EQ(book5->sheet_names, std::vector<std::string>{"عملاء"});
}

}  // namespace
