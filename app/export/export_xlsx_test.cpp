/*
 * Exports real workbooks into temporary folders and checks what was written by reading the XML
 * parts back. The unzip program must be on the PATH: unzip_part runs it and collects its output.
 * Book parses the parts into cells, shared strings and style lists, so that a test can ask for a
 * cell by its reference and look up its font, fill and border. Further tests cover the names, the
 * error paths and the reading of the spec itself.
 */
#include "app/export/export_xlsx.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <regex>

#include "ledger/core/testing.h"
#include "ledger/core/text.h"

extern char** environ;

namespace {

// One part of the workbook package, read back with unzip (no shell).
std::string unzip_part(const std::string& file, const std::string& part) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child's standard output becomes the write end of the pipe.
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<std::string> args{"unzip", "-p", file, part};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn is done.
  for (auto& a : args) argv.push_back(a.data());
  // The argument list of a spawned program must end with a null pointer.
  argv.push_back(nullptr);
  pid_t pid;
  EXPECT_EQ(posix_spawnp(&pid, "unzip", &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or the read loop would never see the end of the
  // output.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  // Waiting comes after the reading: a child with more output than the pipe holds would otherwise
  // block while the parent waits for it.
  waitpid(pid, nullptr, 0);
  return out;
}

// The sheet's cells by reference ("B5"): its type, style index and value,
// with shared strings resolved.
struct Cell {
  // The type is "s" for a shared string and empty for a plain number; an unstyled cell has an
  // empty style.
  std::string type, style, value;
};

struct Book {
  std::string sheet, styles, workbook;
  std::map<std::string, Cell> cells;
  std::vector<std::string> strings;

  // The shared strings are read before the cells, because a text cell holds just an index into
  // them.
  explicit Book(const std::string& file) {
    sheet = unzip_part(file, "xl/worksheets/sheet1.xml");
    styles = unzip_part(file, "xl/styles.xml");
    workbook = unzip_part(file, "xl/workbook.xml");
    std::string shared = unzip_part(file, "xl/sharedStrings.xml");
    // Matches a string item made of a single text element; the order of the matches gives the
    // index that cells refer to.
    std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it) {
      strings.push_back((*it)[1]);
    }
    // Group 1 is the reference, group 2 all the attributes and group 3 the value. A self-closing
    // blank cell matches too, with an empty value.
    std::regex c(R"re(<c r="([A-Z]+[0-9]+)"((?: [a-z]+="[^"]*")*)\s*(?:/>|>(?:<v>([^<]*)</v>)?</c>))re");
    std::regex attr(R"re( ([a-z]+)="([^"]*)")re");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
      Cell cell;
      std::string attrs = (*it)[2];
      for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attr); a != std::sregex_iterator(); ++a) {
        if ((*a)[1] == "t") cell.type = (*a)[2];
        if ((*a)[1] == "s") cell.style = (*a)[2];
      }
      cell.value = (*it)[3];
      // Replaces the index with its text, so tests compare the words and need not know the order
      // of the string table.
      if (cell.type == "s") cell.value = strings.at(std::stoul(cell.value));
      cells[(*it)[1]] = cell;
    }
  }
  bool has(const std::string& ref) const { return cells.count(ref) > 0; }

  // The elements of one list of styles.xml ("fonts", "fills", "borders", "cellXfs").
  std::vector<std::string> style_list(const std::string& list, const std::string& item) const {
    std::vector<std::string> out;
    // The space after the name ties the match to the opening tag of the list, which carries a
    // count attribute.
    auto start = styles.find("<" + list + " ");
    auto end = styles.find("</" + list + ">", start);
    std::string body = styles.substr(start, end - start);
    // Each element runs to the start of the next one; none nests its own kind.
    std::vector<size_t> starts;
    // Starting at 1 steps over the list's own tag, since "<fonts" also begins with "<font".
    for (size_t at = body.find("<" + item, 1); at != std::string::npos; at = body.find("<" + item, at + 1)) {
      char next = body[at + 1 + item.size()];
      // The character after the name must end it, so that a longer element name with the same
      // beginning is not taken for the item.
      if (next == ' ' || next == '>' || next == '/') starts.push_back(at);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
      // The last element runs to the end of the body, which stops before the list's closing tag.
      size_t stop = i + 1 < starts.size() ? starts[i + 1] : body.size();
      out.push_back(body.substr(starts[i], stop - starts[i]));
    }
    return out;
  }
  // The font, fill and border of a cell's style, as their XML.
  struct Look {
    std::string font, fill, border, xf;
  };
  // Follows the file's own indirection: the cell's style index picks an xf entry, whose fontId,
  // fillId and borderId pick from the other lists.
  Look look(const std::string& ref) const {
    auto xfs = style_list("cellXfs", "xf");
    // A cell without a style attribute uses entry 0, the default format.
    const std::string& xf = xfs.at(std::stoul(at(ref).style.empty() ? "0" : at(ref).style));
    auto id = [&](const char* name) {
      std::smatch m;
      std::regex re(std::string(name) + "=\"(\\d+)\"");
      // An absent attribute counts as id 0.
      return std::regex_search(xf, m, re) ? std::stoul(m[1]) : 0ul;
    };
    return {style_list("fonts", "font").at(id("fontId")), style_list("fills", "fill").at(id("fillId")),
            style_list("borders", "border").at(id("borderId")), xf};
  }
  // Throws when the sheet has no such cell; ask has() first where absence is a valid outcome.
  const Cell& at(const std::string& ref) const { return cells.at(ref); }
};

