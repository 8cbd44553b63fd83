#pragma once
// Allocation of receipts and payments to a party's open credit invoices, and
// the reads that show what is left to allocate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct OpenPayment {
  std::int64_t id = 0;
  std::string kind;
  std::int64_t number = 0;
  std::string date;
  std::optional<std::string> voucher_type;
  Money total = 0;
  Money unallocated = 0;  // total less its allocations
  bool operator==(const OpenPayment&) const = default;
};

// Allocates part of a voucher to an invoice of the same party, on the
// caller's transaction. A second allocation of the same pair adds to it.
Status payment_allocate(Conn& c, std::int64_t payment_id, std::int64_t invoice_id, Money amount);
Result<Money> payment_allocated_sum(Conn& c, std::int64_t payment_id);
// The party's vouchers that can still be allocated, oldest first.
Result<std::vector<OpenPayment>> open_payments_list(Conn& c, std::int64_t party_id);
// The document's total less its allocations.
Result<Money> payment_unallocated(Conn& c, std::int64_t doc_id);
