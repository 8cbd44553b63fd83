#pragma once
// "السطر {}: ", the start of a message about one document line (from 1).
#include <cstddef>
#include <string>

#include "ledger/core/money.h"

inline std::string line_prefix(std::size_t line_no) {
  return "السطر " + integer_format(static_cast<std::int64_t>(line_no)) + ": ";
}
