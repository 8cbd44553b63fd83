/*
 * Works out and posts the disposal of a fixed asset. After the first refusals it settles the last
 * month to depreciate, gathers the unposted months up to it, and adds up depreciation from three
 * sources: earlier postings, the opening balances and this catch-up. Their sum with the proceeds,
 * less the cost, is the gain or loss that balances the journal entry. The document is inserted
 * first because its id ties together the entry, the depreciation rows and the disposal row.
 */
#include "ledger/assets/asset_disposal.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ledger/assets/asset_months.h"
#include "ledger/assets/asset_queries.h"
#include "ledger/assets/depreciation_amounts.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/core/audit.h"
#include "ledger/core/settings.h"
#include "ledger/core/text.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/posting_checks.h"

namespace {

// Sums are built in i128 and checked here before the cast, so an oversized total becomes an error
// and not a wrapped amount.
Result<Money> narrow(i128 v) {
  TRYV(bound_check(v));
  return static_cast<Money>(v);
}

}  // namespace

Result<PostedDoc> asset_dispose_post(Conn& c, const Disposal& d) {
  TRYV(date_valid(d.date));
  return posting_tx(c, [&]() -> Result<PostedDoc> {
    const FixedAsset a = TRY(asset_get(c, d.asset_id));
    if (TRY(asset_disposal_get(c, a.id))) return invalid("الأصل ده اتستبعد بالفعل");
    if (d.date < a.acquired) return invalid("تاريخ الاستبعاد قبل تاريخ الشراء");
    if (d.proceeds < 0) return invalid("المتحصل مايبقاش سالب");
    TRYV(bound_check(d.proceeds));
    // Stays empty when nothing is received: a given account is then ignored and the acc.cash
    // setting is not even looked up.
    std::optional<std::int64_t> cash;
    if (d.proceeds > 0) {
      cash = d.cash_account_id ? *d.cash_account_id : TRY(account_by_key(c, "acc.cash"));
      if (!TRY(cash_account_check(c, *cash))) return invalid("المتحصل لازم يدخل خزينة أو بنك");
    }
    const std::int64_t through = disposal_last_month(a.same_month, d.date);
    // Depreciation of months after the disposal would stay in the books of an
    // asset that is gone.
    if (auto later = TRY(depreciation_posted_after(c, a.id, through)))
      return invalid("الأصل ده عليه إهلاك مرحّل لشهر " + *later +
                     " بعد تاريخ الاستبعاد. ألغي قيود الإهلاك دي الأول، وبعدين استبعده.");

    const std::optional<std::int64_t> first = TRY(opening_first_month(c));
    const std::int64_t start = month_index(a.start_month);
    const std::int64_t last = std::min(through, life_last_month(a));

    // The months still due are posted with the disposal itself.
    const std::set<std::string> posted = TRY(depreciation_months_posted(c, a.id));
    std::vector<std::pair<std::int64_t, Money>> catch_up;
    i128 caught = 0;
    // Months before the first postable one are left to the opening balances. Testing each month
    // against the posted set also catches a gap between posted months.
    for (std::int64_t m = std::max(start, first.value_or(start)); m <= last; ++m) {
      const Money amount = monthly_depreciation(a, m);
      if (amount <= 0 || posted.contains(month_text(m))) continue;
      catch_up.emplace_back(m, amount);
      caught += amount;
    }
    const Money catch_total = TRY(narrow(caught));
    // Covers months up to the earlier of `last` and the month before `first`. With 10000 a month
    // from 2024-01, a first month of 2025-04 and a disposal in 2025-02, that is 14 months, 140000.
    const Money opening_covered = first ? accumulated_through(a, std::min(last + 1, *first) - 1) : 0;
    const Money posted_before = TRY(posted_depreciation_through(c, a.id, last));
    const Money booked = TRY(narrow(static_cast<i128>(posted_before) + opening_covered));
    // Proceeds less book value: 1000000 received + 100000 posted + 50000 caught up - 1200000 cost
    // gives -50000, a loss.
    const i128 result = static_cast<i128>(d.proceeds) + posted_before + opening_covered + catch_total - a.cost;
    TRYV(bound_check(result));

    std::string note = trim(d.note);
    if (note.empty()) note = a.code + " " + a.name + ": " + (d.proceeds > 0 ? "بيع أصل" : "استبعاد أصل");

    NewDoc doc;
    doc.kind = "journal";
    doc.date = d.date;
    doc.voucher_type = "asset_disposal";
    doc.note = note;
    doc.cash_account_id = cash;
    const PostedDoc posted_doc = TRY(doc_insert(c, doc));

    const std::int64_t accumulated = TRY(account_by_key(c, "acc.accum_dep"));
    const std::int64_t expense = TRY(account_by_key(c, "acc.dep_expense"));
    const std::int64_t assets = TRY(account_by_key(c, "acc.fixed_assets"));
    auto line = [](std::int64_t account, Money debit, Money credit) {
      return JLine{account, std::nullopt, std::nullopt, debit, credit, ""};
    };
    // The catch-up's own credit to accumulated depreciation and the removal of
    // that same amount cancel, so only what was booked before is removed.
    std::vector<JLine> lines{line(expense, catch_total, 0), line(accumulated, booked, 0), line(assets, 0, a.cost)};
    if (cash) lines.push_back(line(*cash, d.proceeds, 0));
    // The gain and loss accounts are looked up on demand, so a break-even needs neither and a loss
    // needs no gain account.
    if (result > 0) lines.push_back(line(TRY(account_by_key(c, "acc.asset_gain")), 0, static_cast<Money>(result)));
    if (result < 0) lines.push_back(line(TRY(account_by_key(c, "acc.asset_loss")), static_cast<Money>(-result), 0));
    TRYV(journal_entry_post(c, posted_doc.id, d.date, note, lines));

    for (const auto& [m, amount] : catch_up)
      TRYV(sql_run(c, "INSERT INTO asset_depreciation (doc_id, asset_id, month, amount) VALUES (?1, ?2, ?3, ?4)",
                   posted_doc.id, a.id, month_text(m), amount));
    TRYV(sql_run(c, "INSERT INTO asset_disposals (doc_id, asset_id, date, proceeds) VALUES (?1, ?2, ?3, ?4)",
                 posted_doc.id, a.id, d.date, d.proceeds));
    // The totals carry the asset's cost, not the proceeds.
    TRYV(doc_totals_set(c, posted_doc.id, a.cost, 0, a.cost));
    TRYV(audit_log_write(c, audit_action::post, posted_doc.id, "asset_disposal"));
    return posted_doc;
  });
}
