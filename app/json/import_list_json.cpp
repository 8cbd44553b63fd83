#include "app/json/import_list_json.h"

#include "app/json/json_out.h"
#include "ledger/core/try.h"

std::string opened_file_json(const OpenedFile& f) {
  JsonOut o;
  o.begin_object().key("kind").value(f.kind).key("sheets").begin_array();
  for (const std::string& s : f.sheets) o.value(s);
  o.end_array().end_object();
  return o.take();
}

namespace {

void columns_json(JsonOut& o, const std::vector<std::string>& labels) {
  o.begin_object().key("columns").begin_array();
  for (const std::string& c : labels) o.value(c);
  o.end_array().key("rows").begin_array();
}

void row_json(JsonOut& o, std::uint64_t row, const std::vector<std::string>& values,
              const std::optional<std::string>& error) {
  o.begin_object().key("row").value(static_cast<std::int64_t>(row)).key("values").begin_array();
  for (const std::string& v : values) o.value(v);
  o.end_array().key("error");
  if (error) o.value(*error);
  else o.null();
  o.end_object();
}

void counts_json(JsonOut& o, std::int64_t ok, std::int64_t bad) {
  o.end_array().key("ok").value(ok).key("bad").value(bad).end_object();
}

}  // namespace

std::string list_preview_json(const ListPreview& p) {
  JsonOut o;
  columns_json(o, p.columns);
  for (const ListPreview::Row& r : p.rows) row_json(o, r.row, r.values, r.error);
  counts_json(o, p.ok, p.bad);
  return o.take();
}

Result<std::string> list_preview_answer(Conn& c, ListKind kind, const Grid& grid, std::string_view too_large) {
  const ListHeading heading = TRY(list_heading(kind, grid));
  std::vector<std::string> labels;
  for (const ListColumn& col : heading.columns) labels.emplace_back(list_field_label(col.field));
  auto write = [&](JsonOut& o) -> Status {
    std::int64_t ok = 0, bad = 0;
    columns_json(o, labels);
    TRYV(list_check_rows(c, kind, grid, heading, [&](ListRow& r) -> Status {
      row_json(o, r.row, r.values, r.error);
      ++(r.error ? bad : ok);
      return {};
    }));
    counts_json(o, ok, bad);
    return {};
  };
  JsonOut measure = JsonOut::measuring();
  TRYV(write(measure));
  if (measure.size() > kMaxListPreviewBytes) return invalid(too_large);
  JsonOut o;
  o.reserve(measure.size());
  TRYV(write(o));
  return o.take();
}
