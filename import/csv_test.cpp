#include "import/csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "import/cell_printer.h"

namespace {

Cell T(std::string s) { return text_cell(std::move(s)); }
const Cell E{};

std::string utf16le(std::u16string_view s, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char16_t u : s) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

std::string utf16be(std::u16string_view s) {
  std::string out = "\xFE\xFF";
  for (char16_t u : s) {
    out += static_cast<char>(u >> 8);
    out += static_cast<char>(u & 0xFF);
  }
  return out;
}

TEST(ReadCsv, RowsFieldsAndQuotes) {
  struct Case { std::string name; std::string bytes; Grid grid; };
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", {}},
      {"only a UTF-16 mark", "\xFF\xFE", {}},
      {"only a big-endian mark", "\xFE\xFF", {}},
      {"one line feed", "\n", {{E}}},
      {"final line feed adds no row", "a,b\n", {{T("a"), T("b")}}},
      {"rows keep their lengths", "a,b,c\nd\n\ne,f", {{T("a"), T("b"), T("c")}, {T("d")}, {E}, {T("e"), T("f")}}},
      {"quoted separator stays", "\"x;y\",1", {{T("x;y"), T("1")}}},
      {"doubled quote inside quotes", "\"a\"\"b\"", {{T("a\"b")}}},
      {"quote in the middle of a field", "a\"bc,d\"e", {{T("abc,de")}}},
      {"two quotes alone are empty", "x,\"\"\n", {{T("x"), E}}},
      {"quoted line feed and carriage return", "\"a\r\nb\",c\n", {{T("a\r\nb"), T("c")}}},
      {"carriage return outside quotes dropped", "a\rb", {{T("ab")}}},
      {"CRLF lines", "a,b\r\nc,d\r\n", {{T("a"), T("b")}, {T("c"), T("d")}}},
      {"white space only is empty", "   ,\u00A0, x ", {{E, E, T(" x ")}}},
      {"unclosed quote keeps the rest", "a,\"b\nc,d", {{T("a"), T("b\nc,d")}}},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF" "الاسم,التليفون\nأحمد,0100", {{T("الاسم"), T("التليفون")}, {T("أحمد"), T("0100")}}},
  };
  for (const Case& c : cases) {
    auto g = read_csv(c.bytes);
    ASSERT_TRUE(g.has_value()) << c.name;
    EXPECT_EQ(*g, c.grid) << c.name;
  }
}

TEST(ReadCsv, SeparatorGuessAndItsTies) {
  struct Case { std::string bytes; std::size_t fields; };
  for (const Case& c : {
           Case{"a;b,c", 2},      // one each: the comma wins the tie
           Case{"a;b;c,d", 3},    // two semicolons against one comma
           Case{"a\tb;c", 2},     // one tab, one semicolon: the tab
           Case{"a\tb,c", 2},     // tab and comma tie: the comma
           Case{"abc", 1},        // none: the comma
           Case{"a;b\n1;2\n3;4\n5;6\n7;8\n9,0,1,2,3,4,5,6,7", 2},  // only five lines count
           Case{"\"x;y;z\",1", 1},  // quoted ones count in the guess
       }) {
    auto g = read_csv(c.bytes);
    ASSERT_TRUE(g.has_value()) << c.bytes;
    ASSERT_FALSE(g->empty()) << c.bytes;
    EXPECT_EQ((*g)[0].size(), c.fields) << c.bytes;
  }
}

TEST(ReadCsv, Utf16ReadsLikeUtf8) {
  const std::u16string text = u"الاسم;التليفون\r\nأحمد;٠١٠٠\n";
  const Grid expected = {{T("الاسم"), T("التليفون")}, {T("أحمد"), T("٠١٠٠")}};
  EXPECT_EQ(*read_csv("الاسم;التليفون\r\nأحمد;٠١٠٠\n"), expected);
  EXPECT_EQ(*read_csv(utf16le(text, true)), expected);
  EXPECT_EQ(*read_csv(utf16le(text, true) + "X"), expected);  // an odd last byte is ignored
  EXPECT_EQ(*read_csv(utf16be(text)), expected);
  EXPECT_EQ(*read_csv(utf16le(u"\U0001F600", true)), (Grid{{T("\U0001F600")}}));
}

