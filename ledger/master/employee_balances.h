#pragma once
// An employee's two running balances: salary owed to him on the salaries
// payable account and advances he still owes on the advances account, both
// summed from the journal lines that carry his id.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"
#include "ledger/master/employees.h"

struct EmployeeBalances {
  Money salary_due = 0;  // positive while unpaid
  Money advances = 0;    // positive while outstanding
  bool operator==(const EmployeeBalances&) const = default;
};

struct EmployeeWithBalances {
  Employee employee;
  Money salary_due = 0;
  Money advances = 0;
  bool operator==(const EmployeeWithBalances&) const = default;
};

// Lines of entries dated up to `date` when one is given, else all lines.
Result<EmployeeBalances> employee_balances(Conn& c, std::int64_t employee_id,
                                           const std::optional<std::string>& date = std::nullopt);

// Refuses the first employee (in the given order) who has been paid more
// salary than was due, or has repaid more than he was advanced.
Status employee_advance_check(Conn& c, const std::vector<std::int64_t>& employee_ids);

// Each employee with his balances, in the given order; the first failure ends it.
Result<std::vector<EmployeeWithBalances>> employees_with_balances(
    Conn& c, const std::vector<Employee>& employees, const std::optional<std::string>& date = std::nullopt);
