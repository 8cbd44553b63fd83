#pragma once
// The proposed sheet of a month: every active employee, hired by the month's
// end, whose month is not posted yet, with his line computed as it stands.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/payroll_lines.h"

// Whether the employee has a payslip of the month on a document that is not
// voided.
Result<bool> payslip_exists(Conn& c, std::int64_t employee_id, std::string_view month);

// In code order. No advance deduction is proposed: the outstanding advances
// stand in `advance_balance` for the user to deduct from.
Result<std::vector<PayrollLine>> payroll_draft_build(Conn& c, std::string_view month);
