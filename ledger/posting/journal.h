#pragma once
// Posting of a document's one journal entry under the rules of the books:
// one-sided non-negative lines on active accounts, at least two lines with
// amounts, debits equal to credits.
#include <cstdint>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"

// Lines whose two sides are 0 are dropped; the rest keep their order. All
// line checks run before anything is written.
Status journal_entry_post(Conn& c, std::int64_t doc_id, std::string_view date, std::string_view memo,
                          const std::vector<JLine>& lines);
