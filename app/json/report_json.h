/*
 * Declares one converter per report, each taking a finished result by const reference and
 * returning a complete JSON document. Lists of rows come out as a bare array and the structured
 * statements as an object. The signatures have no error result, so a failed report has to be
 * answered before its converter is called.
 */
#pragma once
// The answers of the statement and report commands, written as compact JSON
// with the keys in the order the interface reads them.
#include <string>
#include <vector>

#include "ledger/reports/balance_sheet.h"
#include "ledger/reports/cash_flow.h"
#include "ledger/reports/equity_changes.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/integrity_checks.h"
#include "ledger/reports/monthly_summary.h"
#include "ledger/reports/notes.h"
#include "ledger/reports/stock_report.h"
#include "ledger/reports/trial_balance.h"
#include "ledger/reports/vat_report.h"

// With no rows the answer is the text [], not an empty string.
std::string trial_balance_to_json(const std::vector<TrialBalanceRow>& rows);
std::string vat_summary_to_json(const VatSummary& s);
std::string income_statement_to_json(const IncomeStatement& s);
std::string balance_sheet_to_json(const BalanceSheet& s);
std::string cash_flow_to_json(const CashFlow& s);
std::string equity_changes_to_json(const EquityChanges& s);
std::string fin_notes_to_json(const FinNotes& s);
std::string vat_return_to_json(const VatReturn& s);
std::string monthly_summary_to_json(const std::vector<MonthlySummaryRow>& rows);
std::string stock_report_to_json(const std::vector<StockReportRow>& rows);
std::string integrity_checks_to_json(const std::vector<CheckResult>& checks);
