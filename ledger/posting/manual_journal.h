#pragma once
// Manual journal entries: free debit and credit lines, kept away from the
// accounts whose movements belong to other postings.
#include <string_view>
#include <vector>

#include "ledger/error.h"
#include "ledger/posted_doc.h"
#include "ledger/records.h"
#include "ledger/sqlite.h"

// Opens and commits its own transaction: the caller must hold none open.
Result<PostedDoc> journal_doc_post(Conn& c, std::string_view date, std::string_view memo,
                                   const std::vector<JLine>& lines);
