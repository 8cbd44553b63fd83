#pragma once
// Readers of one row of the list queries that other modules write (the
// documents list, the dashboard's monthly figures, the notes to the
// statements), column by column.
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

// id, number, date, name (the party's, else the employee's, else the note),
// total, voided flag.
struct DocListRow {
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::string date;
  std::optional<std::string> name;
  Money total = 0;
  bool voided = false;
  bool operator==(const DocListRow&) const = default;
};

// A month "YYYY-MM" and two sums.
struct MonthSums {
  std::string month;
  Money first = 0;
  Money second = 0;
  bool operator==(const MonthSums&) const = default;
};

struct TextAmount {
  std::string text;
  Money amount = 0;
  bool operator==(const TextAmount&) const = default;
};

Result<DocListRow> doc_list_row_read(const Stmt& st);
Result<MonthSums> month_sums_row_read(const Stmt& st);
Result<TextAmount> text_amount_row_read(const Stmt& st);
