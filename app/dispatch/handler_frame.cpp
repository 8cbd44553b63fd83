/*
 * Runs a command's work under the database lock and turns its outcome, a thrown exception
 * included, into a Reply. Check and work share one try block inside the lock's scope, so a
 * rollback finishes before another command can enter.
 */
#include "app/dispatch/handler_frame.h"

#include <exception>
#include <mutex>

namespace {

// A transaction left open by a handler that did not finish its own.
void rollback_open(Db& db) {
  // Reached only by exceptions: an error Reply that the work returns passes through without a
  // rollback here.
  if (db.conn.is_open() && db.conn.in_transaction()) (void)db.conn.exec("ROLLBACK");
}

std::string unexpected_text(const char* what) {
  return std::string("خطأ غير متوقع: ") + (what && *what ? what : "unknown");
}

}  // namespace

Reply db_frame(DbState& state, bool checked, std::span<const Permission> codes,
               const std::function<Reply(Db&)>& work) {
  std::lock_guard<std::mutex> hold(state.lock);
  Db& db = state.db;
  try {
    if (checked) {
      if (auto ok = permission_check(db, codes); !ok) return reply_error(ok.error());
    }
    return work(db);
  } catch (const std::exception& e) {
    rollback_open(db);
    return reply_error(unexpected_text(e.what()));
  } catch (...) {
    rollback_open(db);
    return reply_error(unexpected_text(nullptr));
  }
}

Reply with_db_stored(const Call& call, const CodesOf& codes_of, const std::function<Reply(Db&)>& work) {
  // The frame's own check is off because the codes are not known until the lock is held.
  // std::mutex is not recursive, so neither callback may enter db_frame on this state again.
  return db_frame(call.app, false, {}, [&](Db& db) {
    auto codes = codes_of(db);
    if (!codes) return reply_error(codes.error());
    if (auto ok = permission_check(db, *codes); !ok) return reply_error(ok.error());
    return work(db);
  });
}
