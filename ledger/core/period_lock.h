#pragma once
// The period lock: nothing may be posted, changed or deleted on or before the
// lock date, and the date only moves forward.
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// Moves the lock to `until` and records it in the audit log, both or neither.
Status lock_period_set(Conn& c, std::string_view until);

// PeriodLocked, carrying the lock date, when `date` is on or before it. Run
// before any write, so the user sees the real date (the triggers carry none).
Status period_lock_check(Conn& c, std::string_view date);
