#include "ledger/reports/totals_sql.h"

namespace {

std::string level(std::string_view select, std::string_view family, std::string_view name,
                  const std::string& condition) {
  std::string sql(select);
  const std::string table = std::string(family) + "_" + std::string(name) + "_totals";
  for (auto at = sql.find("{}"); at != std::string::npos; at = sql.find("{}", at + table.size()))
    sql.replace(at, 2, table);
  return sql + " " + condition;
}

}  // namespace

std::string totals_through(std::string_view select, std::string_view family, int n, Through through) {
  const std::string d = "?" + std::to_string(n);
  const std::string year = "substr(" + d + ", 1, 4)", month = "substr(" + d + ", 1, 7)";
  return level(select, family, "year", "t.year < " + year) + " UNION ALL " +
         level(select, family, "month", "t.month >= " + year + " AND t.month < " + month) + " UNION ALL " +
         level(select, family, "day",
               "t.date >= " + month + " AND t.date " + (through == Through::UpTo ? "<= " : "< ") + d);
}

std::string totals_before_period(std::string_view select, std::string_view family, int f, int t,
                                 std::string_view from, std::string_view to) {
  return from <= to ? totals_through(select, family, f, Through::Before) : totals_through(select, family, t, Through::UpTo);
}

std::string totals_in_period(std::string_view plus, std::string_view minus, std::string_view family, int f, int t,
                             std::string_view from, std::string_view to) {
  return totals_through(plus, family, t, Through::UpTo) + " UNION ALL " +
         totals_before_period(minus, family, f, t, from, to);
}
