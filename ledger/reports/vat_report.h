#pragma once
// VAT of the trade documents over a period, and the VAT return of a year
// month by month with what the VAT accounts' movement says was paid. A voided
// document counts in its own period and is taken off in its reversal's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/core/error.h"
#include "ledger/core/money.h"
#include "ledger/core/sqlite.h"

struct VatSummary {
  Money sales_vat = 0;
  Money sales_returns_vat = 0;
  Money purchases_vat = 0;
  Money purchase_returns_vat = 0;
  Money output = 0;  // sales_vat − sales_returns_vat
  Money input = 0;   // purchases_vat − purchase_returns_vat
  Money net = 0;     // output − input: positive is owed
  bool operator==(const VatSummary&) const = default;
};

struct VatReturnMonth {
  std::string month;  // "YYYY-MM"
  Money sales = 0;      // net of returns, before VAT
  Money output = 0;
  Money purchases = 0;  // net of returns, before VAT
  Money input = 0;
  Money net = 0;
  Money start = 0;  // the VAT accounts' balance (credit positive) before the month
  Money paid = 0;   // start + net − end
  Money end = 0;    // the same before the next month
  bool operator==(const VatReturnMonth&) const = default;
};

struct VatReturn {
  std::int64_t year = 0;
  std::vector<VatReturnMonth> months;  // January first
  std::int64_t vat_out_account = 0;    // the account of acc.vat_out
  bool operator==(const VatReturn&) const = default;
};

// The VAT (or the amount before VAT) of the documents of a kind dated from
// `from` to `to`, less that of the voided ones whose reversal is dated there.
Result<Money> trade_vat_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to);
Result<Money> trade_net_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to);

// An absent or empty end is open.
Result<VatSummary> vat_summary_build(Conn& c, const std::optional<std::string>& from,
                                     const std::optional<std::string>& to);

// credit − debit of the two accounts over the lines dated before `before`,
// the opening-balances document's lines always included.
Result<Money> vat_accounts_balance(Conn& c, std::int64_t account1, std::int64_t account2, std::string_view before);

// The year must lie in 2000..2100.
Result<VatReturn> vat_return_build(Conn& c, std::uint32_t year);

// The months of a year: "YYYY-MM", its first and last day, and the first day
// of the month after.
struct YearMonth {
  std::string month, from, to, next;
};
std::vector<YearMonth> year_months(std::int64_t year);
