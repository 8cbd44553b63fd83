/*
 * Builds the register by setting two views of each asset side by side: what the schedule says
 * should be depreciated, and what the documents and opening balances already hold. A row's cut-off
 * month comes from its disposal if one counts by the date, else from the register month. Totals
 * over the rows not disposed of are returned next to the ledger balances, and differences are left
 * for the caller to compare.
 */
#include "ledger/assets/asset_register.h"

#include <algorithm>

#include "ledger/assets/asset_months.h"
#include "ledger/assets/asset_queries.h"
#include "ledger/assets/depreciation_amounts.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"

namespace {

Result<Money> account_balance(Conn& c, std::string_view key, std::string_view as_of) {
  const std::int64_t account = TRY(account_by_key(c, key));
  return sql_i64(c,
                 "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN journal_entries e ON e.id = "
                 "l.entry_id\n"
                 "             WHERE l.account_id = ?1 AND e.date <= ?2",
                 account, as_of);
}

Result<AssetRow> row_build(Conn& c, const FixedAsset& a, std::string_view as_of, std::int64_t register_month,
                           std::optional<std::int64_t> first) {
  AssetRow r;
  r.id = a.id;
  r.code = a.code;
  r.name = a.name;
  r.category = a.category;
  r.acquired = a.acquired;
  r.cost = a.cost;
  r.salvage = a.salvage;
  r.life_months = a.life_months;
  r.start_month = a.start_month;
  r.same_month = a.same_month;
  // Kept in a local until the return, because disposal points into it.
  auto found = asset_disposal_get(c, a.id);
  if (!found) return fail(found.error());
  // A disposal after the date does not count yet.
  const AssetDisposal* disposal = *found && (*found)->date <= as_of ? &**found : nullptr;
  const std::int64_t k = disposal ? disposal_last_month(a.same_month, disposal->date) : register_month;

  r.accumulated = accumulated_through(a, k);
  // Months before the first open one count as booked, but never beyond k. For 10000 a month from
  // 2024-01, an opening on 2024-12-31 and k at 2025-03, this is 120000; three posted months make
  // booked 150000.
  const Money opening = first ? accumulated_through(a, std::min(k + 1, *first) - 1) : 0;
  // Added in 128 bits so that bound_check sees the true sum before it is narrowed.
  const i128 booked = static_cast<i128>(TRY(posted_depreciation_booked(c, a.id, k, as_of))) + opening;
  TRYV(bound_check(booked));
  r.booked = static_cast<Money>(booked);
  r.unposted = r.accumulated - r.booked;
  r.book_value = a.cost - r.accumulated;
  r.monthly = div_round(a.cost - a.salvage, a.life_months);
  // The order matters: a counting disposal wins over the depreciation position, whatever has
  // accumulated.
  if (disposal)
    r.status = AssetStatus::Disposed;
  else if (register_month < month_index(a.start_month))
    r.status = AssetStatus::NotStarted;
  else if (r.accumulated < a.cost - a.salvage)
    r.status = AssetStatus::Active;
  else
    r.status = AssetStatus::Fully;
  if (disposal) {
    r.disposed_on = disposal->date;
    r.disposal_doc_id = disposal->doc_id;
    r.proceeds = disposal->proceeds;
  }
  return r;
}

}  // namespace

Result<AssetsRegister> assets_register_build(Conn& c, std::string_view as_of) {
  TRYV(date_valid(as_of));
  const std::int64_t month = month_index(as_of);
  // 2025-06-30 gives June, 2025-06-29 gives May.
  const std::int64_t register_month = is_month_last_date(as_of) ? month : month - 1;
  const std::optional<std::int64_t> first = TRY(opening_first_month(c));

  AssetsRegister out;
  out.as_of = std::string(as_of);
  i128 cost = 0, booked = 0;
  for (const FixedAsset& a : TRY(assets_all(c))) {
    if (a.acquired > as_of) continue;
    AssetRow r = TRY(row_build(c, a, as_of, register_month, first));
    // Disposed assets stay listed but leave the totals, as their cost and depreciation have left
    // the ledger accounts.
    if (r.status != AssetStatus::Disposed) {
      cost += r.cost;
      booked += r.booked;
    }
    out.rows.push_back(std::move(r));
  }
  TRYV(bound_check(cost));
  TRYV(bound_check(booked));
  out.register_cost = static_cast<Money>(cost);
  out.register_booked = static_cast<Money>(booked);
  out.books_cost = TRY(account_balance(c, "acc.fixed_assets", as_of));
  // The balance is debit less credit, so a credit balance is negated to compare with
  // register_booked.
  out.books_accumulated = -TRY(account_balance(c, "acc.accum_dep", as_of));
  return out;
}
