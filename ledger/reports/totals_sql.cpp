/*
 * Builds SQL text that sums a family of day, month and year totals by joining SELECTs with UNION
 * ALL. Every public function here comes down to calls of level, which fills in one table name and
 * one date condition. Dates enter the SQL only as parameters; from and to are compared here just
 * to choose the statement's shape, so they must equal the values bound at ?f and ?t.
 */
#include "ledger/reports/totals_sql.h"

namespace {

std::string level(std::string_view select, std::string_view family, std::string_view name,
                  const std::string& condition) {
  std::string sql(select);
  const std::string table = std::string(family) + "_" + std::string(name) + "_totals";
  // The search resumes after the inserted name, so replaced text is not scanned again.
  for (auto at = sql.find("{}"); at != std::string::npos; at = sql.find("{}", at + table.size()))
    sql.replace(at, 2, table);
  return sql + " " + condition;
}

}  // namespace

std::string totals_through(std::string_view select, std::string_view family, int n, Through through) {
  const std::string d = "?" + std::to_string(n);
  const std::string year = "substr(" + d + ", 1, 4)", month = "substr(" + d + ", 1, 7)";
  // For 2024-06-15 this reads the years before 2024, months 2024-01 to 2024-05, then days from
  // "2024-06". As text a bare month sorts before its own days, so >= takes in the 1st.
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
  // An empty period must not enter this branch: 2024-05-10 to 2024-05-09 goes to the general form,
  // where both halves read up to ?t and cancel.
  if (from <= to && from.substr(0, 4) == to.substr(0, 4)) {
    // Within one year the years before it would be read twice and cancel:
    // the whole months from the start's month to the end's, the end's month
    // up to the end, less the start's month before the start.
    const std::string fd = "?" + std::to_string(f), td = "?" + std::to_string(t);
    const std::string fm = "substr(" + fd + ", 1, 7)", tm = "substr(" + td + ", 1, 7)";
    // From 2024-02-10 to 2024-04-05: months 02 and 03, plus April 1 to 5, less February 1 to 9.
    return level(plus, family, "month", "t.month >= " + fm + " AND t.month < " + tm) + " UNION ALL " +
           level(plus, family, "day", "t.date >= " + tm + " AND t.date <= " + td) + " UNION ALL " +
           level(minus, family, "day", "t.date >= " + fm + " AND t.date < " + fd);
  }
  return totals_to_and_before(plus, minus, family, f, t, from, to);
}

std::string totals_to_and_before(std::string_view plus, std::string_view minus, std::string_view family, int f, int t,
                                 std::string_view from, std::string_view to) {
  return totals_through(plus, family, t, Through::UpTo) + " UNION ALL " +
         totals_before_period(minus, family, f, t, from, to);
}