TEST(ReadCsv, EncodingErrorsHaveTheirTexts) {
  struct Case { std::string bytes; std::string text; };
  const std::string long_text = "الملف مش UTF-8. احفظه من Excel كـ \"CSV UTF-8\".";
  for (const Case& c : {
           Case{"caf\xE9", long_text},
           Case{"\xE9", long_text},
           Case{"\xEF\xBB", long_text},  // EF not followed by BB BF
           Case{"a\xED\xA0\x80", long_text},  // an encoded surrogate
           Case{"\xC0\xAF", long_text},  // overlong
           Case{"\xEF\xBB\xBF" "caf\xE9", "الملف مش UTF-8"},
           Case{utf16le(u"a", true) + std::string("\x00\xD8", 2), "الملف مش مفهوم"},  // lone high surrogate
           Case{utf16le(u"a", true) + std::string("\x00\xDC", 2), "الملف مش مفهوم"},  // lone low surrogate
       }) {
    auto g = read_csv(c.bytes);
    ASSERT_FALSE(g.has_value());
    EXPECT_EQ(error_text(g.error()), c.text);
  }
}

TEST(ReadCsv, RefusesMoreCellsThanASheetMayHold) {
  // n commas make n + 1 fields; each line feed ends a row of at least one.
  for (const std::string& over : {std::string(kMaxCsvCells, ','), std::string(kMaxCsvCells + 1, '\n')}) {
    auto g = read_csv(over);
    ASSERT_FALSE(g.has_value());
    EXPECT_EQ(error_text(g.error()), "الملف كبير أوي: فيه أكتر من 2000000 خانة");
  }
  auto at_limit = read_csv(std::string(kMaxCsvCells - 1, ','));
  ASSERT_TRUE(at_limit.has_value());
  EXPECT_EQ((*at_limit)[0].size(), kMaxCsvCells);
}

TEST(ReadCsv, AFieldIsCutAsASheetsCellAndTheTextsAreBoundedAsASheetsAre) {
  // 40,000 two-byte characters, quoted and not: cut after 32,767.
  std::string arabic;
  for (int i = 0; i < 40000; ++i) arabic += "ب";
  const std::string cut = arabic.substr(0, 2 * 32767);
  auto g = read_csv("الاسم\n" + arabic + "\n\"" + arabic + "\"\n");
  ASSERT_TRUE(g.has_value());
  ASSERT_EQ(g->size(), 3u);
  EXPECT_EQ((*g)[1][0], T(cut));
  EXPECT_EQ((*g)[2][0], T(cut));

  // The texts of the fields together as a sheet's: 25 MiB refused, 23 MiB
  // read; a control character weighs six bytes there.
  const std::string line = std::string(1023, 'x') + "\n";
  std::string controls;
  for (int i = 0; i < 1000; ++i) controls += std::string(1023, '\x01') + "\n";
  std::string big, fits;
  for (int i = 0; i < 25 * 1024; ++i) big += line;
  for (int i = 0; i < 23 * 1024; ++i) fits += line;
  for (const std::string& over : {big, controls + controls + controls + controls + controls}) {
    auto refused = read_csv(over);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(error_text(refused.error()), "الملف كبير أوي على البرنامج");
  }
  EXPECT_TRUE(read_csv(fits).has_value());
}

TEST(ReadCsv, SevenHundredFiftyRowsAllRead) {
  std::string text = "الاسم,الحد الائتماني\n";
  for (int i = 1; i <= 750; ++i) text += "عميل " + std::to_string(i) + "," + std::to_string(i * 10) + "\n";
  auto g = read_csv(text);
  ASSERT_TRUE(g.has_value());
  ASSERT_EQ(g->size(), 751u);
  EXPECT_EQ((*g)[750][0], T("عميل 750"));
  EXPECT_EQ((*g)[750][1], T("7500"));
}

// The inputs committed for the fuzz target (its seeds, and each input it
// ever crashed on) read without fault in these builds too.
TEST(ReadCsv, CommittedFuzzInputsReadWithoutFault) {
  std::size_t count = 0;
  for (const auto& f : std::filesystem::directory_iterator(std::string(VARLO_SOURCE_DIR) + "/import/fuzz_seeds/csv")) {
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    (void)read_csv(ss.str());
    ++count;
  }
  EXPECT_GT(count, 0u);
}

}  // namespace
