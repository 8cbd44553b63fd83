#pragma once
// Posting of sale and purchase invoices and their returns: checks, the
// document and its lines, stock at moving-average cost, the document
// discount spread over the lines, VAT, and the journal entry.
#include <cstdint>

#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// One transaction of its own.
Result<PostedDoc> trade_doc_post(Conn& c, const TradeDoc& d);
// The body, on the caller's open transaction or savepoint (the import).
Result<PostedDoc> trade_doc_post_in_tx(Conn& c, const TradeDoc& d);
