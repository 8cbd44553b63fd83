#pragma once
// What is still open against a party or an invoice: the credit invoices with
// something outstanding, the vouchers with something left to allocate, and
// the lines of an invoice that can still be returned.
#include <vector>

#include "app/dispatch/dispatch.h"
#include "ledger/core/json.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/doc_queries.h"

// [{"id", "number", "date", "total", "outstanding"}].
OJson open_invoices_to_json(const std::vector<OpenInvoice>& list);
// [{"id", "kind", "number", "date", "voucher_type", "total", "unallocated"}].
OJson open_payments_to_json(const std::vector<OpenPayment>& list);
// [{"item_id", "account_id", "description", "qty_milli", "price", "discount_bp", "is_service"}].
OJson returnable_lines_to_json(const std::vector<ReturnableLine>& list);

Reply cmd_open_invoices(const Call& call);
Reply cmd_open_payments(const Call& call);
Reply cmd_returnable_lines(const Call& call);