// Uses EXPECT because the fatal ASSERT forms work only in functions that return void; a bad text
// fails the test and yields an empty Spec.
Spec spec_of(const char* json) {
  auto s = export_spec_read(Json::parse(json));
  EXPECT_TRUE(s) << s.error();
  return s.value_or(Spec{});
}

// The six rows land in sheet rows 5 to 10. Between them they hold a short row, an overlong row, a
// negative amount, a zero, an empty text, nulls, two texts that are not valid dates and a number
// in the date column.
constexpr const char* report = R"({
  "title": "ميزان المراجعة", "subtitle": "حتى 2025-03-31",
  "columns": [{"title": "الحساب", "kind": "text"}, {"title": "المبلغ", "kind": "money"},
              {"title": "الكمية", "kind": "qty", "width": 20}, {"title": "التاريخ", "kind": "date", "width": null}],
  "rows": [
    {"style": "head", "cells": ["الأصول", null]},
    {"style": "line", "cells": ["نقدية", 123456, 1500, "2025-03-01"]},
    {"style": "line", "cells": ["بنك", -5, 1000, "1/3/2025"]},
    {"style": "line", "cells": ["", 0, 7, "2025-13-01", "beyond the columns"]},
    {"style": "sub", "cells": [5, null, null, 45717]},
    {"style": "total", "cells": ["الإجمالي", 123451, null, null]}
  ]})";

