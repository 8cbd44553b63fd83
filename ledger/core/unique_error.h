#pragma once
// The error of a failed insert or update of master data: any uniqueness
// failure, whichever column caused it, becomes the record's one message.
#include <string_view>

#include "ledger/core/error.h"

LedgerError unique_error(const LedgerError& db_error, std::string_view message);
