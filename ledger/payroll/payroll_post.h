#pragma once
// Posting a month's sheet: one journal document of voucher type "payroll"
// dated the month's last day, its entry, one payslip row per line and the
// audit row, all in one transaction.
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/payroll_lines.h"
#include "ledger/posting/posted_doc.h"

// Every line is computed afresh; the first refused line, in sheet order, is
// reported and nothing is left behind.
Result<PostedDoc> payroll_sheet_post(Conn& c, std::string_view month, const std::vector<PayInput>& lines);
// The body, on the caller's open transaction or savepoint (the import).
Result<PostedDoc> payroll_sheet_post_in_tx(Conn& c, std::string_view month, const std::vector<PayInput>& lines);
