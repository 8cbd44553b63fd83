// varlo-ipc under an address-space limit of 512 MiB (ulimit -v), fed the
// largest and the most wasteful files the import limits admit, and files
// made to cost far more than their size: each is uploaded, previewed and
// applied, or refused with its text, and the program never runs out of
// memory on the way. Under the sanitizers the limit is not applied (they
// reserve terabytes of address space) and the answers alone are checked.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/ipc/testing_ipc.h"
#include "import/workbook/fixture_files.h"
#include "ledger/core/schema.h"
#include "ledger/core/sqlite.h"

namespace {

using namespace testing_ipc;

constexpr rlim_t kCeiling = 512ull << 20;

// Bytes that do not repeat: pack no better than they are.
std::string noise(std::size_t n) {
  std::string out(n, '\0');
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    out[i] = static_cast<char>(x);
  }
  return out;
}

std::string ods_cell(const std::string& inner) {
  return "<table:table-cell office:value-type=\"string\"><text:p>" + inner + "</text:p></table:table-cell>";
}

// The 472 bytes that made a 250,000,000-byte customer name.
std::string ods_spaces() {
  return fixture::ods_file("<table:table-row>" + ods_cell("الاسم") + "</table:table-row><table:table-row>" +
                           ods_cell("a<text:s text:c=\"250000000\"/>b") + "</table:table-row>");
}

// One row of text repeated 1,999,990 times.
std::string ods_repeated_row() {
  return fixture::ods_file("<table:table-row>" + ods_cell("الاسم") +
                           "</table:table-row><table:table-row table:number-rows-repeated=\"1999990\">" +
                           ods_cell("x") + "</table:table-row>");
}

// An xlsx package of the named sheets (their sheetData), with a table of
// 2,000,000 shared strings of 16 MB beginning with `first`, and bytes that
// do not pack to bring it to 99 MiB.
std::string xlsx_package(const std::vector<std::pair<std::string, std::string>>& sheets,
                         const std::vector<std::string>& first) {
  std::string strings;
  strings.reserve(48u << 20);
  for (const std::string& t : first) strings += "<si><t>" + t + "</t></si>";
  char buf[64];
  for (std::size_t i = first.size(); i < 2000000; ++i) {
    std::snprintf(buf, sizeof buf, "<si><t>s%07zu</t></si>", i);
    strings += buf;
  }
  const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string list, rels = "<Relationship Id=\"strings\" Type=\"" + ns + "/sharedStrings\" Target=\"strings.xml\"/>";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string id = "s" + std::to_string(i);
    list += "<sheet name=\"" + sheets[i].first + "\" r:id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id + "\" Type=\"" + ns + "/worksheet\" Target=\"" + id + ".xml\"/>";
  }
  std::vector<fixture::ZipEntry> entries = {
      {"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns:r=\"" + ns + "\"><sheets>" + list + "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships>" + rels + "</Relationships>"},
      {"xl/strings.xml", "<sst>" + strings + "</sst>"},
  };
  entries.back().level = 1;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    entries.push_back({"xl/s" + std::to_string(i) + ".xml", "<worksheet><sheetData>" + sheets[i].second +
                                                             "</sheetData></worksheet>"});
    entries.back().level = 1;
  }
  const std::size_t packed = fixture::zip_file(entries).size();
  entries.push_back({"padding.bin", noise((99u << 20) - packed), false});
  return fixture::zip_file(entries);
}

// An xlsx as large as every limit admits: 2,000,000 shared strings of 16
// MB, a sheet of 2,000,000 rows (each the same name, so that every row has
// its problem to show) whose answer comes close to a preview's limit, and
// bytes that do not pack to bring the upload near its limit.
std::string xlsx_at_the_limits() {
  std::string rows;
  rows.reserve(96u << 20);
  char buf[96];
  // Texts of sixteen bytes (too long to be kept inside their cells) in as
  // many rows as the preview's answer allows, one letter in the rest.
  for (int r = 1; r <= 2000000; ++r) {
    const int s = r == 1 ? 0 : r <= 850000 ? 1 : 2;
    std::snprintf(buf, sizeof buf, "<row r=\"%d\"><c r=\"A%d\" t=\"s\"><v>%d</v></c></row>", r, r, s);
    rows += buf;
  }
  return xlsx_package({{"S", rows}}, {"الاسم", "xxxxxxxxxxxxxxxx", "x"});
}

