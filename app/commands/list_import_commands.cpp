#include "app/commands/list_import_commands.h"

#include <mutex>
#include <optional>
#include <string>

#include "app/dispatch/handler_frame.h"
#include "app/json/import_list_json.h"
#include "import/list_import.h"

namespace {

// The grid to import from, copied out of the session so that nothing but the
// database is locked while it is checked.
std::expected<Grid, std::string> open_sheet(App& app, const std::optional<std::string>& sheet) {
  std::lock_guard<std::mutex> hold(app.imp.lock);
  if (!app.imp.value.source) return std::unexpected(std::string("افتح الملف الأول"));
  auto grid = source_grid(*app.imp.value.source, sheet);
  if (!grid) return std::unexpected(error_text(grid.error()));
  return std::move(*grid);
}

}  // namespace

Reply cmd_import_list_preview(const Call& call) {
  const auto kind = ARG(call, ListKind, "kind");
  const auto sheet = ARG(call, std::optional<std::string>, "sheet");
  auto grid = open_sheet(call.app, sheet);
  if (!grid) return reply_error(grid.error());
  std::optional<ListPreview> preview;
  Reply locked = with_db(call, [&](Db& db) {
    auto rows = list_rows(db.conn, kind, *grid);
    if (!rows) return reply_error(error_text(rows.error()));
    preview = list_preview_build(*rows);
    return reply_null();
  });
  if (!locked.ok()) return locked;
  return reply_json_text(list_preview_json(*preview));
}

Reply cmd_import_list_apply(const Call& call) {
  const auto kind = ARG(call, ListKind, "kind");
  const auto sheet = ARG(call, std::optional<std::string>, "sheet");
  auto grid = open_sheet(call.app, sheet);
  if (!grid) return reply_error(grid.error());
  return with_db(call, [&](Db& db) -> Reply {
    // No import writes while the automatic backup is being copied.
    call.app.backup.wait();
    auto rows = list_rows(db.conn, kind, *grid);
    if (!rows) return reply_error(error_text(rows.error()));
    return reply_number(list_insert(db.conn, kind, *rows));
  });
}
