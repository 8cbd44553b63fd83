#pragma once
// The converted documents posted one by one through the ledger's own posting
// bodies, each in a savepoint of its own so that a refused document is
// reported and the rest go on; then the Access allocations of payments to
// invoices, held to what is still open on both.
#include "import/access/conversion/access_work.h"
#include "ledger/core/error.h"

Status access_docs_post(AccessWork& w);
Status access_allocations(AccessWork& w);
