#pragma once
// The statement and report commands: each reads its arguments, takes the
// database lock for the builder and writes the answer after releasing it.
#include "app/dispatch/dispatch.h"

Reply cmd_trial_balance(const Call& call);     // {from, to}
Reply cmd_vat_summary(const Call& call);       // {from, to}
Reply cmd_income_statement(const Call& call);  // {from, to}
Reply cmd_balance_sheet(const Call& call);     // {asOf}
Reply cmd_cash_flow(const Call& call);         // {from, to}, both required
Reply cmd_equity_changes(const Call& call);    // {from, to}, both required
Reply cmd_fin_notes(const Call& call);         // {asOf}
Reply cmd_vat_return(const Call& call);        // {year}
Reply cmd_monthly_summary(const Call& call);   // {year}
Reply cmd_stock_report(const Call& call);      // {from, to}
Reply cmd_integrity_checks(const Call& call);  // no arguments
