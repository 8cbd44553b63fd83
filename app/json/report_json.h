#pragma once
// The answers of the statement and report commands, written as compact JSON
// with the keys in the order the interface reads them.
#include <string>
#include <vector>

#include "ledger/balance_sheet.h"
#include "ledger/cash_flow.h"
#include "ledger/equity_changes.h"
#include "ledger/income_statement.h"
#include "ledger/integrity_checks.h"
#include "ledger/monthly_summary.h"
#include "ledger/notes.h"
#include "ledger/stock_report.h"
#include "ledger/trial_balance.h"
#include "ledger/vat_report.h"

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
