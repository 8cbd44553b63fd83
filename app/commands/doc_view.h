#pragma once
// One document as the document view shows it: header and lines, the
// settlement of an invoice, the allocations that touch it, what is left of a
// voucher, and its journal entry.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/json.h"
#include "ledger/posting/doc_queries.h"
#include "ledger/posting/invoice_status.h"

struct DocView {
  LoadedDoc doc;
  std::optional<InvoiceStatus> status;  // sales and purchase invoices only
  std::vector<DocAllocation> allocations;
  std::optional<Money> unallocated;  // receipts and payments with a party only
  std::vector<EntryLine> entry;
};

// "المستند مش موجود" for an id that names no document.
Result<DocView> doc_view_load(Conn& c, std::int64_t doc_id);

// {"doc", "status", "allocations", "unallocated", "entry"}.
OJson doc_view_to_json(const DocView& v);

Reply cmd_doc_get(const Call& call);
