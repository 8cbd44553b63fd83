#pragma once
// Manual journal entries: free debit and credit lines, kept away from the
// accounts whose movements belong to other postings.
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

// Opens and commits its own transaction: the caller must hold none open.
Result<PostedDoc> journal_doc_post(Conn& c, std::string_view date, std::string_view memo,
                                   const std::vector<JLine>& lines);
