#pragma once
// The opening balances a company brings along when it starts its books here:
// account balances, customer and supplier balances, stock at cost and what
// each employee is owed and owes, posted once as the one document of kind
// "opening". The subledgers must agree with their control accounts, and the
// control accounts are posted from the subledger lines only, so that every
// customer, supplier and employee balance carries its party or employee.
#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// One transaction of its own.
Result<PostedDoc> opening_doc_post(Conn& c, const Opening& o);
// The body, on the caller's open transaction or savepoint (the import).
Result<PostedDoc> opening_doc_post_in_tx(Conn& c, const Opening& o);
