/*
 * Turns a JSON export spec into a Spec with its columns, rows and cells, or answers the first
 * error as text. export_spec_read hands each element to column_read or row_read, and row_read
 * hands each cell to value_read. The record readers wrap their node with record and fetch fields
 * through Fields::get, so one reader serves both the named and the positional form. An error from
 * below passes up unchanged, without the index of the column or row it came from. Unknown names
 * and surplus array elements are ignored.
 */
#include "app/export_spec.h"

#include <array>
#include <string_view>

namespace {

using Err = std::unexpected<std::string>;

// Scalars carry their value into the message and containers only their kind: 5 gives "integer
// `5`", while an array of any length gives "sequence".
std::string type_name(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + v.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + v.dump() + "`";
    case Json::value_t::string: return "string " + v.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

Err invalid_type(const Json& v, std::string_view expected) {
  return Err("invalid type: " + type_name(v) + ", expected " + std::string(expected));
}

// A record's fields, by name from an object or by position from an array.
// Null means the field is missing.
struct Fields {
  // A reference, not a copy: the JSON must outlive the Fields and every pointer that get returns.
  const Json& j;
  const Json* get(const char* name, size_t index) const {
    if (j.is_object()) {
      // A key present with a null value gives a pointer to that null, not nullptr, so callers can
      // tell a null field from a missing one.
      auto it = j.find(name);
      return it == j.end() ? nullptr : &*it;
    }
    return index < j.size() ? &j[index] : nullptr;
  }
};

// Checks only the shape. An empty object or array passes here and fails later, at its first
// required field.
std::expected<Fields, std::string> record(const Json& j, std::string_view what) {
  if (!j.is_object() && !j.is_array()) return invalid_type(j, what);
  return Fields{j};
}

std::expected<std::string, std::string> text(const Fields& f, const char* name, size_t index) {
  const Json* v = f.get(name, index);
  if (!v) return Err(std::string("missing field `") + name + "`");
  if (!v->is_string()) return invalid_type(*v, "a string");
  return v->get<std::string>();
}

// The index of the names is also their order in the error message, and the match is exact,
// including case.
template <typename E, size_t N>
std::expected<E, std::string> variant_of(const Json* v, const char* name,
                                          const std::array<std::pair<const char*, E>, N>& names) {
  if (!v) return Err(std::string("missing field `") + name + "`");
  if (!v->is_string()) return invalid_type(*v, "a string");
  std::string s = v->get<std::string>();
  std::string list;
  // The list grows while the search runs and is used only when nothing matches, by which time it
  // is complete: "`text`, `money`, `qty` or `date`".
  for (size_t i = 0; i < N; ++i) {
    if (s == names[i].first) return names[i].second;
    list += (i ? (i + 1 == N ? " or `" : ", `") : "`") + std::string(names[i].first) + "`";
  }
  return Err("unknown variant `" + s + "`, expected one of " + list);
}

std::expected<Column, std::string> column_read(const Json& j) {
  auto f = record(j, "struct Column");
  if (!f) return Err(f.error());
  Column c;
  auto title = text(*f, "title", 0);
  if (!title) return Err(title.error());
  c.title = *title;
  static constexpr std::array<std::pair<const char*, ColumnKind>, 4> kinds{
      {{"text", ColumnKind::Text}, {"money", ColumnKind::Money}, {"qty", ColumnKind::Qty}, {"date", ColumnKind::Date}}};
  auto kind = variant_of(f->get("kind", 1), "kind", kinds);
  if (!kind) return Err(kind.error());
  c.kind = *kind;
  // Missing and null both leave the width Column starts with; any JSON number, integer or float,
  // is taken as a double.
  if (const Json* w = f->get("width", 2); w && !w->is_null()) {
    if (!w->is_number()) return invalid_type(*w, "f64");
    c.width = w->get<double>();
  }
  return c;
}

// Booleans, arrays and objects are refused. Integers become doubles, so one beyond 2^53 may lose
// its last digits.
std::expected<Value, std::string> value_read(const Json& v) {
  if (v.is_null()) return Value{};
  if (v.is_number()) return Value{v.get<double>()};
  if (v.is_string()) return Value{v.get<std::string>()};
  return Err("data did not match any variant of untagged enum Value");
}

std::expected<Row, std::string> row_read(const Json& j) {
  auto f = record(j, "struct Row");
  if (!f) return Err(f.error());
  Row r;
  static constexpr std::array<std::pair<const char*, RowStyle>, 4> styles{
      {{"line", RowStyle::Line}, {"head", RowStyle::Head}, {"sub", RowStyle::Sub}, {"total", RowStyle::Total}}};
  auto style = variant_of(f->get("style", 0), "style", styles);
  if (!style) return Err(style.error());
  r.style = *style;
  const Json* cells = f->get("cells", 1);
  if (!cells) return Err("missing field `cells`");
  if (!cells->is_array()) return invalid_type(*cells, "a sequence");
  // The number of cells is not compared with the number of columns; a row may be shorter, longer
  // or empty.
  for (const auto& c : *cells) {
    auto v = value_read(c);
    if (!v) return Err(v.error());
    r.cells.push_back(std::move(*v));
  }
  return r;
}

}  // namespace

std::expected<Spec, std::string> export_spec_read(const Json& j) {
  auto f = record(j, "struct Spec");
  if (!f) return Err(f.error());
  Spec s;
  auto title = text(*f, "title", 0);
  if (!title) return Err(title.error());
  // A NUL cannot stand in a file name or a sheet name; refuse it here rather
  // than let it cut the name short.
  if (title->find('\0') != std::string::npos) return Err("invalid value: the title holds a NUL character");
  s.title = *title;
  // Optional only by absence: unlike a column's width, a null here is refused. In the positional
  // form a string must therefore hold this place for the columns to follow it.
  if (const Json* sub = f->get("subtitle", 1)) {
    if (!sub->is_string()) return invalid_type(*sub, "a string");
    s.subtitle = sub->get<std::string>();
  }
  const Json* cols = f->get("columns", 2);
  if (!cols) return Err("missing field `columns`");
  if (!cols->is_array()) return invalid_type(*cols, "a sequence");
  for (const auto& c : *cols) {
    auto col = column_read(c);
    if (!col) return Err(col.error());
    s.columns.push_back(std::move(*col));
  }
  const Json* rows = f->get("rows", 3);
  if (!rows) return Err("missing field `rows`");
  if (!rows->is_array()) return invalid_type(*rows, "a sequence");
  for (const auto& r : *rows) {
    auto row = row_read(r);
    if (!row) return Err(row.error());
    s.rows.push_back(std::move(*row));
  }
  return s;
}