TEST(ExportXlsx, WorkbookReadsBackRightToLeftWithHeaderNumbersAndDates) {
  TempDir tmp;
  auto path = export_xlsx_write(spec_of(report), tmp.path, 1700000000);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, tmp.path / "Varlo" / "ميزان المراجعة.xlsx");
  Book b(path->string());

  EXPECT_NE(b.sheet.find("rightToLeft=\"1\""), std::string::npos);
  // ySplit 4 with A5 as the first scrolling cell means that the title, subtitle, gap and header
  // rows stay in place.
  EXPECT_NE(b.sheet.find("<pane ySplit=\"4\" topLeftCell=\"A5\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
            std::string::npos);
  EXPECT_NE(b.workbook.find("<sheet name=\"ميزان المراجعة\""), std::string::npos);

  EXPECT_EQ(b.at("A1").value, "ميزان المراجعة");
  EXPECT_EQ(b.at("A2").value, "حتى 2025-03-31");
  // Row 3 is left empty between the subtitle and the headers.
  EXPECT_FALSE(b.has("A3"));
  std::vector<std::string> header;
  for (const char* ref : {"A4", "B4", "C4", "D4"}) header.push_back(b.at(ref).value);
  EXPECT_EQ(header, (std::vector<std::string>{"الحساب", "المبلغ", "الكمية", "التاريخ"}));

  // Money and quantities are numbers in units; dates are date serials.
  EXPECT_EQ(b.at("B6").type, "");
  EXPECT_EQ(b.at("B6").value, "1234.56");
  EXPECT_EQ(b.at("B7").value, "-0.05");
  // The zero is stored although its number format displays nothing.
  EXPECT_EQ(b.at("B8").value, "0");
  EXPECT_EQ(b.at("C6").value, "1.5");
  EXPECT_EQ(b.at("C7").value, "1");
  EXPECT_EQ(b.at("D6").value, "45717");  // 1 March 2025
  EXPECT_EQ(b.at("D6").type, "");
  // Not dates: the short form and an impossible month stay text.
  EXPECT_EQ(b.at("D7").type, "s");
  EXPECT_EQ(b.at("D7").value, "1/3/2025");
  EXPECT_EQ(b.at("D8").type, "s");
  EXPECT_EQ(b.at("D8").value, "2025-13-01");
  EXPECT_FALSE(b.has("E8"));  // beyond the columns
  EXPECT_EQ(b.at("A9").value, "5");  // a number in a text column stays a number
  // The value equals the serial in D6, but it came in as a number; the format check further down
  // tells the two apart.
  EXPECT_EQ(b.at("D9").value, "45717");
  // Empty texts and nulls are styled blanks, the header row's missing cells absent.
  EXPECT_EQ(b.at("A8").value, "");
  EXPECT_FALSE(b.at("A8").style.empty());
  // The head row was sent with two cells, so nothing was written from its third column on.
  EXPECT_FALSE(b.has("C5"));
  // Every cell of a total row, empty ones too, is bold on the total fill
  // with a double top border; a head row is bold in the head colour.
  for (const char* ref : {"A10", "B10", "C10", "D10"}) {
    ASSERT_TRUE(b.has(ref)) << ref;
    auto l = b.look(ref);
    EXPECT_NE(l.font.find("<b/>"), std::string::npos) << ref;
    EXPECT_NE(l.font.find("Arial"), std::string::npos) << ref;
    // The file stores colours with a leading alpha byte, so F6F7F9 appears as FFF6F7F9.
    EXPECT_NE(l.fill.find("FFF6F7F9"), std::string::npos) << ref;
    EXPECT_NE(l.border.find("<top style=\"double\">"), std::string::npos) << ref;
  }
  EXPECT_NE(b.look("B10").xf, b.look("A10").xf);  // the money format stays under the row style
  // Number format 0 is the general one, so any other id shows that a specific format was applied.
  EXPECT_EQ(b.look("B10").xf.find("numFmtId=\"0\""), std::string::npos);
  EXPECT_NE(b.look("A5").font.find("FF1F6F5C"), std::string::npos);
  EXPECT_NE(b.look("A5").font.find("<b/>"), std::string::npos);
  EXPECT_NE(b.look("A9").border.find("<top style=\"thin\">"), std::string::npos);
  // A line row takes no bold, which shows that the styling of the other rows does not leak into
  // it.
  EXPECT_EQ(b.look("A6").font.find("<b/>"), std::string::npos);
  EXPECT_NE(b.look("A4").fill.find("FFE3F1ED"), std::string::npos);
  EXPECT_NE(b.look("A4").border.find("<bottom style=\"thin\">"), std::string::npos);
  EXPECT_NE(b.look("A4").xf.find("horizontal=\"center\""), std::string::npos);
  EXPECT_NE(b.look("A1").font.find("<sz val=\"14\"/>"), std::string::npos);
  EXPECT_NE(b.look("A2").font.find("FF66707A"), std::string::npos);

  // The quotes of the empty zero section are escaped as XML entities inside the attribute.
  EXPECT_NE(b.styles.find("formatCode=\"#,##0.00;-#,##0.00;&quot;&quot;\""), std::string::npos);
  EXPECT_NE(b.styles.find("formatCode=\"#,##0.###;-#,##0.###;&quot;&quot;\""), std::string::npos);
  // The library assigns the ids of custom number formats, so the date format's id is looked up by
  // its code.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(b.styles, m, std::regex(R"re(numFmtId="(\d+)" formatCode="dd/mm/yyyy")re")));
  EXPECT_NE(b.look("D6").xf.find("numFmtId=\"" + m[1].str() + "\""), std::string::npos);
  EXPECT_EQ(b.look("D9").xf.find("numFmtId=\"" + m[1].str() + "\""), std::string::npos);  // a number stays plain
  EXPECT_NE(b.styles.find("<top style=\"double\">"), std::string::npos);
  EXPECT_NE(b.styles.find("FFF6F7F9"), std::string::npos);
  EXPECT_NE(b.styles.find("FFE3F1ED"), std::string::npos);
  EXPECT_NE(b.styles.find("<name val=\"Arial\"/>"), std::string::npos);
}

