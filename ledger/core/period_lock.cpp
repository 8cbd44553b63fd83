#include "ledger/core/period_lock.h"

#include "ledger/core/audit.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"

Status lock_period_set(Conn& c, std::string_view until) {
  TRYV(date_valid(until));
  std::optional<std::string> current = TRY(lock_date_get(c));
  if (current && until < *current)
    return invalid("الفترة مقفولة بالفعل لحد " + *current + ". فك الإقفال لورا مش مسموح.");
  // A savepoint, so that the lock and its audit row stand or fall together,
  // inside a caller's transaction or on their own.
  Savepoint sp = TRY(Savepoint::begin(c, "lock_period"));
  TRYV(settings_set(c, "lock_date", until));
  TRYV(audit_log_write(c, audit_action::lock_period, std::nullopt, until));
  return sp.release();
}

Status period_lock_check(Conn& c, std::string_view date) {
  std::optional<std::string> lock = TRY(lock_date_get(c));
  if (lock && date <= *lock) return fail(error_period_locked(*lock));
  return {};
}
