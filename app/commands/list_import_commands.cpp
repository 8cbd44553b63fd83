#include "app/commands/list_import_commands.h"

#include <mutex>
#include <optional>
#include <string>

#include "app/dispatch/handler_frame.h"
#include "app/json/import_list_json.h"
#include "import/book.h"
#include "import/csv.h"
#include "import/list_import.h"

namespace {

// The grid to import from, taken out of the session (a CSV file's is shared,
// not copied) so that nothing but the database is locked while it is checked,
// and the text that tells it is too large for the program.
struct OpenSheet {
  std::shared_ptr<const Grid> grid;
  std::string too_large;
};

std::expected<OpenSheet, std::string> open_sheet(App& app, const std::optional<std::string>& sheet) {
  std::lock_guard<std::mutex> hold(app.imp.lock);
  if (!app.imp.value.source) return std::unexpected(std::string("افتح الملف الأول"));
  auto grid = source_grid(*app.imp.value.source, sheet);
  if (!grid) return std::unexpected(error_text(grid.error()));
  const bool csv = std::holds_alternative<CsvGrid>(*app.imp.value.source);
  return OpenSheet{std::move(*grid), csv ? std::string(kCsvTooLargeText) : sheet_too_large_text(*sheet)};
}

}  // namespace

Reply cmd_import_list_preview(const Call& call) {
  const auto kind = ARG(call, ListKind, "kind");
  const auto sheet = ARG(call, std::optional<std::string>, "sheet");
  auto grid = open_sheet(call.app, sheet);
  if (!grid) return reply_error(grid.error());
  return with_db(call, [&](Db& db) {
    auto answer = list_preview_answer(db.conn, kind, *grid->grid, grid->too_large);
    if (!answer) return reply_error(error_text(answer.error()));
    return reply_json_text(std::move(*answer));
  });
}

Reply cmd_import_list_apply(const Call& call) {
  const auto kind = ARG(call, ListKind, "kind");
  const auto sheet = ARG(call, std::optional<std::string>, "sheet");
  auto grid = open_sheet(call.app, sheet);
  if (!grid) return reply_error(grid.error());
  return with_db(call, [&](Db& db) -> Reply {
    // No import writes while the automatic backup is being copied.
    call.app.backup.wait();
    return reply_number(list_apply_rows(db.conn, kind, *grid->grid));
  });
}
