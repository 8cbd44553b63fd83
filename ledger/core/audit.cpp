#include "ledger/core/audit.h"

#include "ledger/core/session.h"
#include "ledger/core/try.h"

Status audit_log_write(Conn& c, std::string_view action, std::optional<std::int64_t> doc_id,
                       std::string_view detail) {
  std::optional<std::int64_t> user = TRY(current_user_id(c));
  return sql_run(c, "INSERT INTO audit_log (action, doc_id, detail, user_id) VALUES (?1, ?2, ?3, ?4)", action,
                 doc_id, detail, user);
}
