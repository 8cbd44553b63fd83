/*
 * Turns JSON command calls into ledger calls on employees and the results back into JSON. Each
 * handler decodes its arguments with ARG first, then works on the connection inside with_db, and a
 * ledger failure becomes an error reply through the reply helpers. The two converters hold no
 * state, so the list and statement handlers call them once the rows are complete.
 */
#include "app/commands/employee_commands.h"

#include <optional>

#include "app/dispatch/handler_frame.h"
#include "app/json/json_opt.h"
#include "ledger/core/try.h"
#include "ledger/master/employees.h"
#include "ledger/payroll/employee_tx.h"

namespace {

Result<std::vector<EmployeeWithBalances>> employees_listed(Conn& c) {
  const auto all = TRY(employees_all(c));
  // A failure on either step becomes the result of the whole call, so a list without its balances
  // is not answered.
  return employees_with_balances(c, all);
}

}  // namespace

OJson employees_to_json(const std::vector<EmployeeWithBalances>& rows) {
  OJson out = OJson::array();
  for (const auto& r : rows) {
    const Employee& e = r.employee;
    // The order of these assignments is the order of the keys in the answer.
    OJson o = OJson::object();
    o["id"] = e.id;
    o["code"] = e.code;
    o["name"] = e.name;
    o["job"] = e.job;
    o["hired"] = e.hired;
    o["national_id"] = e.national_id;
    o["basic"] = e.basic;
    o["allowances"] = e.allowances;
    o["insured_wage"] = e.insured_wage;
    o["active"] = e.active;
    o["salary_due"] = r.salary_due;
    o["advances"] = r.advances;
    out.push_back(std::move(o));
  }
  return out;
}

OJson employee_statement_to_json(const std::vector<EmployeeStatementRow>& rows) {
  OJson out = OJson::array();
  for (const auto& r : rows) {
    OJson o = OJson::object();
    o["doc_id"] = r.doc_id;
    o["date"] = r.date;
    o["kind"] = r.kind;
    o["voucher_type"] = json_opt(r.voucher_type);
    o["number"] = r.number;
    o["memo"] = r.memo;
    o["salary"] = r.salary;
    o["advance"] = r.advance;
    out.push_back(std::move(o));
  }
  return out;
}

Reply cmd_employees_list(const Call& call) {
  return with_db(call, [](Db& db) {
    auto rows = employees_listed(db.conn);
    return rows ? reply_json(employees_to_json(*rows)) : reply_error(error_text(rows.error()));
  });
}

Reply cmd_employee_save(const Call& call) {
  // A missing id and a null id both decode to an empty optional, which means create; a string such
  // as "1" is refused.
  auto id = ARG(call, std::optional<std::int64_t>, "id");
  auto employee = ARG(call, NewEmployee, "employee");
  return with_db(call, [&](Db& db) -> Reply {
    if (!id) return reply_id(employee_create(db.conn, employee));
    if (auto r = employee_update(db.conn, *id, employee); !r) return reply_error(error_text(r.error()));
    // The update brings back no id, so the caller's own is wrapped in a Result to give both
    // branches the same answer: saving over id 1 answers 1.
    return reply_id(Result<std::int64_t>(*id));
  });
}

Reply cmd_employee_statement(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  return with_db(call, [&](Db& db) {
    // An id that belongs to no employee gives no rows, so the answer is [] and not an error.
    auto rows = employee_statement_rows(db.conn, id);
    return rows ? reply_json(employee_statement_to_json(*rows)) : reply_error(error_text(rows.error()));
  });
}

Reply cmd_employee_tx(const Call& call) {
  auto t = ARG(call, EmployeeTx, "t");
  return with_db(call, [&](Db& db) { return reply_posted(employee_tx_post(db.conn, t)); });
}
