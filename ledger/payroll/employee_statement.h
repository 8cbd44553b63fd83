#pragma once
// An employee's statement: one row per document with journal lines that
// carry the employee, with that document's movement of his two balances.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct EmployeeStatementRow {
  std::int64_t doc_id = 0;
  std::string date;  // the journal entry's date
  std::string kind;
  std::optional<std::string> voucher_type;
  std::int64_t number = 0;
  std::string memo;
  Money salary = 0;   // positive when salary became due, negative when paid
  Money advance = 0;  // positive when granted, negative when taken back
  bool operator==(const EmployeeStatementRow&) const = default;
};

// Ordered by entry date, then document id. Movements, not running balances.
Result<std::vector<EmployeeStatementRow>> employee_statement_rows(Conn& c, std::int64_t employee_id);