// Three columns leave their width out and get 30, 15 and 12; the other three ask for 0, 1000 and
// -3 and get 0, 255 and 0.
TEST(ExportXlsx, ColumnWidthsFollowTheKindAndAreClamped) {
  TempDir tmp;
  auto path = export_xlsx_write(spec_of(R"({"title": "w", "columns": [
      {"title": "a", "kind": "text"}, {"title": "b", "kind": "money"}, {"title": "c", "kind": "date"},
      {"title": "d", "kind": "qty", "width": 0}, {"title": "e", "kind": "text", "width": 1000},
      {"title": "f", "kind": "text", "width": -3}], "rows": []})"),
                                tmp.path, 0);
  ASSERT_TRUE(path) << path.error();
  Book b(path->string());
  // The third group holds the remaining attributes, where a hidden column is marked.
  std::regex col(R"re(<col min="(\d+)" max="\d+" width="([0-9.]+)"([^/]*)/>)re");
  std::map<int, std::pair<double, bool>> widths;
  for (auto it = std::sregex_iterator(b.sheet.begin(), b.sheet.end(), col); it != std::sregex_iterator(); ++it) {
    widths[std::stoi((*it)[1])] = {std::stod((*it)[2]), std::string((*it)[3]).find("hidden=\"1\"") != std::string::npos};
  }
  ASSERT_EQ(widths.size(), 6u);
  // The stored width includes the cell padding and is slightly above the one asked for, hence the
  // tolerance of 1.
  EXPECT_NEAR(widths[1].first, 30, 1);
  EXPECT_NEAR(widths[2].first, 15, 1);
  EXPECT_NEAR(widths[3].first, 12, 1);
  EXPECT_EQ(widths[4].first, 0);  // a zero width hides the column
  EXPECT_NEAR(widths[5].first, 255, 1);
  EXPECT_EQ(widths[6].first, 0);
  EXPECT_FALSE(b.has("A2"));  // no subtitle row, header still on the fourth
  EXPECT_EQ(b.at("A4").value, "a");
}

// One title goes through two sets of rules: the sheet name drops the characters it cannot hold,
// while the file name replaces its own set with "-". Square brackets are dropped from the first
// and kept in the second, and for "<", ">", the double quote and "|" it is the other way round.
TEST(ExportXlsx, SheetAndFileNames) {
  struct Case {
    std::string title, sheet, file;
  } cases[] = {
      {"[تقرير]: 2025/03", "تقرير 202503", "[تقرير]- 2025-03"},
      {"a<b>c\"d|e?f*g\\h", "a<b>c\"d|efgh", "a-b-c-d-e-f-g-h"},
      {"", "تقرير", ""},
      {"[]:*?/\\", "تقرير", "[]-----"},
      {std::string(40, 'x'), std::string(31, 'x'), std::string(40, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(export_sheet_name(c.title), c.sheet) << c.title;
    EXPECT_EQ(export_file_base(c.title), c.file) << c.title;
  }
  // Thirty-one whole characters of a longer Arabic title, never half of one.
  std::string arabic;
  // The letter takes two bytes in UTF-8, so a cut by bytes at 31 would split a character; the
  // right cut keeps 62 bytes.
  for (int i = 0; i < 40; ++i) arabic += "م";
  std::string cut = export_sheet_name(arabic);
  EXPECT_TRUE(utf8_valid(cut));
  EXPECT_EQ(char_count(cut), 31u);
  // The limit is counted before the removal.
  EXPECT_EQ(export_sheet_name(std::string(30, 'a') + "::bcd"), std::string(30, 'a'));
}

TEST(ExportXlsx, NamesNeverOverwriteAnExistingFile) {
  TempDir tmp;
  Spec spec = spec_of(R"({"title": "كشف: حساب", "columns": [{"title": "x", "kind": "text"}],
                          "rows": [{"style": "line", "cells": ["1"]}]})");
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    // Each round writes a different value, so that an overwritten file would be noticed when all
    // three are read back.
    spec.rows[0].cells[0] = std::to_string(i);
    auto p = export_xlsx_write(spec, tmp.path, 1700000000);
    ASSERT_TRUE(p) << p.error();
    names.push_back(p->filename().string());
  }
  // The third name ends in "-2" because the suffix is the attempt number less one.
  EXPECT_EQ(names, (std::vector<std::string>{"كشف- حساب.xlsx", "كشف- حساب 1700000000.xlsx",
                                             "كشف- حساب 1700000000-2.xlsx"}));
  for (int i = 0; i < 3; ++i) {
    Book b((tmp.path / "Varlo" / names[i]).string());
    EXPECT_EQ(b.at("A5").value, std::to_string(i));  // each file kept its own export
  }
  // An empty title still names a file.
  auto empty = export_xlsx_write(spec_of(R"({"title": "", "columns": [], "rows": []})"), tmp.path, 5);
  ASSERT_TRUE(empty) << empty.error();
  // The base name is empty, which leaves the extension alone as the name.
  EXPECT_EQ(empty->filename(), ".xlsx");
}

