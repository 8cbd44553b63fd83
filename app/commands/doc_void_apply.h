#pragma once
// Voiding a document as the command does it: inside the shared handler frame
// (the database lock, the `voiding` permission, an exception rolled back and
// answered as a text), the reversal written in one transaction.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/dispatch/db_state.h"
#include "ledger/posting/posted_doc.h"

// The reversing document, or the error as the text the user sees.
std::expected<PostedDoc, std::string> doc_void_apply(DbState& state, std::int64_t doc_id, std::string_view date,
                                                     std::string_view reason);
