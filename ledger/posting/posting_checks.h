#pragma once
// Small checks that several postings share: cash accounts, the kind of a
// party, and returns that would exceed their invoice.
#include <cstdint>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/master/parties.h"

// The account's is_cash flag; refuses nothing itself (each caller words its
// own refusal) except a missing account.
Result<bool> cash_account_check(Conn& c, std::int64_t account_id);
Result<PartyKind> party_kind_get(Conn& c, std::int64_t party_id);
// Refuses a party of the other kind.
Status party_kind_expect(Conn& c, std::int64_t party_id, PartyKind expected);
// Refuses when the returns against the invoice, voided ones left out and the
// one being posted included, add up to more than the invoice's total.
Status returns_total_check(Conn& c, std::int64_t invoice_id, std::int64_t invoice_total);