TEST(ExportXlsx, WriterAndFolderErrors) {
  TempDir tmp;
  Spec big = spec_of(R"({"title": "long", "columns": [{"title": "x", "kind": "text"}], "rows": []})");
  // A cell holds at most 32767 characters, so the library refuses this text while the sheet is
  // being filled, after the file name has been reserved.
  big.rows.push_back(Row{RowStyle::Line, {Value{std::string(40000, 'a')}}});
  auto r = export_xlsx_write(big, tmp.path, 1);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("مشكلة في كتابة ملف Excel: ")) << r.error();
  EXPECT_FALSE(std::filesystem::exists(tmp.path / "Varlo" / "long.xlsx"));  // nothing half-made is left

  // The apostrophes pass the name cleaning but are refused at the ends of a sheet name, so this
  // fails when the sheet is added.
  Spec quoted = spec_of(R"({"title": "'x'", "columns": [], "rows": []})");
  r = export_xlsx_write(quoted, tmp.path, 1);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("مشكلة في كتابة ملف Excel: ")) << r.error();

  // A plain file stands where the Downloads folder should be, so the folder cannot be created. The
  // quoted spec would fail later with the writer's prefix; its absence shows that the folder error
  // came first.
  std::ofstream(tmp.file("file")) << "x";
  r = export_xlsx_write(quoted, tmp.path / "file", 1);
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().starts_with("مشكلة"));  // the system's own text
}

TEST(ExportSpec, ReadsObjectsAndArraysAndRefusesWhatDoesNotFit) {
  // All the records are given as arrays here, with their fields by position: title, subtitle,
  // columns, rows.
  auto s = export_spec_read(Json::parse(R"(["t", "s", [["c", "money", 9]], [["total", [1, "x", null]]]])"));
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->subtitle, "s");
  EXPECT_EQ(s->columns[0].kind, ColumnKind::Money);
  EXPECT_EQ(s->columns[0].width, 9.0);
  EXPECT_EQ(s->rows[0].style, RowStyle::Total);
  EXPECT_EQ(s->rows[0].cells.size(), 3u);
  // An unknown key is ignored, and the missing subtitle reads as an empty text.
  EXPECT_EQ(spec_of(R"({"title": "t", "columns": [], "rows": [], "extra": 1})").subtitle, "");

  // The messages are compared whole, so a change in the reader's wording fails here. The cases
  // include wrong cell types, missing fields, unknown words, a null subtitle, a width given as
  // text, a NUL in the title and arrays of the wrong length.
  struct Case {
    std::string json, error;
  } cases[] = {
      {R"({"title":"t","columns":[],"rows":[{"style":"line","cells":[true]}]})",
       "data did not match any variant of untagged enum Value"},
      {R"({"title":"t","columns":[],"rows":[{"style":"line","cells":[[1]]}]})",
       "data did not match any variant of untagged enum Value"},
      {R"({"columns":[],"rows":[]})", "missing field `title`"},
      {R"({"title":"t","rows":[]})", "missing field `columns`"},
      {R"({"title":"t","subtitle":null,"columns":[],"rows":[]})", "invalid type: null, expected a string"},
      {R"({"title":"t","columns":[{"title":"c","kind":"number"}],"rows":[]})",
       "unknown variant `number`, expected one of `text`, `money`, `qty`, `date`"},
      {R"({"title":"t","columns":[],"rows":[{"style":"bold","cells":[]}]})",
       "unknown variant `bold`, expected one of `line`, `head`, `sub`, `total`"},
      {R"({"title":"t","columns":[{"title":"c"}],"rows":[]})", "missing field `kind`"},
      {R"({"title":"t","columns":[{"title":"c","kind":"text","width":"9"}],"rows":[]})",
       "invalid type: string \"9\", expected f64"},
      {R"({"title":"a\u0000b","columns":[],"rows":[]})", "invalid value: the title holds a NUL character"},
      {R"("spec")", "invalid type: string \"spec\", expected struct Spec"},
      {R"(["t"])", "invalid length 2, expected struct Spec with 4 elements"},
      {R"(["t", "", [], [], 0])", "invalid length 5, expected fewer elements in array"},
      {R"({"title":"t","columns":[],"rows":[["line", [{}]]]})",
       "data did not match any variant of untagged enum Value"},
  };
  for (const auto& c : cases) {
    auto r = export_spec_read(Json::parse(c.json));
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.error) << c.json;
  }
}

}  // namespace
