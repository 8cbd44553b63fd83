#pragma once
// The commands that write documents: sales, purchases and their returns,
// vouchers, stock counts, manual journal entries, the opening balances, the
// reversal that voids a document, and the allocation of a voucher to an
// invoice. Each answers the posted document as {"id","number"} (the
// allocation: null).
#include <cstdint>
#include <vector>

#include "app/dispatch/dispatch.h"
#include "app/dispatch/permission.h"
#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

// The allocation in a transaction of its own: a refused one leaves nothing,
// not even its audit row.
Status allocation_apply(Conn& c, std::int64_t payment_id, std::int64_t invoice_id, Money amount);

// What allocating the voucher asks of the user: what posting it asked
// (receipts for a customer receipt, treasury for every other type). For an id
// that is no voucher, either code, and the allocation refuses it.
Result<std::vector<Permission>> allocation_permission(Conn& c, std::int64_t payment_id);

Reply cmd_trade_post(const Call& call);
Reply cmd_voucher_post(const Call& call);
Reply cmd_adjustment_post(const Call& call);
Reply cmd_journal_post(const Call& call);
Reply cmd_opening_post(const Call& call);
// Answers the reversing document.
Reply cmd_doc_void(const Call& call);
Reply cmd_allocate(const Call& call);
