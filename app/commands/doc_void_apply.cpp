/*
 * Voids a document inside the shared handler frame and hands back the typed reversal, which the
 * frame's `Reply` cannot carry, through a local struct the callback fills.
 */
#include "app/commands/doc_void_apply.h"

#include <array>
#include <optional>

#include "app/dispatch/handler_frame.h"
#include "app/dispatch/permission.h"
#include "ledger/posting/voiding.h"

std::expected<PostedDoc, std::string> doc_void_apply(DbState& state, std::int64_t doc_id, std::string_view date,
                                                     std::string_view reason) {
  static constexpr std::array<Permission, 1> kVoiding{Permission::voiding};
  struct Void {
    std::int64_t doc_id;
    std::string_view date, reason;
    std::optional<PostedDoc> reversal;
  } v{doc_id, date, reason, std::nullopt};
  Reply r = db_frame(state, true, kVoiding, [&v](Db& db) {
    auto posted = doc_void(db.conn, v.doc_id, v.date, v.reason);
    // Stored before the reply is built, so an exception thrown by `reply_posted` cannot lose a
    // reversal already written.
    if (posted) v.reversal = *posted;
    return reply_posted(posted);
  });
  // Once written, the reversal stands even if its answer failed.
  if (v.reversal) return *v.reversal;
  return std::unexpected(r.error());
}
