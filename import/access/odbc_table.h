#pragma once
// One table as the helper program read it through ODBC: the column names in
// result order and every row as texts, none for SQL NULL. Both sides of the
// helper's answer share it.
#include <optional>
#include <string>
#include <vector>

using OdbcRow = std::vector<std::optional<std::string>>;

struct OdbcTable {
  std::vector<std::string> columns;
  std::vector<OdbcRow> rows;
  bool operator==(const OdbcTable&) const = default;
};
