/*
 * Writes the description of an uploaded file and the preview of a list directly as JSON text
 * through JsonOut.
 */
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

Result<std::string> list_preview_answer(Conn& c, ListKind kind, const Grid& grid, std::string_view too_large) {
  const ListHeading heading = TRY(list_heading(kind, grid));
  // Run twice with different writers, so both passes must produce the same text. The counters are
  // local and start from zero each time; ok and bad follow the rows because they are known only
  // then. Three rows, one with an error, give ok 2 and bad 1.
  auto write = [&](JsonOut& o) -> Status {
    std::int64_t ok = 0, bad = 0;
    o.begin_object().key("columns").begin_array();
    for (const ListColumn& col : heading.columns) o.value(list_field_label(col.field));
    o.end_array().key("rows").begin_array();
    TRYV(list_check_rows(c, kind, grid, heading, [&](ListRow& r) -> Status {
      o.begin_object().key("row").value(static_cast<std::int64_t>(r.row)).key("values").begin_array();
      for (const std::string& v : r.values) o.value(v);
      o.end_array().key("error");
      if (r.error) o.value(*r.error);
      else o.null();
      o.end_object();
      ++(r.error ? bad : ok);
      return {};
    }));
    o.end_array().key("ok").value(ok).key("bad").value(bad).end_object();
    return {};
  };
  JsonOut measure = JsonOut::measuring();
  TRYV(write(measure));
  // Tested before any buffer is reserved; an answer of exactly the limit still passes.
  if (measure.size() > kMaxListPreviewBytes) return invalid(too_large);
  JsonOut o;
  o.reserve(measure.size());
  TRYV(write(o));
  return o.take();
}
