#include "ledger/payroll/payroll_lines.h"

#include <string>

#include "ledger/core/try.h"
#include "ledger/master/employee_balances.h"
#include "ledger/master/employees.h"
#include "ledger/payroll/income_tax.h"
#include "ledger/payroll/payroll_settings.h"

namespace {

// A value formed in 128 bits, refused unless it is within the ledger's bounds.
Result<Money> bounded(i128 v) {
  TRYV(bound_check(v));
  return static_cast<Money>(v);
}

// amount x bp / 10000, half away from zero.
Result<Money> rate_of(Money amount, std::int64_t bp) {
  return bounded(div_round128(static_cast<i128>(amount) * bp, 10000));
}

bool negative(const std::optional<Money>& m) { return m && *m < 0; }

// The monthly tax: the annual tax over the brackets of the annual taxable
// income, divided by 12 and rounded once, half up.
Result<Money> monthly_tax(const PayrollSettings& s, Money gross, Money employee_ins) {
  const i128 income = (static_cast<i128>(gross) - employee_ins) * 12 - s.exemption;
  // Not stored, so only its own range is asked of it; the tax is bounded below.
  if (income > INT64_MAX || income < INT64_MIN) return invalid("الرقم ده أكبر من المسموح بيه");
  const i128 sum = annual_tax_sum(s, static_cast<Money>(income));
  return bounded((sum + 60000) / 120000);
}

}  // namespace

Result<std::int32_t> month_year(std::string_view month) {
  TRYV(date_valid(std::string(month) + "-01"));
  return std::stoi(std::string(month.substr(0, 4)));
}

Result<PayrollLine> payroll_lines_compute(Conn& c, std::string_view month, const PayInput& in) {
  const std::int32_t year = TRY(month_year(month));
  const PayrollSettings s = TRY(payroll_settings_load(c));
  const Employee emp = TRY(employee_get(c, in.employee_id));

  if (in.extra < 0 || in.advance < 0 || in.other < 0 || negative(in.basic) || negative(in.tax) ||
      negative(in.employee_ins) || negative(in.employer_ins) || negative(in.martyrs))
    return invalid(emp.name + ": المبالغ مابتبقاش سالبة");
  for (Money m : {in.extra, in.advance, in.other}) TRYV(bound_check(m));
  for (const auto& m : {in.basic, in.tax, in.employee_ins, in.employer_ins, in.martyrs})
    if (m) TRYV(bound_check(*m));

  PayrollLine l;
  l.employee_id = emp.id;
  l.code = emp.code;
  l.name = emp.name;
  l.job = emp.job;
  l.month = std::string(month);
  l.basic = in.basic.value_or(emp.basic);
  l.allowances = emp.allowances;
  l.extra = in.extra;
  l.gross = TRY(bounded(static_cast<i128>(l.basic) + l.allowances + l.extra));
  l.insured_wage = TRY(bounded(insured_wage_clamp(s.limits, emp.insured_wage, year)));
  l.employee_ins = in.employee_ins ? *in.employee_ins : TRY(rate_of(l.insured_wage, s.employee_ins_bp));
  l.employer_ins = in.employer_ins ? *in.employer_ins : TRY(rate_of(l.insured_wage, s.employer_ins_bp));
  l.martyrs = in.martyrs ? *in.martyrs : TRY(rate_of(l.gross, s.martyrs_bp));
  l.tax = in.tax ? *in.tax : TRY(monthly_tax(s, l.gross, l.employee_ins));
  l.advance = in.advance;
  l.other = in.other;
  l.advance_balance = TRY(employee_balances(c, emp.id, month_end(month))).advances;
  l.net = TRY(bounded(static_cast<i128>(l.gross) - l.employee_ins - l.martyrs - l.advance - l.other - l.tax));
  return l;
}
