#include "app/json/import_list_json.h"

#include "app/json/json_out.h"

std::string opened_file_json(const OpenedFile& f) {
  JsonOut o;
  o.begin_object().key("kind").value(f.kind).key("sheets").begin_array();
  for (const std::string& s : f.sheets) o.value(s);
  o.end_array().end_object();
  return o.take();
}

std::string list_preview_json(const ListPreview& p) {
  JsonOut o;
  o.begin_object().key("columns").begin_array();
  for (const std::string& c : p.columns) o.value(c);
  o.end_array().key("rows").begin_array();
  for (const ListPreview::Row& r : p.rows) {
    o.begin_object().key("row").value(static_cast<std::int64_t>(r.row)).key("values").begin_array();
    for (const std::string& v : r.values) o.value(v);
    o.end_array().key("error");
    if (r.error) o.value(*r.error);
    else o.null();
    o.end_object();
  }
  o.end_array().key("ok").value(p.ok).key("bad").value(p.bad).end_object();
  return o.take();
}
