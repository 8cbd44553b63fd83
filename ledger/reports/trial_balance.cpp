/*
 * Resolves both ends of the period, then reshapes each account's movement into a trial balance
 * row, keeping the order in which account_movements returns them.
 */
#include "ledger/reports/trial_balance.h"

#include <algorithm>

#include "ledger/core/try.h"
#include "ledger/reports/account_movements.h"
#include "ledger/reports/report_period.h"

Result<std::vector<TrialBalanceRow>> trial_balance_rows(Conn& c, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  auto rows = TRY(account_movements(c, f, t));
  std::vector<TrialBalanceRow> out;
  out.reserve(rows.size());
  // A before of -20000 becomes opening debit 0 and opening credit 20000, so at most one is
  // nonzero.
  for (auto& r : rows)
    out.push_back({std::move(r.code), std::move(r.name), std::move(r.type), std::max<Money>(r.before, 0),
                   std::max<Money>(-r.before, 0), r.debit, r.credit, r.closing()});
  return out;
}
