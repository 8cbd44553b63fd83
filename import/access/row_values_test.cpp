/*
 * Checks the cell readers with tables of texts and the values they must give. The integer and date
 * cases go through a one-cell table, so column lookup and trimming run as well, while the amounts
 * call parse_money directly. The last test covers the lookup itself on a table with a row shorter
 * than its columns.
 */
#include "import/access/row_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of one column named "V".
struct Cell {
  OdbcTable t;
  explicit Cell(std::optional<std::string> v) {
    t.columns = {"V"};
    t.rows = {{std::move(v)}};
  }
  const OdbcRow& row() const { return t.rows[0]; }
};

TEST(AccessRowValues, ParseMoneyFollowsTheDigitsAndRoundsOnTheNext) {
  struct Case {
    const char* text;
    int places;
    std::int64_t want;
  };
  // Some results follow from the digit path: "(12.5)" gives 50 because "(12" is no integer and
  // counts as 0 while the fraction still gives its 5, and "289.7449" stays at 28974 because only
  // the third decimal, 4, decides the rounding.
  const Case cases[] = {
      {"1,234.5", 2, 123450}, {"-0.005", 2, -1},     {"12.344", 2, 1234},  {"12.345", 2, 1235},
      {"(12.5)", 2, 50},      {"abc", 2, 0},         {"", 2, 0},           {"  7 ", 2, 700},
      {"+5.1", 2, 510},       {"++5", 2, 500},       {"306.5800", 2, 30658}, {"289.7449", 2, 28974},
      {"11.5", 3, 11500},     {"-2", 3, -2000},      {"1e3", 2, 100000},   {"2.5E-1", 2, 25},
      {"1.005e0", 2, 100},    {"xe", 2, 0},          {".5", 2, 50},        {"-.015", 2, -2},
      {"99999999999999999999", 2, 0},  // the whole part does not read
      {"1e300", 2, std::numeric_limits<std::int64_t>::max()},
      {"-1e300", 2, std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_money(c.text, c.places), c.want) << c.text;
}

TEST(AccessRowValues, IntegersReadAsDecimalsOrTruncatedFloats) {
  struct Case {
    std::optional<std::string> text;
    std::optional<std::int64_t> want;
  };
  // "nan" gives 0 and "word" none: the float reader accepts the first as a number, and the
  // saturation then makes it 0.
  const Case cases[] = {
      {"7", 7},          {"7.0", 7},        {" +12 ", 12},   {"-3", -3},        {"12.9", 12},
      {"-12.9", -12},    {"1e3", 1000},     {"word", {}},    {"", {}},          {std::nullopt, {}},
      {"nan", 0},        {"1e40", std::numeric_limits<std::int64_t>::max()},   {"+-1", {}},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) {
    Cell cell(c.text);
    EXPECT_EQ(row_int(cell.t, cell.row(), "V"), c.want) << c.text.value_or("NULL");
  }
}

TEST(AccessRowValues, DatesInTheThreeFormsTheDriversWrite) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  // "2024-3-5" is too short for the dashed form and has no slash, so it ends as a single piece and
  // gives none. "31/12/2024" fails because 31 is taken as the month.
  const Case cases[] = {
      {"2024-03-05 00:00:00", "2024-03-05"}, {"2024-03-05T10:00:00", "2024-03-05"}, {"3/5/2024 0:00", "2024-03-05"},
      {"2024-03-05", "2024-03-05"},          {"12/31/2024", "2024-12-31"},           {"+3/5/2024", "2024-03-05"},
      {"2024-02-30", std::nullopt},          {"31/12/2024", std::nullopt},          {"3/5", std::nullopt},
      {"3/5/2024/1", std::nullopt},          {"a/5/2024", std::nullopt},            {"-3/5/2024", std::nullopt},
      {"2024-3-5", std::nullopt},            {"", std::nullopt},
  };
  for (const Case& c : cases) {
    Cell cell(std::string(c.text));
    EXPECT_EQ(row_date(cell.t, cell.row(), "V"), c.want) << c.text;
  }
}

TEST(AccessRowValues, ColumnsMatchWithoutCaseAndMissingValuesAreNone) {
  OdbcTable t;
  t.columns = {"CustomerID", "customername", "Phone"};
  t.rows = {{"  5 ", "  سارة  ", std::nullopt}, {"6"}};
  EXPECT_EQ(row_value(t, t.rows[0], "CUSTOMERID"), "5");
  EXPECT_EQ(row_text(t, t.rows[0], "CustomerName"), "سارة");
  EXPECT_EQ(row_value(t, t.rows[0], "Phone"), std::nullopt);    // NULL
  EXPECT_EQ(row_value(t, t.rows[1], "Phone"), std::nullopt);    // the row is shorter
  EXPECT_EQ(row_value(t, t.rows[0], "Address"), std::nullopt);  // no such column
  // Where row_value has none, the amount reader gives 0 and the text reader an empty string, so
  // neither tells a missing value from a real zero or blank.
  EXPECT_EQ(row_money(t, t.rows[0], "Address"), 0);
  EXPECT_EQ(row_text(t, t.rows[1], "CustomerName"), "");
}

}  // namespace
