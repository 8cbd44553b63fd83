#include "app/dispatch/dispatch.h"

#include <exception>

Reply dispatch(App& app, const Request& req) {
  const CommandDef* def = command_find(req.cmd);
  if (!def) return reply_not_handled();
  try {
    return def->handler(Call{app, req, *def});
  } catch (const std::exception& e) {
    // Outside the database frame nothing is open: reading arguments or
    // writing an answer failed.
    return reply_error(std::string("خطأ غير متوقع: ") + e.what());
  } catch (...) {
    return reply_error("خطأ غير متوقع: unknown");
  }
}
