#pragma once
// A ledger statement of one account or one party: the balance brought in,
// one row per journal line with the running balance, and the closing balance.
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/core/money.h"

struct LedgerRow {
  std::string date;  // the journal entry's date
  std::int64_t doc_id = 0;
  std::string kind;
  std::int64_t number = 0;
  std::string memo;
  Money debit = 0;
  Money credit = 0;
  Money balance = 0;  // running, after this line
  bool operator==(const LedgerRow&) const = default;
};

struct LedgerStatement {
  Money opening = 0;
  std::vector<LedgerRow> rows;
  Money closing = 0;  // the last row's balance, or the opening without rows
  bool operator==(const LedgerStatement&) const = default;
};
