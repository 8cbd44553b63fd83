/*
 * Checks cell lookup, the conversions, name keys and saturating arithmetic, mostly through tables
 * that pair an input with its exact answer. A loop runs each table and streams the input or the
 * expected text into the message, so a failing case can be found. Where an answer is optional, an
 * ASSERT on has_value comes before it is dereferenced, since reading an absent one would be
 * undefined.
 */
#include "import/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "import/saturating.h"
#include "ledger/core/name_key.h"

namespace {

TEST(ColIndex, LettersCountFromAAsZero) {
  struct Case { std::string_view letters; std::uint32_t index; };
  for (const Case& c : {Case{"A", 0}, Case{"Z", 25}, Case{"AA", 26}, Case{"AB", 27}, Case{"BA", 52},
                        Case{"XFD", 16383}}) {
    // Starts at a value no case expects, so a call that returned true without writing the index
    // would fail.
    std::uint32_t i = 99;
    ASSERT_TRUE(column_number(c.letters, i)) << c.letters;
    EXPECT_EQ(i, c.index) << c.letters;
  }
  std::uint32_t i = 0;
  // The eight Z's test the range: six give 321272405, and the seventh letter already takes the
  // index to 8353082581, past 32 bits.
  for (std::string_view bad : {"", "a", "A1", "ZZZZZZZZ"}) EXPECT_FALSE(column_number(bad, i)) << bad;
}

// Addresses are compared, not just values, because every miss must return the same static cell
// rather than a reference to a temporary.
TEST(ColIndex, MissingPlacesGiveTheOneSharedEmptyCell) {
  const Grid grid = {{text_cell("a"), number_cell(2), text_cell("c")}, {}};
  const Cell& empty = col_index(grid, 0, "A");
  EXPECT_EQ(empty.kind, Cell::Kind::Empty);
  EXPECT_EQ(&col_index(grid, 3, "A"), &empty);   // past the grid
  EXPECT_EQ(&col_index(grid, 1, "Z"), &empty);   // past a row of three
  EXPECT_EQ(&col_index(grid, 2, "A"), &empty);   // a row without cells
  EXPECT_EQ(&col_index(grid, 1, "a"), &empty);   // not upper-case letters
  EXPECT_EQ(col_index(grid, 1, "C"), text_cell("c"));
  EXPECT_EQ(col_index(grid, 1, "B"), number_cell(2));
}

TEST(CellText, NumbersTextsAndEmpty) {
  struct Case { Cell cell; std::string text; };
  const double inf = std::numeric_limits<double>::infinity();
  // 999999999999999 takes the integer path and 1e15 is the first value to leave it, yet both must
  // print plain digits. Negative zero loses its sign in the cast to an integer.
  for (const Case& c : {
           Case{Cell{}, ""},
           Case{number_cell(1101.0), "1101"},
           Case{number_cell(-3), "-3"},
           Case{number_cell(12.5), "12.5"},
           Case{number_cell(0.1), "0.1"},
           Case{number_cell(-0.0), "0"},
           Case{number_cell(1e15), "1000000000000000"},
           Case{number_cell(999999999999999.0), "999999999999999"},
           Case{number_cell(2.5e-7), "0.00000025"},
           Case{number_cell(std::nan("")), "NaN"},
           Case{number_cell(inf), "inf"},
           Case{number_cell(-inf), "-inf"},
           Case{text_cell("  ABC\u00A0"), "ABC"},
           Case{text_cell("\u3000 أحمد \t\n"), "أحمد"},
           Case{text_cell("a  b"), "a  b"},
       })
    EXPECT_EQ(cell_text(c.cell), c.text) << c.text;
}

// A numeric prefix is not enough: "12abc" fails the grammar as a whole, and value_or turns that
// into 0 instead of 12.
TEST(CellNumber, TextThatIsNoNumberReadsAsZero) {
  EXPECT_EQ(cell_number(Cell{}), 0);
  EXPECT_EQ(cell_number(number_cell(-7.25)), -7.25);
  EXPECT_EQ(cell_number(text_cell(" 12.5 ")), 12.5);
  EXPECT_EQ(cell_number(text_cell("12abc")), 0);
  EXPECT_EQ(cell_number(text_cell("2024-01-01")), 0);
}

TEST(ParseNumber, DigitsSeparatorsAndSigns) {
  struct Case { std::string_view text; double value; };
  // Out-of-range texts are settled by decimal magnitude: 1e400 has 1 + 400 = 401, above zero, so
  // it becomes infinity, while 1e-400 has 1 - 400 = -399 and becomes 0. The long fraction shows
  // that leading zeros after the point count towards the magnitude too.
  for (const Case& c : {
           Case{"١٬٢٣٤٫٥", 1234.5},
           Case{"−٥", -5},
           Case{"−5", -5},
           Case{"1 234", 1234},
           Case{"1,5", 15},
           Case{"1,234,567.25", 1234567.25},
           Case{"  +12.", 12},
           Case{".5", 0.5},
           Case{"-1e3", -1000},
           Case{"2.5E-2", 0.025},
           Case{"٠٫١", 0.1},
           Case{"0.1", 0.1},
           Case{"1e400", std::numeric_limits<double>::infinity()},
           Case{"-1e400", -std::numeric_limits<double>::infinity()},
           Case{"1e-400", 0},
           Case{"0.000000000000000000000000000000000000000000000000000000001e-300", 0},
           Case{"INF", std::numeric_limits<double>::infinity()},
           Case{"-Infinity", -std::numeric_limits<double>::infinity()},
       }) {
    auto v = parse_number(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
  // NaN stands apart from the table because it never equals itself, so EXPECT_EQ could not check
  // it.
  auto nan = parse_number("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

// Only one sign is taken off, so "+-5" leaves "-5", which the grammar refuses. A no-break space is
// trimmed at the ends but not dropped inside a number, and "١٢٫٣٫٤" becomes "12.3.4" with its
// second point left over.
TEST(ParseNumber, AnythingElseIsNoNumber) {
  // Persian digits (۱۲) are not among the digits a typed number may use here.
  for (std::string_view text : {"", "   ", "abc", "12abc", "2024-01-01", "۱۲", "1\u00A0234", "+-5",
                                "--5", ".", "1e", "1e+", "e5", "nan(1)", "0x10", "1.2.3", "١٢٫٣٫٤",
                                "5%", "infinit"})
    EXPECT_FALSE(parse_number(text).has_value()) << text;
}

TEST(ExcelDate, SerialsCountFrom1899December30) {
  struct Case { double serial; std::string_view date; };
  // Serials are floored, not truncated: -0.5 becomes -1 and falls on the day before the epoch,
  // while 2958465.99 stays on the last day allowed.
  for (const Case& c : {
           Case{45658.75, "2025-01-01"}, Case{0, "1899-12-30"}, Case{-1, "1899-12-29"},
           Case{1, "1899-12-31"}, Case{60, "1900-02-28"}, Case{61, "1900-03-01"},
           Case{25569, "1970-01-01"}, Case{45000, "2023-03-15"}, Case{-0.5, "1899-12-29"},
           Case{std::nan(""), "1899-12-30"},
           Case{-693593, "0001-01-01"}, Case{2958465.99, "9999-12-31"},
       }) {
    auto d = excel_date(c.serial);
    ASSERT_TRUE(d.has_value()) << c.serial;
    EXPECT_EQ(*d, c.date) << c.serial;
  }
}

TEST(ExcelDate, NoDateOutsideTheYearsOneTo9999) {
  // The first two serials lie one day beyond each bound. The huge and infinite ones must be
  // refused while still doubles, as converting them to a 64-bit integer would be undefined.
  for (double serial : {-693594.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(excel_date(serial).has_value()) << serial;
}

TEST(NormalizeName, TrimLowerAlefTaaAndSeparators) {
  struct Case { std::string_view name; std::string_view key; };
  // The expected keys fold alef with hamza or madda to bare alef and taa marbuta to haa, but leave
  // diacritics and inner double spaces alone.
  for (const Case& c : {
           Case{"  أحمد_علي-فاطمة  ", "احمد علي فاطمه"},
           Case{" Customer_Name ", "customer name"},
           Case{"إيمان", "ايمان"},
           Case{"آمال", "امال"},
           Case{"PHONE", "phone"},
           Case{"ΟΔΟΣ", "οδος"},                    // final sigma
           Case{"a  b", "a  b"},                     // inner runs stay
           Case{"مُحَمَّد", "مُحَمَّد"},              // diacritics stay
           Case{"\u00A0Name\u2003", "name"},
       })
    EXPECT_EQ(normalize_name(c.name), c.key) << c.name;
}

TEST(SaturatingScale, ExactDecimalRoundingHalfAwayFromZero) {
  struct Case { double value; std::int64_t factor; std::int64_t result; };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The double nearest 1.005 lies slightly below it, and a plain product with 100 would round to
  // 100; the expected 101 requires rounding the decimal as written. A factor of 12 shows that
  // scales need not be powers of ten, and NaN gives 0.
  for (const Case& c : {
           Case{12.5, 100, 1250}, Case{1.005, 100, 101}, Case{0.145, 100, 15}, Case{-0.145, 100, -15},
           Case{19.99, 100, 1999}, Case{78.459999999999994, 100, 7846}, Case{2.5, 1000, 2500},
           Case{0.0005, 1000, 1}, Case{-0.0005, 1000, -1}, Case{0.00049, 1000, 0}, Case{0.14, 10000, 1400},
           Case{2.5, 12, 30}, Case{1e-300, 100, 0}, Case{-0.0, 100, 0},
           Case{92233720368547758.07, 100, kMax}, Case{1e300, 100, kMax}, Case{-1e300, 1000, kMin},
           Case{std::numeric_limits<double>::infinity(), 100, kMax},
           Case{-std::numeric_limits<double>::infinity(), 100, kMin}, Case{std::nan(""), 100, 0},
       })
    EXPECT_EQ(saturating_scale(c.value, c.factor), c.result) << c.value << " x " << c.factor;
}

TEST(SaturatingMul, ProductsSaturateAtTheBounds) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(saturating_mul(250, 10), 2500);
  // Dividing by 5 keeps the argument in range while the product with 10 is about twice the bound.
  EXPECT_EQ(saturating_mul(kMax / 5, 10), kMax);
  EXPECT_EQ(saturating_mul(kMin / 5, 10), kMin);
  // Two negative factors make a positive product, so this one must stop at the upper bound.
  EXPECT_EQ(saturating_mul(-(kMax / 5), -10), kMax);
}

}  // namespace
