#pragma once
// Stock counts: the counted difference of each item becomes a stock move at
// the item's cost and a journal entry against the shortage and surplus
// accounts.
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// Opens and commits its own transaction: the caller must hold none open.
Result<PostedDoc> adjustment_doc_post(Conn& c, std::string_view date, std::string_view note,
                                      const std::vector<AdjustLine>& lines);
