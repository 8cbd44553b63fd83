#pragma once
// The Access payments turned into receipts from customers and payments to
// suppliers, each on the cash box or the bank as its method says.
#include <string_view>

#include "import/access/conversion/access_work.h"
#include "ledger/core/error.h"

// A method the old program wrote for cash (or none at all).
bool is_cash_method(std::string_view method);

Status access_payments(AccessWork& w);
