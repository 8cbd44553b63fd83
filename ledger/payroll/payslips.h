#pragma once
// Posted payslips read back for printing, voided payrolls left out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/payroll_lines.h"

// Each filter applies only when given; the empty month is a month like any
// other (and matches nothing). Newest month first, then by employee code.
Result<std::vector<PayrollLine>> payslips_query(Conn& c, const std::optional<std::string>& month,
                                                const std::optional<std::int64_t>& employee_id,
                                                const std::optional<std::int64_t>& doc_id);

// One row of the payslips query, in its column order (employee_id, code,
// name, job, month, basic, allowances, extra, gross, insured_wage, emp_ins,
// martyrs, tax, advance, other, net, employer_ins, doc_id); the advance
// balance is 0 on a posted payslip.
Result<PayrollLine> payslip_row_map(const Stmt& st);
