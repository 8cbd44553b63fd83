#pragma once
// The settlement state of an invoice as JSON: the "status" entry that the
// document view and the dashboard's latest invoices both carry, and the
// document view's whole status object.
#include <string_view>

#include "app/json/json_out.h"
#include "ledger/core/json.h"
#include "ledger/posting/invoice_status.h"

// Writes "status": "paid" | "partial" | "unpaid" | "voided" into the open
// object.
void invoice_status_to_json(OJson& obj, std::string_view status);
void invoice_status_to_json(JsonOut& out, std::string_view status);

// {"total", "returned", "allocated", "outstanding", "status", "paid_date"}.
OJson invoice_status_object(const InvoiceStatus& s);
