#pragma once
// A whole shop from its Access file into an empty set of books (the scratch
// database of the preview): company, parties, items, opening stock,
// invoices with their returns, receipts, payments and allocations, all
// through the ledger's posting bodies in one transaction. What cannot be
// posted is reported and left out; only a failure that leaves the books
// unusable ends the import, with nothing committed.
#include "import/access/access_data.h"
#include "import/access/conversion/access_report.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

Result<AccessReport> access_import(Conn& c, const AccessData& data);
