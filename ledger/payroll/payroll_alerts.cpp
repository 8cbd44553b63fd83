/*
 * Works out both payroll warnings from one date, by way of the last day of the month before it.
 * The first part walks over the employees and adds up salary due by that day and not paid since;
 * the second asks whether that month has a payslip whose document is not voided. It only reads the
 * database.
 */
#include "ledger/payroll/payroll_alerts.h"

#include <string>

#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/master/employee_balances.h"
#include "ledger/master/employees.h"

namespace {

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string month_text(int year, int month) {
  std::string y = std::to_string(year);
  // Pads the year to four digits, so 999 becomes "0999" and month texts still sort by time.
  if (y.size() < 4) y.insert(0, 4 - y.size(), '0');
  return y + "-" + two_digits(month);
}

}  // namespace

Result<PayrollAlerts> payroll_alerts(Conn& c, std::string_view date) {
  // Must come first: the fixed positions cut out below rely on YYYY-MM-DD.
  TRYV(date_valid(date));
  const int year = std::stoi(std::string(date.substr(0, 4)));
  const int month = std::stoi(std::string(date.substr(5, 2)));
  // January of year 0000 has no month before it; "0000-00" sorts before
  // every date, so nothing is due by its end.
  std::string previous;
  if (month > 1) previous = month_text(year, month - 1);
  else previous = year > 0 ? month_text(year - 1, 12) : "0000-00";
  const std::string previous_end = month_end(previous);
  const std::int64_t payable = TRY(account_by_key(c, "acc.salaries_payable"));

  PayrollAlerts a;
  i128 late_total = 0;
  std::int64_t active = 0;
  for (const Employee& e : TRY(employees_all(c))) {
    // Inactive employees are left out of this count only; salary still owed to them is added
    // below.
    if (e.active) ++active;
    const Money due = TRY(employee_balances(c, e.id, previous_end)).salary_due;
    if (due <= 0) continue;
    const Money paid = TRY(sql_i64(c,
                                   "SELECT coalesce(sum(l.debit), 0) FROM journal_lines l JOIN journal_entries e ON "
                                   "e.id = l.entry_id WHERE l.employee_id = ?1 AND l.account_id = ?2 AND e.date > ?3 "
                                   "AND e.date <= ?4",
                                   e.id, payable, previous_end, date));
    // With 80000 due and 30000 debited since, 50000 is late.
    const i128 late = static_cast<i128>(due) - paid;
    if (late <= 0) continue;
    ++a.late_count;
    late_total += late;
    // Checked after each addition, so the total fits Money when it is cast after the loop.
    TRYV(bound_check(late_total));
  }
  a.late_total = static_cast<Money>(late_total);

  const bool month_closed = date == month_end(date.substr(0, 7));
  if (active > 0 && !month_closed) {
    // Payslips of voided documents count here, unlike in the next query.
    const bool ever = TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM payslips)")) != 0;
    const bool posted = TRY(sql_i64(c,
                                    "SELECT EXISTS(SELECT 1 FROM payslips p WHERE month = ?1 AND NOT EXISTS (SELECT 1 "
                                    "FROM voided v WHERE v.doc_id = p.doc_id))",
                                    previous)) != 0;
    if (ever && !posted) a.missing_month = previous;
  }
  return a;
}
