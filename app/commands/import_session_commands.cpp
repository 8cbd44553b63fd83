/*
 * Puts an uploaded file into the shared import session, or empties the session; both handlers
 * first run the permission check through the database and only then take the session's lock.
 */
#include "app/commands/import_session_commands.h"

#include <mutex>

#include "app/dispatch/handler_frame.h"
#include "app/json/import_list_json.h"

namespace {

Reply checked_only(Db&) { return reply_null(); }

}  // namespace

Reply cmd_import_open(const Call& call) {
  if (Reply check = with_db(call, checked_only); !check.ok()) return check;
  if (!call.req.upload) return reply_error("مفيش ملف");
  auto source = source_open(call.req.body, call.req.file_name);
  if (!source) return reply_error(error_text(source.error()));
  // Described before the move below, while `source` still holds the file; afterwards only the
  // session has it.
  const OpenedFile opened = opened_file(*source);
  {
    std::lock_guard<std::mutex> hold(call.app.imp.lock);
    call.app.imp.value.source = std::move(*source);
  }
  return reply_json_text(opened_file_json(opened));
}

Reply cmd_import_close(const Call& call) {
  if (Reply check = with_db(call, checked_only); !check.ok()) return check;
  std::lock_guard<std::mutex> hold(call.app.imp.lock);
  call.app.imp.value.source.reset();
  return reply_null();
}
