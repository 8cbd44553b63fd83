/*
 * Turns sheets held as maps of cells into the parts of an xlsx package and zips them in memory. A
 * test fills a Sheet through set or row, giving values that convert to V by themselves; xlsx then
 * calls sheet_xml for each sheet and adds the parts that list, link and style them. Cells may be
 * set in any order, because the map sorts them before they are written. Nothing is kept between
 * calls.
 */
#pragma once
// For the tests only: a workbook of several sheets written as a small xlsx
// package in memory (texts inline, numbers, dates as serial numbers in a date
// format), so that a test lays its sheets out cell by cell and reads them back
// through the real reader, and an office suite opens the same bytes.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/workbook/fixture_files.h"

namespace testing_xlsx {

// The serial day number of a "YYYY-MM-DD" date (days after 1899-12-30).
inline double serial_of(std::string_view ymd) {
  // Reads digits at fixed places without checking them, so the date must be padded with zeros:
  // 2024-01-05, not 2024-1-5.
  auto num = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = 0; i < len; ++i) v = v * 10 + (ymd[at + i] - '0');
    return v;
  };
  auto days = [](int y, int m, int d) {  // days from civil, 1970-01-01 = 0
    // Counts January and February to the year before, which puts the leap day at the end of the
    // counted year. For 2024-01-01 the year becomes 2023 and the result is 19723.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  // The epoch of the serials lies 25569 days before 1970-01-01, so 2024-01-01 gives 19723 + 25569
  // = 45292.
  return static_cast<double>(days(num(0, 4), num(5, 2), num(8, 2)) - days(1899, 12, 30));
}

// One cell's value: a text, a number, or a date shown in a date format.
struct V {
  // Decides which of the two fields below counts: text for Text, number for Number and Date.
  enum Kind { Text, Number, Date } kind = Text;
  std::string text;
  double number = 0;
  // These constructors are implicit on purpose of use: the braced cell lists rely on them to take
  // plain texts and numbers. The one for int keeps V(0) from being ambiguous between a double and
  // a null pointer.
  V(const char* t) : kind(Text), text(t) {}
  V(std::string t) : kind(Text), text(std::move(t)) {}
  V(double n) : kind(Number), number(n) {}
  V(int n) : kind(Number), number(n) {}
  static V date(std::string_view ymd) {
    V v(serial_of(ymd));
    v.kind = Date;
    return v;
  }
};

inline V date(std::string_view ymd) { return V::date(ymd); }

struct Sheet {
  std::string name;
  // (row, column letters) → value, in sheet order.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::string, V>> cells;

  // Reads capital letters as a number in base 26 with A as 1, so AB is 1 × 26 + 2 = 28. Sorting by
  // this number puts AB after Z; sorting by the letters would put it before B.
  static std::uint32_t col_number(std::string_view letters) {
    std::uint32_t n = 0;
    for (char ch : letters) n = n * 26 + static_cast<std::uint32_t>(ch - 'A' + 1);
    return n;
  }
  // A cell set twice keeps the later value. The letters are stored beside the value because
  // sheet_xml needs them again for the cell's reference.
  Sheet& set(std::uint32_t row, std::string_view col, V v) {
    cells.insert_or_assign({row, col_number(col)}, std::pair{std::string(col), std::move(v)});
    return *this;
  }
  // Several cells of one row: {{"A", "x"}, {"E", 5}}.
  Sheet& row(std::uint32_t r, std::initializer_list<std::pair<const char*, V>> values) {
    for (const auto& [col, v] : values) set(r, col, v);
    return *this;
  }
};

// Works byte by byte, which leaves Arabic text whole: in UTF-8 no byte of a longer character
// equals one of these four signs. The quote matters for sheet names, which are written inside an
// attribute.
inline std::string xml_escaped(std::string_view s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Seventeen significant digits bring back the same double when read: 0.14 is written as
// 0.14000000000000001, while 45292 stays 45292.
inline std::string number_text(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline std::string sheet_xml(const Sheet& s) {
  std::string rows;
  // The row whose element is open, 0 for none; sheet rows therefore have to start at 1.
  std::uint32_t open = 0;
  for (const auto& [place, cell] : s.cells) {
    const auto& [col, v] = cell;
    // Relies on the map's order, where the cells of one row stand together. Rows without cells are
    // not written at all, so a gap shows only in the row numbers.
    if (place.first != open) {
      if (open) rows += "</row>";
      open = place.first;
      rows += "<row r=\"" + std::to_string(open) + "\">";
    }
    const std::string ref = col + std::to_string(place.first);
    if (v.kind == V::Text) {
      rows += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_escaped(v.text) +
              "</t></is></c>";
    } else {
      // Style 1 is the second entry of cellXfs in the styles part, the one with the date format. A
      // date is otherwise written just like a number.
      rows += "<c r=\"" + ref + "\"" + (v.kind == V::Date ? " s=\"1\"" : "") + "><v>" + number_text(v.number) +
              "</v></c>";
    }
  }
  if (open) rows += "</row>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
         rows + "</sheetData></worksheet>";
}

// The sheets in workbook order, as the bytes of an xlsx file.
inline std::string xlsx(const std::vector<Sheet>& sheets) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  std::string types = head +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  std::string list, rels = head + "<Relationships xmlns=\"" + pkg + "\">";
  std::vector<fixture::ZipEntry> parts;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // This number ties together the sheet's file name, its content type, its relationship and its
    // entry in the workbook, so all four must use the same one.
    const std::string n = std::to_string(i + 1);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    list += "<sheet name=\"" + xml_escaped(sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n +
            ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml", sheet_xml(sheets[i]));
  }
  types += "</Types>";
  // The id of the styles has no number, so it cannot clash with a sheet's, however many there are.
  rels += "<Relationship Id=\"rIdStyles\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>";
  const std::string styles =
      head + "<styleSheet xmlns=\"" + main +
      "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
      "patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
      "</styleSheet>";
  std::vector<fixture::ZipEntry> all = {
      {"[Content_Types].xml", types},
      {"_rels/.rels", head + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>" + list +
                              "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", rels},
      {"xl/styles.xml", styles},
  };
  all.insert(all.end(), parts.begin(), parts.end());
  return fixture::zip_file(all);
}

}  // namespace testing_xlsx
