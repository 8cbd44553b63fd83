/*
 * Derives a period's cash flow from one list of account movements and one query for the proceeds
 * of asset disposals. Accounts are sorted by type and category into profit, working capital,
 * investing and financing, while the cash accounts supply only the starting and closing book
 * balances. Depreciation and disposal gains are added back in operating and taken off again in
 * investing, so they move between sections without changing the net change. The closing cash is
 * computed from the sections and then set against the books.
 */
#include "ledger/reports/cash_flow.h"

#include <optional>
#include <tuple>

#include "ledger/core/try.h"
#include "ledger/reports/account_movements.h"

namespace {

// An unset key and an account without a row both give 0, so the caller adds the result without a
// case of its own.
Money movement_of(const std::vector<AccountMovement>& rows, const std::optional<std::int64_t>& id) {
  if (!id) return 0;
  for (const auto& r : rows)
    if (r.id == *id) return r.movement();
  return 0;
}

// Proceeds of the disposals dated in the period, less those of disposals
// whose reversal is dated in it: a voided disposal's cash leaves when the
// void is dated, as every other figure here does through its journal lines.
// The few disposals are looked up in the reversals, not every reversal in
// the disposals.
Result<Money> disposal_proceeds(Conn& c, std::string_view from, std::string_view to) {
  // A sum over no rows is NULL, and one NULL would turn the whole difference into NULL, hence a
  // coalesce around each part.
  return sql_i64(c,
                 "SELECT coalesce((SELECT sum(proceeds) FROM asset_disposals WHERE date >= ?1 AND date <= ?2), 0) - "
                 "coalesce((SELECT sum(x.proceeds) FROM asset_disposals x CROSS JOIN voided v ON v.doc_id = x.doc_id "
                 "WHERE v.reversal_date >= ?1 AND v.reversal_date <= ?2), 0)",
                 from, to);
}

}  // namespace

Result<CashFlow> cash_flow_build(Conn& c, const std::string& from, const std::string& to) {
  auto [f, t] = TRY(period_check(from, to));
  auto rows = TRY(account_movements(c, f, t));

  CashFlow cf;
  cf.from = from;
  cf.to = to;
  // A movement is debit less credit: revenue of 230000 moves by -230000 and raises the profit, an
  // expense of 5000 lowers it.
  for (const auto& r : rows)
    if (is_income_type(r.type)) cf.net_profit -= r.movement();

  Money depreciation = movement_of(rows, account_id_opt(c, "acc.dep_expense"));
  Money gains_losses =
      movement_of(rows, account_id_opt(c, "acc.asset_gain")) + movement_of(rows, account_id_opt(c, "acc.asset_loss"));
  if (depreciation != 0) cf.adjustments.push_back({"(+) إهلاك الأصول الثابتة", depreciation});
  if (gains_losses != 0) cf.adjustments.push_back({"(−) أرباح / (+) خسائر بيع أصول ثابتة", gains_losses});

  auto fixed_category = account_category_opt(c, "acc.fixed_assets");
  auto loans_category = account_category_opt(c, "acc.loans");

  // One group per (category, side), in the order first met.
  std::vector<std::tuple<std::string, std::string, Money>> groups;
  // Fixed assets and loans are held back for investing and financing. While their key is unset
  // they stay in working capital, so their movement still reaches the net change.
  for (const auto& r : rows) {
    bool asset = r.type == "asset" && !r.is_cash && (!fixed_category || *fixed_category != r.category);
    bool liability = r.type == "liability" && !r.is_cash && (!loans_category || *loans_category != r.category);
    if (!asset && !liability) continue;
    std::string category = r.category.empty() ? "أخرى" : r.category;
    std::size_t g = 0;
    while (g < groups.size() && !(std::get<0>(groups[g]) == category && std::get<1>(groups[g]) == r.type)) ++g;
    if (g == groups.size()) groups.emplace_back(category, r.type, 0);
    // Credit less debit is the effect on cash: customers owing 200000 more give -200000.
    std::get<2>(groups[g]) += r.credit - r.debit;
  }
  Money working_capital = 0;
  for (const auto& [category, type, amount] : groups) {
    if (amount == 0) continue;
    std::string label = (type == "asset" ? "(الزيادة) / النقص: " : "الزيادة / (النقص): ") + category;
    cf.working_capital.push_back({std::move(label), amount});
    working_capital += amount;
  }

  Money fixed_movement = 0, loans_movement = 0;
  for (const auto& r : rows) {
    if (fixed_category && r.type == "asset" && r.category == *fixed_category) fixed_movement += r.movement();
    if (loans_category && r.type == "liability" && r.category == *loans_category) loans_movement += r.movement();
  }
  Money proceeds = TRY(disposal_proceeds(c, f, t));
  // For an asset of cost 500000, half written off, sold for 300000: the gain is -50000 and the
  // fixed accounts move by -250000, so the base is -300000 and investing is 300000. What the
  // proceeds do not explain is purchases, here 0, so the two lines add up to investing.
  Money outflow_base = depreciation + gains_losses + fixed_movement;
  if (-outflow_base - proceeds != 0) cf.investing_lines.push_back({"(مدفوعات) شراء أصول ثابتة", -outflow_base - proceeds});
  if (proceeds != 0) cf.investing_lines.push_back({"متحصلات بيع أصول ثابتة", proceeds});
  cf.investing = -outflow_base;

  if (loans_movement != 0) cf.financing_lines.push_back({"الزيادة / (النقص) في القروض", -loans_movement});
  for (const auto& r : rows)
    if (r.type == "equity" && r.debit != r.credit)
      cf.financing_lines.push_back({r.name + " (إضافات / (مسحوبات))", r.credit - r.debit});
  for (const auto& l : cf.financing_lines) cf.financing += l.amount;

  cf.operating = cf.net_profit + depreciation + gains_losses + working_capital;
  cf.net_change = cf.operating + cf.investing + cf.financing;
  for (const auto& r : rows) {
    if (!r.is_cash) continue;
    cf.cash_start += r.before;
    cf.cash_books += r.closing();
  }
  cf.cash_end = cf.cash_start + cf.net_change;
  // A difference other than 0 is returned as a figure, not as an error.
  cf.difference = cf.cash_end - cf.cash_books;
  return cf;
}
