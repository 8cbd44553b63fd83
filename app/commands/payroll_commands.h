#pragma once
// The monthly payroll commands: draft, compute, post, payslips, and reading
// and replacing the payroll settings.
#include <string_view>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/json.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/payroll_lines.h"

Reply cmd_payroll_draft(const Call& call);
Reply cmd_payroll_compute(const Call& call);
Reply cmd_payroll_post(const Call& call);
Reply cmd_payslips(const Call& call);
Reply cmd_payroll_settings(const Call& call);
Reply cmd_set_payroll_settings(const Call& call);

// Each line in order; the first failing line is the answer, with no partial list.
Result<std::vector<PayrollLine>> payroll_compute_lines(Conn& c, std::string_view month,
                                                       const std::vector<PayInput>& lines);

OJson payroll_lines_to_json(const std::vector<PayrollLine>& lines);
// The lines, or the error's display text.
Reply payroll_lines_answer(const Result<std::vector<PayrollLine>>& r);
