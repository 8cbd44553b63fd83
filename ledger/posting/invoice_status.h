#pragma once
// Whether a document has been voided, and how far a sales or purchase
// invoice is settled by credit returns and allocated payments.
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct InvoiceStatus {
  Money total = 0;
  Money returned = 0;     // credit returns against it that are not voided
  Money allocated = 0;    // payments allocated to it; the total for a cash invoice
  Money outstanding = 0;  // may be negative when over-allocated
  std::string status;     // "paid", "partial", "unpaid" or "voided"
  std::optional<std::string> paid_date;  // only when "paid"
  bool operator==(const InvoiceStatus&) const = default;
};

// True when a reversing document refers to the document.
Result<bool> doc_is_voided(Conn& c, std::int64_t doc_id);

// The settlement state of a "sale" or "purchase" document.
Result<InvoiceStatus> invoice_status(Conn& c, std::int64_t doc_id);
