/*
 * Describes the export request to the generic record reader and reads it from JSON. The
 * specialisations give the reader the accepted words, the type names used in its errors, and the
 * fields of each record. A spec that passes the reader must still have a title without a NUL
 * character.
 */
#include "app/export/export_spec.h"

#include <array>
#include <string_view>
#include <tuple>

#include "ledger/core/record_reader.h"

template <>
struct ChoiceDef<ColumnKind> {
  // The words stand in the order of the ColumnKind enumerators; keep both lists in step.
  static constexpr std::array<std::string_view, 4> names{"text", "money", "qty", "date"};
};
template <>
struct ChoiceDef<RowStyle> {
  // Same order as the RowStyle enumerators, which also index the writer's format table.
  static constexpr std::array<std::string_view, 4> names{"line", "head", "sub", "total"};
};
template <>
struct UntaggedDef<Value> {
  static constexpr std::string_view name = "Value";
};

template <>
struct RecordDef<Column> {
  static constexpr std::string_view name = "Column";
  // The order here is also the order of the array form: ["c", "money", 9] is title, kind, width.
  static inline const auto fields = std::tuple{
      field_required("title", &Column::title),
      field_required("kind", &Column::kind),
      field_optional("width", &Column::width),
  };
};
template <>
struct RecordDef<Row> {
  static constexpr std::string_view name = "Row";
  static inline const auto fields = std::tuple{
      field_required("style", &Row::style),
      field_required("cells", &Row::cells),
  };
};
template <>
struct RecordDef<Spec> {
  static constexpr std::string_view name = "Spec";
  static inline const auto fields = std::tuple{
      field_required("title", &Spec::title),
      field_default("subtitle", &Spec::subtitle),
      field_required("columns", &Spec::columns),
      field_required("rows", &Spec::rows),
  };
};

std::expected<Spec, std::string> export_spec_read(const Json& j) {
  auto s = json_read<Spec>(j);
  if (!s) return s;
  // A NUL cannot stand in a file name or a sheet name; refuse it here rather
  // than let it cut the name short.
  if (s->title.find('\0') != std::string::npos)
    return std::unexpected("invalid value: the title holds a NUL character");
  return s;
}
