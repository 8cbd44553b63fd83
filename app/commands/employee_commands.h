#pragma once
// The employee commands: the list with balances, save, the statement and the
// employee's cash movements.
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/json.h"
#include "ledger/master/employee_balances.h"
#include "ledger/payroll/employee_statement.h"

Reply cmd_employees_list(const Call& call);
Reply cmd_employee_save(const Call& call);
Reply cmd_employee_statement(const Call& call);
Reply cmd_employee_tx(const Call& call);

// The answers, keys in the order the interface reads them.
OJson employees_to_json(const std::vector<EmployeeWithBalances>& rows);
OJson employee_statement_to_json(const std::vector<EmployeeStatementRow>& rows);
