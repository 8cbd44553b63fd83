/*
 * Computes what an employee is owed and what he owes from journal lines, for one employee or a
 * list. employee_balances finds the two accounts through settings keys, sums each one and turns
 * the signs so that a normal balance is positive. The check and the list both build on it,
 * repeating the lookups and sums for each employee.
 */
#include "ledger/master/employee_balances.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"

namespace {

Result<Money> employee_account_sum(Conn& c, std::int64_t employee_id, std::int64_t account_id,
                                   const std::optional<std::string>& date) {
  // An absent date is bound as NULL, which switches the date filter off. With no matching lines
  // the sum is 0, not NULL.
  return sql_i64(c,
                 "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l "
                 "JOIN journal_entries e ON e.id = l.entry_id "
                 "WHERE l.employee_id = ?1 AND l.account_id = ?2 AND (?3 IS NULL OR e.date <= ?3)",
                 employee_id, account_id, date);
}

// The sums are negated below; the one value without a negation is refused.
Result<Money> negatable(Result<Money> sum) {
  if (sum && *sum == INT64_MIN) return fail(error_db("integer overflow"));
  return sum;
}

}  // namespace

Result<EmployeeBalances> employee_balances(Conn& c, std::int64_t employee_id, const std::optional<std::string>& date) {
  const std::int64_t payable = TRY(account_by_key(c, "acc.salaries_payable"));
  const std::int64_t advances = TRY(account_by_key(c, "acc.advances"));
  EmployeeBalances b;
  // Salaries payable is a credit balance: a debit-minus-credit sum below
  // zero is salary still owed to the employee.
  b.salary_due = -TRY(negatable(employee_account_sum(c, employee_id, payable, date)));
  // The sign is kept here, but the check below negates a negative advance to print it, so the
  // extreme value is refused here too.
  b.advances = TRY(negatable(employee_account_sum(c, employee_id, advances, date)));
  return b;
}

Status employee_advance_check(Conn& c, const std::vector<std::int64_t>& employee_ids) {
  for (std::int64_t id : employee_ids) {
    const auto b = TRY(employee_balances(c, id));
    // Zero passes: being paid or repaying exactly what is due is allowed. The name is looked up
    // only for a refusal.
    if (b.salary_due >= 0 && b.advances >= 0) continue;
    auto name = TRY(sql_opt_text(c, "SELECT name FROM employees WHERE id = ?1", id));
    if (!name) return not_found("الموظف");
    // When both balances are negative, only the salary one is reported.
    if (b.salary_due < 0) return invalid(*name + ": المصروف له أكتر من المستحق بـ " + amount_format(-b.salary_due));
    return invalid(*name + ": المخصوم من السلف أكتر من السلف بـ " + amount_format(-b.advances));
  }
  return {};
}

Result<std::vector<EmployeeWithBalances>> employees_with_balances(Conn& c, const std::vector<Employee>& employees,
                                                                 const std::optional<std::string>& date) {
  std::vector<EmployeeWithBalances> out;
  out.reserve(employees.size());
  for (const auto& e : employees) {
    const auto b = TRY(employee_balances(c, e.id, date));
    out.push_back({e, b.salary_due, b.advances});
  }
  return out;
}
