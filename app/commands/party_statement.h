#pragma once
// The statement of one customer or supplier over a period: the balance
// brought forward, each journal line of the party with the running balance,
// and the closing balance. A customer's balance is what the customer owes,
// a supplier's what is owed to the supplier; both are positive normally.
#include <cstdint>
#include <optional>
#include <string>

#include "app/dispatch/dispatch.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/ledger_statement.h"

// One row of a statement query, columns: date, document id, kind, number,
// memo, debit, credit. Advances `running` by sign × (debit − credit).
Result<LedgerRow> ledger_line_row_map(const Stmt& row, Money& running, int sign);

// An absent or empty end is open; a given end must be a date. The lines of
// the opening-balances document count in the opening whatever their date and
// never appear as rows; every other line of the party does, on any account,
// voided documents and their reversals alike, by date, document and line.
Result<LedgerStatement> party_statement_build(Conn& c, std::int64_t party_id, const std::optional<std::string>& from,
                                              const std::optional<std::string>& to);

Reply cmd_party_statement(const Call& call);
