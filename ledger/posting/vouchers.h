#pragma once
// Receipt and payment vouchers of the thirteen types: one amount between a
// cash or bank account (or, for the three settlements, an expense or revenue
// account) and the counter account the type decides.
#include <string_view>

#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"
#include "ledger/posting/voucher_rules.h"

const VoucherRule& voucher_rule(VoucherType t);
std::string_view voucher_type_label(VoucherType t);

// One transaction of its own.
Result<PostedDoc> voucher_doc_post(Conn& c, const Voucher& v);
// The body, on the caller's open transaction or savepoint (the import).
Result<PostedDoc> voucher_doc_post_in_tx(Conn& c, const Voucher& v);
