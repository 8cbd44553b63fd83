/*
 * Builds an employee's statement with one grouped query over the journal lines that carry him,
 * then copies each result row into a struct.
 */
#include "ledger/payroll/employee_statement.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"

Result<std::vector<EmployeeStatementRow>> employee_statement_rows(Conn& c, std::int64_t employee_id) {
  const std::int64_t payable = TRY(account_by_key(c, "acc.salaries_payable"));
  const std::int64_t advances = TRY(account_by_key(c, "acc.advances"));
  // Lines on other accounts add zero to both sums but still bring their document into the list. An
  // empty line memo falls back to the document's note.
  auto st = TRY(c.prepare(
      "SELECT d.id, e.date, d.kind, d.voucher_type, d.number, coalesce(nullif(l.memo, ''), d.note), "
      "coalesce(sum(CASE WHEN l.account_id = ?2 THEN l.credit - l.debit ELSE 0 END), 0), "
      "coalesce(sum(CASE WHEN l.account_id = ?3 THEN l.debit - l.credit ELSE 0 END), 0) "
      "FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id JOIN docs d ON d.id = e.doc_id "
      "WHERE l.employee_id = ?1 GROUP BY d.id ORDER BY e.date, d.id"));
  // The two sums have opposite signs: a credit of 5000 on salaries payable gives salary 5000 and a
  // debit of 3000 gives -3000, while a debit of 500 on advances gives advance 500.
  st.bind_all(employee_id, payable, advances);
  std::vector<EmployeeStatementRow> out;
  while (TRY(st.step())) {
    EmployeeStatementRow r;
    r.doc_id = TRY(st.i64(0));
    r.date = TRY(st.text(1));
    r.kind = TRY(st.text(2));
    r.voucher_type = TRY(st.opt_text(3));
    r.number = TRY(st.i64(4));
    r.memo = TRY(st.text(5));
    r.salary = TRY(st.i64(6));
    r.advance = TRY(st.i64(7));
    out.push_back(std::move(r));
  }
  return out;
}
