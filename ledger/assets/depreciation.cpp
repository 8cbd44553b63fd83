/*
 * Posts the missing depreciation up to a given month, one journal document per month, dated on its
 * last day. A first pass collects each asset's range and the months already posted; a second walks
 * the calendar and gathers what is due. Amounts of locked months roll forward into the first open
 * month's document but keep their own month in asset_depreciation. Posted months are skipped, so
 * repeating a run posts nothing new, and a month whose document was voided is picked up again.
 */
#include "ledger/assets/depreciation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ledger/assets/asset_months.h"
#include "ledger/assets/asset_queries.h"
#include "ledger/assets/depreciation_amounts.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/audit.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"

namespace {

// One asset's months that this run may post.
struct Due {
  FixedAsset asset;
  // Both ends are month indexes and inclusive.
  std::int64_t from = 0;
  std::int64_t to = 0;
  // Read once before anything is posted; the run visits each month once, so it need not be
  // refreshed.
  std::set<std::string> posted;

  bool due_in(std::int64_t m) const {
    return m >= from && m <= to && monthly_depreciation(asset, m) > 0 && !posted.contains(month_text(m));
  }
};

// One asset's amounts in one document: its own month and any locked months
// carried into it.
struct Part {
  std::size_t due = 0;  // index into the list of Due
  std::vector<std::pair<std::int64_t, Money>> months;
};

// The first month whose last day falls after the lock date; every earlier
// month is locked. None without a lock.
Result<std::optional<std::int64_t>> first_open_month(Conn& c) {
  std::optional<std::string> lock = TRY(lock_date_get(c));
  if (!lock) return std::optional<std::int64_t>{};
  const std::int64_t m = month_index(*lock);
  // A lock on 2025-03-31 opens April. A lock on 2025-03-15 leaves March open, since its document
  // is dated 2025-03-31.
  return std::optional<std::int64_t>(month_last_date(m) <= *lock ? m + 1 : m);
}

Result<PostedDoc> month_post(Conn& c, std::int64_t m, const std::vector<Due>& dues, const std::vector<Part>& parts,
                             std::int64_t expense, std::int64_t accumulated) {
  const std::string date = month_last_date(m);
  const std::string note = "إهلاك شهر " + month_text(m);
  NewDoc d;
  d.kind = "journal";
  d.date = date;
  d.voucher_type = "depreciation";
  d.note = note;
  const PostedDoc doc = TRY(doc_insert(c, d));

  std::vector<JLine> lines;
  i128 total = 0;
  for (const Part& p : parts) {
    const FixedAsset& a = dues[p.due].asset;
    i128 amount = 0;
    // One row per month but a single pair of journal lines per asset, so carried months remain
    // separately traceable.
    for (const auto& [month, value] : p.months) {
      amount += value;
      TRYV(sql_run(c, "INSERT INTO asset_depreciation (doc_id, asset_id, month, amount) VALUES (?1, ?2, ?3, ?4)",
                   doc.id, a.id, month_text(month), value));
    }
    // Must come before the casts to Money below.
    TRYV(bound_check(amount));
    const std::string memo = a.code + " " + a.name;
    lines.push_back(JLine{expense, std::nullopt, std::nullopt, static_cast<Money>(amount), 0, memo});
    lines.push_back(JLine{accumulated, std::nullopt, std::nullopt, 0, static_cast<Money>(amount), memo});
    total += amount;
  }
  TRYV(bound_check(total));
  TRYV(journal_entry_post(c, doc.id, date, note, lines));
  TRYV(doc_totals_set(c, doc.id, static_cast<Money>(total), 0, static_cast<Money>(total)));
  TRYV(audit_log_write(c, audit_action::post, doc.id, "depreciation"));
  return doc;
}

}  // namespace

Result<std::vector<PostedDoc>> depreciation_post_through(Conn& c, std::string_view through) {
  // Adding a day lets the date check refuse a month such as "2025-13" before month_index would
  // clamp it to 12.
  TRYV(date_valid(std::string(through) + "-01"));
  return posting_tx(c, [&]() -> Result<std::vector<PostedDoc>> {
    const std::int64_t t = month_index(through);
    const std::optional<std::int64_t> first = TRY(opening_first_month(c));

    std::vector<Due> dues;
    std::optional<std::int64_t> earliest;
    for (FixedAsset& a : TRY(assets_all(c))) {
      // The disposal catches up its own months, so a disposed asset is left out here.
      if (TRY(asset_disposal_get(c, a.id))) continue;
      const std::int64_t start = month_index(a.start_month);
      // start is computed beforehand because a is moved from here; later lines must read
      // due.asset.
      Due due{std::move(a), std::max(start, first.value_or(start)), 0, {}};
      due.to = std::min(t, life_last_month(due.asset));
      if (due.from > due.to) continue;
      due.posted = TRY(depreciation_months_posted(c, due.asset.id));
      // Finds the asset's first gap, which may lie before months already posted when an earlier
      // document was voided.
      for (std::int64_t m = due.from; m <= due.to; ++m) {
        if (!due.due_in(m)) continue;
        if (!earliest || m < *earliest) earliest = m;
        break;
      }
      dues.push_back(std::move(due));
    }
    std::vector<PostedDoc> out;
    // With nothing due, the run ends before the accounts and the lock are looked up.
    if (!earliest) return out;

    const std::int64_t expense = TRY(account_by_key(c, "acc.dep_expense"));
    const std::int64_t accumulated = TRY(account_by_key(c, "acc.accum_dep"));
    const std::optional<std::int64_t> open = TRY(first_open_month(c));
    std::int64_t last = *earliest;
    for (const Due& d : dues) last = std::max(last, d.to);
    // The first open month carries the locked ones even when nothing of its own is due.
    if (open) last = std::max(last, std::min(t, *open));

    // Amounts of locked months wait, per asset, for the first open month.
    std::map<std::size_t, std::vector<std::pair<std::int64_t, Money>>> carried;
    // With a lock on 2025-03-31 and January to May due, the first three months are carried,
    // April's document holds four months and May's holds one.
    for (std::int64_t m = *earliest; m <= last; ++m) {
      std::map<std::size_t, std::vector<std::pair<std::int64_t, Money>>> months = std::move(carried);
      // A moved-from map has no guaranteed content, so it is emptied explicitly.
      carried.clear();
      for (std::size_t i = 0; i < dues.size(); ++i)
        if (dues[i].due_in(m)) months[i].emplace_back(m, monthly_depreciation(dues[i].asset, m));
      if (open && m < *open) {
        carried = std::move(months);
        continue;
      }
      // An open month with nothing due or carried gets no document.
      if (months.empty()) continue;
      std::vector<Part> parts;
      // The map is ordered by index, so the lines follow the order of dues.
      for (auto& [i, list] : months) parts.push_back(Part{i, std::move(list)});
      out.push_back(TRY(month_post(c, m, dues, parts, expense, accumulated)));
    }
    // Everything due lies in the locked period: no document can carry it.
    if (!carried.empty()) return fail(error_period_locked(TRY(lock_date_get(c)).value_or("")));
    return out;
  });
}
