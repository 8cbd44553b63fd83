#pragma once
// The order the converted documents post in, the opening date it gives, and
// the opening stock: what Access recorded as opening quantity, topped up
// where its sales ran ahead of the stock, at the item's cost.
#include "import/access/conversion/access_work.h"
#include "ledger/core/error.h"

// By date, then goods in before goods out and cash last, then Access number;
// sets the report's start date (today's date without documents).
Status access_docs_order(AccessWork& w);
// Posts the opening stock in a savepoint of its own; its refusal is reported,
// not fatal.
Status access_opening(AccessWork& w);
