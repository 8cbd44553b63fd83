#pragma once
// Employees: the master rows of the payroll. An employee has no account of
// his own; his balances are the journal lines that carry his id (see
// employee_balances.h).
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/record_reader.h"
#include "ledger/core/sqlite.h"

struct Employee {
  std::int64_t id = 0;
  std::string code;  // "E" and at least three digits, set once
  std::string name;
  std::string job;
  std::string hired;  // "YYYY-MM-DD" or empty
  std::string national_id;
  Money basic = 0;
  Money allowances = 0;
  Money insured_wage = 0;
  bool active = true;
  bool operator==(const Employee&) const = default;
};

// The employee form, as the interface sends it and the import builds it.
struct NewEmployee {
  std::string name;
  std::string job;
  std::string hired;
  std::string national_id;
  Money basic = 0;
  Money allowances = 0;
  Money insured_wage = 0;
  bool active = true;
  bool operator==(const NewEmployee&) const = default;
};

template <>
struct RecordDef<NewEmployee> {
  static constexpr std::string_view name = "NewEmployee";
  static inline const auto fields = std::tuple{
      field_required("name", &NewEmployee::name),
      field_default("job", &NewEmployee::job),
      field_default("hired", &NewEmployee::hired),
      field_default("national_id", &NewEmployee::national_id),
      field_required("basic", &NewEmployee::basic),
      field_default("allowances", &NewEmployee::allowances),
      field_default("insured_wage", &NewEmployee::insured_wage),
      field_default("active", &NewEmployee::active, true),
  };
};

// The checks shared by create and update; the first failing one is reported.
Status employee_validate(const NewEmployee& e);

Result<Employee> employee_get(Conn& c, std::int64_t id);
// Ordered by code, as text.
Result<std::vector<Employee>> employees_all(Conn& c);
// The row and its audit entry together; returns the new id.
Result<std::int64_t> employee_create(Conn& c, const NewEmployee& e);
Status employee_update(Conn& c, std::int64_t id, const NewEmployee& e);
