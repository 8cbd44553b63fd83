#pragma once
// The self-test of the books: thirteen pairs of figures that the postings
// keep equal (the journal, every control account against its sub-ledger, the
// items against their stock moves, the VAT accounts against the invoices, the
// allocations against the vouchers). Read only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct CheckResult {
  std::string name;
  bool ok = false;     // the two figures are equal
  std::string detail;  // "a / b", each divided by 100
  bool operator==(const CheckResult&) const = default;
};

// v / 100 as a 64-bit float in its shortest decimal form: 123456 gives
// 1234.56, 100 gives 1, -50 gives -0.5.
std::string check_figure(std::int64_t v);
void check_push(std::vector<CheckResult>& list, std::string name, std::int64_t a, std::int64_t b);

// The figures the checks compare.
Result<Money> account_balance(Conn& c, std::int64_t account_id);
Result<Money> suppliers_subledger_balance(Conn& c);
Result<Money> items_stock_value_total(Conn& c);
Result<std::int64_t> items_moves_mismatch_count(Conn& c);
Result<std::int64_t> items_negative_count(Conn& c);
Result<std::int64_t> services_with_stock_count(Conn& c);
// The kinds whose VAT an account carries; each is a fixed list in the SQL.
enum class VatKinds { Sales, Purchases };
// debit − credit of the key's account over the documents of the kinds and
// the reversals of such documents.
Result<Money> vat_account_movement(Conn& c, std::string_view key, VatKinds kinds);
Result<std::int64_t> vouchers_over_allocated_count(Conn& c);

// All thirteen, in order; any failure (a database error, a missing account
// key) ends the run with no list.
Result<std::vector<CheckResult>> integrity_checks_run(Conn& c);
