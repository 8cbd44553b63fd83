#include "app/commands/doc_void_apply.h"

#include <array>
#include <mutex>

#include "app/dispatch/permission.h"
#include "ledger/posting/voiding.h"

std::expected<PostedDoc, std::string> doc_void_apply(DbState& state, std::int64_t doc_id, std::string_view date,
                                                     std::string_view reason) {
  std::lock_guard<std::mutex> hold(state.lock);
  static constexpr std::array<Permission, 1> kVoiding{Permission::voiding};
  if (auto ok = permission_check(state.db, kVoiding); !ok) return std::unexpected(ok.error());
  auto posted = doc_void(state.db.conn, doc_id, date, reason);
  if (!posted) return std::unexpected(error_text(posted.error()));
  return *posted;
}