// An ERP workbook as large as the import holds: besides one account, as
// many receipts and payments as its records allow, each keeping as much text
// as they may together (every one refused by the ledger, so that each has its
// line in the report), and a journal sheet of 2,000,000 cells read while
// they are all held; its shared strings and the rest of the upload at their
// limits.
std::string erp_at_the_limits() {
  std::vector<std::pair<std::string, std::string>> sheets;
  for (const char* name : {"الإعدادات", "دليل الحسابات", "العملاء", "الموردين", "الأصناف", "المبيعات",
                           "مردودات المبيعات", "المشتريات", "مردودات المشتريات", "سندات القبض", "سندات الدفع",
                           "تسوية المخزون", "قيود اليومية"})
    sheets.emplace_back(name, "");
  auto text = [](const std::string& ref, const std::string& t) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  sheets[0].second = "<row r=\"4\">" + text("B4", "co") + "</row><row r=\"6\"><c r=\"B6\"><v>0.14</v></c></row>"
                     "<row r=\"7\"><c r=\"B7\"><v>45292</v></c></row>";
  sheets[1].second = "<row r=\"6\"><c r=\"A6\"><v>1101</v></c>" + text("B6", "cash") + text("C6", "أصول") +
                     text("D6", "نقدية وبنوك") + "</row>";
  const std::string note(50, 'n');
  for (int sheet : {9, 10}) {
    std::string& rows = sheets[sheet].second;
    for (std::uint64_t i = 0; i < (sheet == 9 ? 100000u : 99999u); ++i) {
      const std::string r = std::to_string(6 + i);
      rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>45300</v></c>" + text("B" + r, "R-" + r) + "<c r=\"C" + r +
              "\" t=\"s\"><v>1</v></c>" + text("K" + r, note) + "</row>";
    }
  }
  std::string& journals = sheets[12].second;
  journals.reserve(64u << 20);
  char buf[64];
  for (int r = 1; r <= 2000000; ++r) {
    std::snprintf(buf, sizeof buf, "<row r=\"%d\"><c r=\"A%d\"><v>1</v></c></row>", r, r);
    journals += buf;
  }
  return xlsx_package(sheets, {"الاسم", "قبض من عميل"});
}

// A CSV of 2,000,000 cells near the upload limit: a name and a field of
// blanks on each of a million rows.
std::string csv_at_the_limits() {
  std::string text = "الاسم," + std::string(75, ' ') + "\n";
  const std::string row = "xxxxxxxxxxxx," + std::string(75, ' ') + "\n";
  for (int r = 1; r < 1000000; ++r) text += row;
  return text;
}

// The same rows in UTF-16 with its mark, as many as fit the upload limit.
std::string csv_utf16() {
  std::u16string units = u"الاسم," + std::u16string(75, u' ') + u"\n";
  const std::u16string row = u"xxxxxxxxxxxx," + std::u16string(75, u' ') + u"\n";
  for (int r = 1; r < 550000; ++r) units += row;
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 * units.size() + 2);
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// Control characters weigh six bytes each in the answer: a million phone
// numbers of four of them.
std::string csv_control_characters() {
  std::string text = "الاسم,التليفون\n";
  for (int r = 1; r < 999000; ++r) text += "x,\x01\x02\x03\x04\n";
  return text;
}

