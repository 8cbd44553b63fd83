#pragma once
// Voiding by reversal. Posted rows are never changed, so a document is
// cancelled by a reversing document: kind "journal", voucher type
// "reversal", `ref_doc_id` naming the cancelled document, carrying the
// opposite journal lines, putting its stock back and removing its
// allocations. From then on the view `voided` lists the cancelled document.
#include <cstdint>
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// One transaction of its own: the reversing document, its entry, stock moves
// and item updates, the deleted allocations and the audit row, or nothing.
// Refuses a blank reason, the opening balances, a reversal, a document
// already voided, a date before the document, an invoice with live returns,
// depreciation of an asset disposed of since, stock used since, and a void
// that would leave an employee paid or repaid beyond his balance.
Result<PostedDoc> doc_void(Conn& c, std::int64_t doc_id, std::string_view date, std::string_view reason);
