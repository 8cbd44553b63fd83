/*
 * Previews and applies an ERP workbook by handing the shared import steps the open workbook and
 * the source name "erp", which both commands must pass alike for the apply to accept the preview.
 */
#include "app/commands/erp_import_commands.h"

#include <mutex>
#include <variant>

#include "app/commands/import_preview.h"
#include "app/json/erp_report_json.h"
#include "import/erp/erp_import.h"
#include "ledger/core/try.h"

Reply cmd_import_erp_preview(const Call& call) {
  // Finishes with the database lock before the session lock is taken; import_apply takes them in
  // the order database, session, so nesting them the other way here could deadlock.
  if (Reply checked = preview_check(call, kErpNotEmpty); !checked.ok()) return checked;
  // The session stays locked, and keeps its workbook, while the import runs.
  std::lock_guard<std::mutex> hold(call.app.imp.lock);
  const auto& source = call.app.imp.value.source;
  // Null when nothing is open and also when the upload was something else, such as a CSV list.
  const Workbook* book = source ? std::get_if<Workbook>(&*source) : nullptr;
  if (!book) return reply_error(kOpenErpFirst);
  return preview_build(call.app, "erp", [&](Conn& scratch) -> Result<OJson> {
    const ErpReport report = TRY(erp_import(scratch, *book));
    return erp_report_to_json(report);
  });
}

Reply cmd_import_erp_apply(const Call& call) { return import_apply(call, "erp", kErpNotEmpty); }