// A version 4 compound file of 454 KiB whose one directory sector names
// itself as the next, under a table of 111,616 entries.
std::string xls_looping_directory() {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD, kTable = 109;
  std::string out("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out += std::string(16, '\0');
  for (std::uint16_t v : {0x3E, 4, 0xFFFE, 12, 6}) fixture::put16(out, v);
  out += std::string(6, '\0');
  for (std::uint32_t v : {0u, kTable, kTable, 0u, 4096u, kEnd, 0u, kEnd, 0u}) fixture::put32(out, v);
  for (std::uint32_t i = 0; i < kTable; ++i) fixture::put32(out, i);
  out.resize(4096, '\0');
  for (std::uint32_t i = 0; i < kTable * 1024; ++i)
    fixture::put32(out, i < kTable ? kFatSect : i == kTable ? kTable : kFree);
  return out + std::string(4096, '\0');
}

struct Case {
  const char* name;
  std::string file_name;
  std::string (*make)();
  std::string opened;   // the upload's answer
  std::string preview;  // how the preview's answer ends; none after a refused upload
  std::string applied;  // the apply's answer
  bool erp = false;     // a whole-business preview and apply instead of a list's
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string book_opened() { return R"({"ok":{"kind":"book","sheets":["S"]}})"; }
std::string csv_opened() { return R"({"ok":{"kind":"csv","sheets":[]}})"; }

class MemoryCeiling : public ::testing::TestWithParam<Case> {};

TEST_P(MemoryCeiling, AFileIsPreviewedAndAppliedWithin512MiB) {
  const Case& c = GetParam();
  Sandbox s;
  const std::string db = s.tmp.file("books.db");
  const std::string path = s.tmp.file(c.file_name);
  {
    std::ofstream(path, std::ios::binary) << c.make();
  }
  LiveIpc::Options opts;
  opts.address_space_limit = kCeiling;
  LiveIpc p(s.tmp.path, s.env_db(db), opts);
  ASSERT_TRUE(p.started());

  ASSERT_TRUE(p.send(Json{{"cmd", "import_open"}, {"file", path}, {"name", c.file_name}}.dump()));
  auto opened = p.read_line();
  ASSERT_TRUE(opened) << p.err();
  if (c.erp) {
    EXPECT_TRUE(opened->starts_with(R"({"ok":{"kind":"erp",)")) << opened->substr(0, 300);
  } else {
    EXPECT_EQ(*opened, c.opened);
  }
  if (c.preview.empty()) {
    EXPECT_EQ(p.finish(), 0) << p.err();
    return;
  }
  const bool csv = c.file_name.ends_with(".csv");
  const Json args = {{"kind", "customers"}, {"sheet", csv ? Json(nullptr) : Json("S")}};
  ASSERT_TRUE(p.send(c.erp ? req("import_erp_preview") : req("import_list_preview", args)));
  auto preview = p.read_line();
  ASSERT_TRUE(preview) << p.err();
  const std::string tail = preview->substr(preview->size() - std::min<std::size_t>(300, preview->size()));
  EXPECT_TRUE(preview->ends_with(c.preview)) << tail;
  if (c.erp) {
    // Each refused receipt has its line.
    const Json report = Json::parse(*preview)["ok"];
    EXPECT_EQ(report["posted"], 0);
    EXPECT_EQ(report["failed"].size(), 199999u);
  } else {
    EXPECT_TRUE(preview->starts_with(R"({"ok":{"columns":["الاسم")")) << preview->substr(0, 300);
  }
  ASSERT_TRUE(p.send(c.erp ? req("import_erp_apply") : req("import_list_apply", args)));
  auto applied = p.read_line();
  ASSERT_TRUE(applied) << p.err();
  EXPECT_EQ(*applied, c.applied);
  EXPECT_EQ(p.finish(), 0) << p.err();

  // What was stored is what the limits allow.
  auto conn = db_init(db);
  ASSERT_TRUE(conn);
  auto longest = sql_i64(*conn, "SELECT coalesce(max(length(name)), 0) FROM parties");
  ASSERT_TRUE(longest);
  EXPECT_LE(*longest, 32767);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MemoryCeiling,
    ::testing::Values(
        Case{"SpacesInAName", "spaces.ods", ods_spaces, book_opened(), R"("ok":1,"bad":0}})", R"({"ok":1})"},
        Case{"ARowRepeated1999990Times", "rows.ods", ods_repeated_row, book_opened(), R"("ok":1,"bad":1999989}})",
             R"({"ok":1})"},
        Case{"AnXlsxAtEveryLimit", "limits.xlsx", xlsx_at_the_limits, book_opened(), R"("ok":2,"bad":1999997}})",
             R"({"ok":2})"},
        Case{"ACsvAtEveryLimit", "limits.csv", csv_at_the_limits, csv_opened(), R"("ok":1,"bad":999998}})",
             R"({"ok":1})"},
        Case{"AUtf16CsvNearTheUploadLimit", "utf16.csv", csv_utf16, csv_opened(), R"("ok":1,"bad":549998}})",
             R"({"ok":1})"},
        Case{"ControlCharacters", "controls.csv", csv_control_characters, csv_opened(), R"("ok":1,"bad":998998}})",
             R"({"ok":1})"},
        Case{"AnErpWorkbookAtEveryLimit", "erp.xlsx", erp_at_the_limits, "", R"("skipped":[]}})", R"({"ok":null})",
             true},
        Case{"ACompoundFileWhoseDirectoryLoops", "loop.xls", xls_looping_directory,
             R"({"err":"الملف ده مش Excel أو تالف"})", "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
