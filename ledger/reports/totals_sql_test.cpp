#include "ledger/reports/totals_sql.h"

#include <gtest/gtest.h>

#include "ledger/core/sqlite.h"
#include "ledger/core/testing.h"

namespace {

// Rows over three years for two keys, kept as a family's three levels and
// as the rows themselves, so that every sum read through the levels can be
// held against the same sum read row by row.
Conn family_book(const std::string& path) {
  auto c = Conn::open(path);
  EXPECT_TRUE(c);
  EXPECT_TRUE(c->exec(
      "CREATE TABLE rows (k INTEGER, date TEXT, v INTEGER);"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
      "INSERT INTO rows SELECT 1 + i % 2, date('2022-12-01', '+' || i || ' days'), i * i % 97 + 1 FROM n;"
      "CREATE TABLE x_day_totals (k INTEGER, date TEXT, v INTEGER, PRIMARY KEY (k, date));"
      "CREATE TABLE x_month_totals (k INTEGER, month TEXT, v INTEGER, PRIMARY KEY (k, month));"
      "CREATE TABLE x_year_totals (k INTEGER, year TEXT, v INTEGER, PRIMARY KEY (k, year));"
      "CREATE TABLE keys (id INTEGER PRIMARY KEY);"
      "INSERT INTO keys VALUES (1), (2), (3);"
      "INSERT INTO x_day_totals SELECT k, date, sum(v) FROM rows GROUP BY k, date;"
      "INSERT INTO x_month_totals SELECT k, substr(date, 1, 7), sum(v) FROM rows GROUP BY 1, 2;"
      "INSERT INTO x_year_totals SELECT k, substr(date, 1, 4), sum(v) FROM rows GROUP BY 1, 2;"));
  return std::move(*c);
}

std::int64_t by_rows(Conn& c, int key, std::string_view from, std::string_view to) {
  return *sql_i64(c, "SELECT coalesce(sum(v), 0) FROM rows WHERE k = ?1 AND date >= ?2 AND date <= ?3", key, from,
                  to);
}

}  // namespace

TEST(TotalsSql, PeriodsReadThroughTheLevelsMatchTheRows) {
  TempDir dir;
  Conn c = family_book(dir.file("t.db"));
  struct Case {
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"0000-00-00", "9999-99-99"},  // everything
      {"0000-00-00", "2024-06-15"},  // open start, mid-month
      {"2024-06-15", "9999-99-99"},  // open end
      {"2023-01-01", "2023-12-31"},  // a whole year
      {"2023-03-01", "2023-03-31"},  // a whole month
      {"2023-02-28", "2023-03-01"},  // across a month's end
      {"2023-12-31", "2024-01-01"},  // across a year's end
      {"2024-02-10", "2024-02-10"},  // one day
      {"2022-12-01", "2022-12-01"},  // the first day
      {"2026-03-16", "2026-03-16"},  // the last day
      {"2021-01-01", "2022-11-30"},  // before any row
      {"2030-01-01", "2031-01-01"},  // after every row
      {"2024-05-10", "2024-05-09"},  // empty: the start after the end
  };
  const std::string plus = "SELECT t.v AS v FROM keys a CROSS JOIN {} t ON t.k = a.id AND a.id = ?3 AND";
  const std::string minus = "SELECT -t.v FROM keys a CROSS JOIN {} t ON t.k = a.id AND a.id = ?3 AND";
  for (const Case& p : cases)
    for (int key : {1, 2, 3}) {
      SCOPED_TRACE(std::string(p.from) + " .. " + p.to + " key " + std::to_string(key));
      const std::string period =
          "SELECT coalesce(sum(v), 0) FROM (" + totals_in_period(plus, minus, "x", 1, 2, p.from, p.to) + ")";
      const std::int64_t want = std::string_view(p.from) <= p.to ? by_rows(c, key, p.from, p.to) : 0;
      EXPECT_EQ(*sql_i64(c, period, p.from, p.to, key), want);
      const std::string split =
          "SELECT coalesce(sum(v), 0) FROM (" + totals_to_and_before(plus, minus, "x", 1, 2, p.from, p.to) + ")";
      EXPECT_EQ(*sql_i64(c, split, p.from, p.to, key), want);
      const std::string up_to =
          "SELECT coalesce(sum(v), 0) FROM (" + totals_through(plus, "x", 2, Through::UpTo) + ")";
      EXPECT_EQ(*sql_i64(c, up_to, p.from, p.to, key), by_rows(c, key, "0000-00-00", p.to));
      const std::string before =
          "SELECT coalesce(sum(v), 0) FROM (" + totals_through(plus, "x", 1, Through::Before) + ")";
      EXPECT_EQ(*sql_i64(c, before, p.from, p.to, key), by_rows(c, key, "0000-00-00", p.from) -
                                                            by_rows(c, key, p.from, p.from));
    }
}
