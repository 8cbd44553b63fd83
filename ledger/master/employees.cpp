/*
 * Reads, creates and updates employees. Both writes go through employee_validate first, then
 * change the row and write the audit entry inside one savepoint, released only after both succeed.
 * Texts other than the hiring date are trimmed on the way in. Duplicates are not searched for
 * beforehand; the table's unique constraint refuses them and the error is reworded.
 */
#include "ledger/master/employees.h"

#include "ledger/core/audit.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/core/unique_error.h"
#include "ledger/master/name_rules.h"

namespace {

constexpr const char* kDuplicateName = "فيه موظف بنفس الاسم";

// Reads by position, so the column lists in employee_get and employees_all must keep this same
// order.
Result<Employee> employee_row(const Stmt& st) {
  Employee e;
  e.id = TRY(st.i64(0));
  e.code = TRY(st.text(1));
  e.name = TRY(st.text(2));
  e.job = TRY(st.text(3));
  e.hired = TRY(st.text(4));
  e.national_id = TRY(st.text(5));
  e.basic = TRY(st.i64(6));
  e.allowances = TRY(st.i64(7));
  e.insured_wage = TRY(st.i64(8));
  e.active = TRY(st.boolean(9));
  return e;
}

// Pads to three digits and lets longer numbers grow: 7 gives E007, 1000 gives E1000.
std::string code_for(std::int64_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "E" + digits;
}

std::string audit_detail(std::int64_t id, std::string_view name) {
  return std::to_string(id) + ": " + std::string(name);
}

}  // namespace

Status employee_validate(const NewEmployee& e) {
  if (trim_view(e.name).empty()) return invalid("اسم الموظف مطلوب");
  // Checked as trimmed, because the trimmed name is what gets stored.
  TRYV(name_check(trim_view(e.name)));
  // An empty hiring date is allowed and skips the date check.
  if (!e.hired.empty()) TRYV(date_valid(e.hired));
  if (e.basic < 0 || e.allowances < 0 || e.insured_wage < 0) return invalid("الأجر مايبقاش سالب");
  for (Money m : {e.basic, e.allowances, e.insured_wage}) TRYV(bound_check(m));
  return {};
}

Result<Employee> employee_get(Conn& c, std::int64_t id) {
  auto st = TRY(c.prepare(
      "SELECT id, code, name, job, hired, national_id, basic, allowances, insured_wage, active "
      "FROM employees WHERE id = ?1"));
  st.bind_all(id);
  if (!TRY(st.step())) return not_found("الموظف");
  return employee_row(st);
}

Result<std::vector<Employee>> employees_all(Conn& c) {
  // Codes sort as text, so E1000 comes before E999.
  auto st = TRY(c.prepare(
      "SELECT id, code, name, job, hired, national_id, basic, allowances, insured_wage, active "
      "FROM employees ORDER BY code"));
  std::vector<Employee> out;
  while (TRY(st.step())) out.push_back(TRY(employee_row(st)));
  return out;
}

Result<std::int64_t> employee_create(Conn& c, const NewEmployee& e) {
  TRYV(employee_validate(e));
  auto sp = TRY(Savepoint::begin(c, "employee_create"));
  // Takes the highest number after the E and adds one; an empty table gives 1. The cast matters
  // past 999: as text E999 is greater than E1000, and the next code would be E1000 again.
  const std::int64_t next = TRY(sql_i64(
      c, "SELECT coalesce(max(CAST(substr(code, 2) AS INTEGER)), 0) + 1 FROM employees WHERE code LIKE 'E%'"));
  const std::string name = trim(e.name);
  auto ins = sql_run(c,
                     "INSERT INTO employees (code, name, job, hired, national_id, basic, allowances, insured_wage, active)\n"
                     "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                     code_for(next), name, trim(e.job), e.hired, trim(e.national_id), e.basic, e.allowances,
                     e.insured_wage, e.active);
  if (!ins) return fail(unique_error(ins.error(), kDuplicateName));
  // Read straight after the insert, since a later insert on this connection would change it.
  const std::int64_t id = c.last_insert_id();
  TRYV(audit_log_write(c, audit_action::create_employee, std::nullopt, audit_detail(id, name)));
  TRYV(sp.release());
  return id;
}

Status employee_update(Conn& c, std::int64_t id, const NewEmployee& e) {
  TRYV(employee_validate(e));
  auto sp = TRY(Savepoint::begin(c, "employee_update"));
  const std::string name = trim(e.name);
  // The code is not among the updated columns, so it stays as it was assigned at creation.
  auto upd = sql_run(c,
                     "UPDATE employees SET name = ?2, job = ?3, hired = ?4, national_id = ?5, basic = ?6, allowances = ?7,\n"
                     "             insured_wage = ?8, active = ?9 WHERE id = ?1",
                     id, name, trim(e.job), e.hired, trim(e.national_id), e.basic, e.allowances, e.insured_wage,
                     e.active);
  if (!upd) return fail(unique_error(upd.error(), kDuplicateName));
  // SQLite counts matched rows even when the values are unchanged, so 0 means there is no such id.
  // This is tested before the audit write, which would otherwise record an update that did not
  // happen.
  if (c.changes() == 0) return not_found("الموظف");
  TRYV(audit_log_write(c, audit_action::update_employee, std::nullopt, audit_detail(id, name)));
  TRYV(sp.release());
  return {};
}
