/*
 * Reads the account movements of the period once and adds them into four rows of five columns,
 * then sums those rows into the closing row. Movements are debit-positive, so they are subtracted
 * to show equity and profit as positive figures. The same movements are rearranged as a balance
 * sheet, and any gap between the two equity totals is handed back in the result rather than raised
 * as an error.
 */
#include "ledger/reports/equity_changes.h"

#include <array>
#include <optional>

#include "ledger/core/try.h"
#include "ledger/reports/account_balances.h"
#include "ledger/reports/account_movements.h"
#include "ledger/reports/balance_sheet.h"

namespace {

using Row5 = std::array<Money, 5>;

EquityRow row_of(std::string label, const Row5& v) {
  EquityRow r{std::move(label), {v.begin(), v.end()}};
  Money sum = 0;
  for (Money x : v) sum += x;
  r.values.push_back(sum);
  return r;
}

}  // namespace

Result<EquityChanges> equity_changes_build(Conn& c, const std::string& from, const std::string& to) {
  auto [f, t] = TRY(period_check(from, to));
  auto rows = TRY(account_movements(c, f, t));
  auto capital = account_id_opt(c, "acc.capital");
  auto retained = account_id_opt(c, "acc.retained");
  auto partners = account_id_opt(c, "acc.partners");

  // The rows start at zero because the loop below only adds to them.
  Row5 opening{}, profit{}, increases{}, decreases{}, closing{};
  for (const auto& r : rows) {
    if (is_income_type(r.type)) {
      // No closing entries: earlier results stand with the retained earnings.
      opening[1] -= r.before;
      // A sale that credits 50000 has a movement of -50000 and so adds 50000 to the profit column.
      profit[4] -= r.movement();
      continue;
    }
    if (r.type != "equity") continue;
    // A key that is not bound matches no account, so its account falls through to column 3. If two
    // keys name one account, the earlier test wins and it is counted once.
    std::size_t col = capital && r.id == *capital     ? 0
                      : retained && r.id == *retained ? 1
                      : partners && r.id == *partners ? 2
                                                      : 3;
    opening[col] -= r.before;
    // Increases and decreases are gross: 200 credited and 50 debited on one account show as 200
    // and -50, not as 150.
    increases[col] += r.credit;
    decreases[col] -= r.debit;
  }
  for (std::size_t i = 0; i < 5; ++i) closing[i] = opening[i] + profit[i] + increases[i] + decreases[i];

  EquityChanges ec;
  ec.from = from;
  ec.to = to;
  ec.columns = {"رأس المال", "أرباح محتجزة", "جاري الشركاء", "حقوق ملكية أخرى", "أرباح الفترة"};
  ec.rows = {row_of("الرصيد في بداية الفترة", opening), row_of("صافي ربح (خسارة) الفترة", profit),
             row_of("الزيادات (إضافات رأس مال، إيداعات)", increases), row_of("النقص (مسحوبات، توزيعات)", decreases),
             row_of("الرصيد في نهاية الفترة", closing)};
  // The balance sheet as of `to` is arranged from the same reading of the
  // lines: each account's closing figure is its balance on that date.
  std::vector<AccountBalance> balances;
  balances.reserve(rows.size());
  for (const auto& r : rows) balances.push_back({r.id, r.code, r.name, r.type, r.category, r.closing()});
  auto bs = balance_sheet_from(to, balances);
  ec.balance_sheet_total = bs.total_equity;
  // This relies on the closing row being last in the rows and the total being last in its values.
  ec.difference = ec.rows.back().values.back() - ec.balance_sheet_total;
  return ec;
}
