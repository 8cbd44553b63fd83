/*
 * Reads posted payslips back through one fixed SELECT and turns its rows into PayrollLine values.
 * Column positions alone tie the query to the row mapper, so a column added or moved in one has to
 * change in the other too. The first read that fails ends the whole query with its error.
 */
#include "ledger/payroll/payslips.h"

#include "ledger/core/try.h"

Result<PayrollLine> payslip_row_map(const Stmt& st) {
  PayrollLine l;
  l.employee_id = TRY(st.i64(0));
  l.code = TRY(st.text(1));
  l.name = TRY(st.text(2));
  l.job = TRY(st.text(3));
  l.month = TRY(st.text(4));
  l.basic = TRY(st.i64(5));
  l.allowances = TRY(st.i64(6));
  l.extra = TRY(st.i64(7));
  l.gross = TRY(st.i64(8));
  l.insured_wage = TRY(st.i64(9));
  l.employee_ins = TRY(st.i64(10));
  l.martyrs = TRY(st.i64(11));
  l.tax = TRY(st.i64(12));
  l.advance = TRY(st.i64(13));
  l.other = TRY(st.i64(14));
  l.net = TRY(st.i64(15));
  l.employer_ins = TRY(st.i64(16));
  l.doc_id = TRY(st.i64(17));
  l.advance_balance = 0;
  return l;
}

Result<std::vector<PayrollLine>> payslips_query(Conn& c, const std::optional<std::string>& month,
                                                const std::optional<std::int64_t>& employee_id,
                                                const std::optional<std::int64_t>& doc_id) {
  // Code, name and job come from employees as they stand now, while the amounts are those stored
  // on the payslip.
  auto st = TRY(c.prepare(
      "SELECT p.employee_id, e.code, e.name, e.job, p.month, p.basic, p.allowances, p.extra, p.gross, "
      "p.insured_wage, p.emp_ins, p.martyrs, p.tax, p.advance, p.other, p.net, p.employer_ins, p.doc_id "
      "FROM payslips p JOIN employees e ON e.id = p.employee_id "
      "WHERE (?1 IS NULL OR p.month = ?1) AND (?2 IS NULL OR p.employee_id = ?2) "
      "AND (?3 IS NULL OR p.doc_id = ?3) "
      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = p.doc_id) "
      "ORDER BY p.month DESC, e.code, p.id"));
  // An empty optional binds NULL, which switches its condition off: given just a month, ?2 and ?3
  // are NULL and only the month narrows the rows.
  st.bind_all(month, employee_id, doc_id);
  std::vector<PayrollLine> out;
  while (TRY(st.step())) out.push_back(TRY(payslip_row_map(st)));
  return out;
}
