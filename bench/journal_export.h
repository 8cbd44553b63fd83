#pragma once
// The book as a plain-text double-entry journal that the common command-line
// accounting tools read: one transaction per journal entry, dated as the
// entry, each line on an account named by its type and code
// ("asset:1101"), debits positive and credits negative, in plain decimals.
#include <cstdint>
#include <ostream>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// Writes every entry in the order it was posted; returns how many.
Result<std::int64_t> journal_export(Conn& c, std::ostream& out);
Result<std::int64_t> journal_export_file(Conn& c, const std::string& path);

// Hundredths as "-12.34", "0.05", "1234.00".
std::string journal_amount(std::int64_t hundredths);
