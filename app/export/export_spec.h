#pragma once
// The export request that a report screen sends with export_xlsx: the title,
// the columns with their kinds and widths, and the rows as the screen shows
// them (money in hundredths, quantities in thousandths, dates as texts).
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ledger/core/json.h"

enum class ColumnKind { Text, Money, Qty, Date };
enum class RowStyle { Line, Head, Sub, Total };

struct Column {
  std::string title;
  ColumnKind kind = ColumnKind::Text;
  std::optional<double> width;
};

// A cell: null, a number or a text.
using Value = std::variant<std::monostate, double, std::string>;

struct Row {
  RowStyle style = RowStyle::Line;
  std::vector<Value> cells;
};

struct Spec {
  std::string title;
  std::string subtitle;
  std::vector<Column> columns;
  std::vector<Row> rows;
};

// Reads the request; a record may also be an array of its fields in order.
// The error is the reader's detail, such as "missing field `title`".
std::expected<Spec, std::string> export_spec_read(const Json& j);
