/*
 * Computes draft lines for active employees hired by the month's end who have no standing payslip
 * for that month. Nothing is written.
 */
#include "ledger/payroll/payroll_draft.h"

#include <string>

#include "ledger/core/try.h"
#include "ledger/master/employees.h"

// A payslip of a voided document does not count, so the month can be drafted again.
Result<bool> payslip_exists(Conn& c, std::int64_t employee_id, std::string_view month) {
  const std::int64_t found = TRY(sql_i64(c,
                                         "SELECT EXISTS(SELECT 1 FROM payslips p WHERE employee_id = ?1 AND month = ?2\n"
                                         "         AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = p.doc_id))",
                                         employee_id, month));
  return found != 0;
}

Result<std::vector<PayrollLine>> payroll_draft_build(Conn& c, std::string_view month) {
  TRYV(month_year(month));
  const std::string last_day = month_end(month);
  std::vector<PayrollLine> out;
  for (const Employee& e : TRY(employees_all(c))) {
    if (!e.active) continue;
    // ISO dates compare as text: hired on 2026-01-31 is in January's draft, on 2026-02-01 not.
    if (!e.hired.empty() && e.hired > last_day) continue;
    if (TRY(payslip_exists(c, e.id, month))) continue;
    PayInput in;
    in.employee_id = e.id;
    out.push_back(TRY(payroll_lines_compute(c, month, in)));
  }
  return out;
}
