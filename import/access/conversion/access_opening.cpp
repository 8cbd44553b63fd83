/*
 * Puts the converted documents in posting order, then replays their stock movements to find how
 * much opening stock each item needs. access_docs_order must run first: access_opening relies on
 * both the sorted list and the start date it sets. The replay only simulates, and the result is
 * posted as one opening document. Sums are kept in 128 bits and brought back to 64 at the end.
 */
#include "import/access/conversion/access_opening.h"

#include <algorithm>

#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/posting/opening_balances.h"

namespace {

// Clamps to the nearest 64-bit limit instead of wrapping round.
std::int64_t held(i128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

// Thousandths as units, without trailing zeros: 2500 gives 2.5.
std::string units(std::int64_t milli) {
  std::string whole = integer_format(milli / 1000);
  std::int64_t frac = milli % 1000;
  if (frac == 0) return whole;
  std::string f = std::to_string(frac < 0 ? -frac : frac);
  // Restores the leading zeros the number lost: 2050 leaves 50, padded to "050", then cut to "05",
  // giving 2.05.
  f.insert(0, 3 - f.size(), '0');
  while (f.back() == '0') f.pop_back();
  // Division drops the sign when the whole part is zero, so -500 needs it put back to read -0.5.
  if (milli < 0 && milli > -1000) whole = "-0";
  return whole + "." + f;
}

}  // namespace

Status access_docs_order(AccessWork& w) {
  // Kinds compare by their position in AccessDocKind, so reordering that enum changes both the
  // posting order and the low points access_opening finds.
  std::ranges::stable_sort(w.docs, [](const AccessDoc& a, const AccessDoc& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.access_id < b.access_id;
  });
  if (!w.docs.empty()) {
    w.report.start = w.docs.front().date;
  } else {
    auto today = TRY(sql_opt_text(w.c, "SELECT date('now', 'localtime')"));
    w.report.start = today.value_or("");
  }
  return {};
}

Status access_opening(AccessWork& w) {
  // Per stock item: the opening quantity and the running balance's low point.
  struct Run {
    std::int64_t q0 = 0;
    i128 balance = 0;
    i128 lowest = 0;
  };
  std::map<std::int64_t, Run> runs;  // by new item id
  for (const AccessItem& i : w.data.items) {
    if (!i.track_stock) continue;
    auto ref = w.items.find(i.id);
    // When an Access number repeats, w.items holds the last item, and the earlier ones are passed
    // over here and in the second loop.
    if (ref == w.items.end() || ref->second.source != &i) continue;
    std::int64_t q0 = i.opening_milli;
    if (q0 < 0) {
      w.warnings.add(fill("الصنف رقم {} رصيده الافتتاحي في Access بالسالب، فاتعامل كصفر.", {num(i.id)}));
      q0 = 0;
    }
    // The low point starts at the opening quantity, so an item without movements gets no top-up.
    runs[ref->second.id] = Run{q0, q0, q0};
  }
  for (const AccessDoc& d : w.docs) {
    const auto* t = std::get_if<TradeDoc>(&d.doc);
    // Vouchers move no stock.
    if (!t) continue;
    const bool out = t->kind == TradeKind::Sale || t->kind == TradeKind::PurchaseReturn;
    for (const TradeLine& l : t->lines) {
      if (!l.item_id) continue;
      auto r = runs.find(*l.item_id);
      if (r == runs.end()) continue;
      r->second.balance += out ? -static_cast<i128>(l.qty_milli) : static_cast<i128>(l.qty_milli);
      r->second.lowest = std::min(r->second.lowest, r->second.balance);
    }
  }
  Opening o;
  o.date = w.report.start;
  i128 value = 0;
  for (const AccessItem& i : w.data.items) {
    auto ref = w.items.find(i.id);
    if (ref == w.items.end() || ref->second.source != &i) continue;
    auto r = runs.find(ref->second.id);
    if (r == runs.end()) continue;
    std::int64_t q0 = r->second.q0;
    // The shortfall is added so that the replayed balance never drops below zero. An opening of
    // 2000, a sale of 5000 and then a purchase of 4000 run to -3000 and 1000, so the opening
    // becomes 5000.
    if (r->second.lowest < 0) {
      const std::int64_t s = held(-r->second.lowest);
      w.warnings.add(fill("الصنف رقم {}: المبيعات في Access عدّت الرصيد بـ {}، فالكمية دي اتزودت على الرصيد الافتتاحي بسعر التكلفة.",
                          {num(i.id), units(s)}));
      q0 = held(static_cast<i128>(q0) + s);
    }
    if (q0 <= 0) continue;
    const std::int64_t cost = std::max<std::int64_t>(i.cost, 0);
    o.items.push_back({ref->second.id, q0, cost});
    // Quantities are in thousandths, so 2500 at a cost of 300 adds 750.
    value += div_round128(static_cast<i128>(q0) * cost, 1000);
  }
  if (o.items.empty()) return {};
  const std::int64_t v = held(value);
  // Stock at no cost has no value to carry: a zero account line would be
  // refused, and with it every sale of that stock.
  const std::int64_t inventory = TRY(account_by_key(w.c, "acc.inventory"));
  const std::int64_t capital = TRY(account_by_key(w.c, "acc.capital"));
  if (v > 0) {
    o.accounts.push_back({inventory, v, 0});
    o.accounts.push_back({capital, 0, v});
  }
  auto sp = TRY(Savepoint::begin(w.c, "access_doc"));
  auto posted = opening_doc_post_in_tx(w.c, o);
  if (!posted) {
    sp.rollback();
    w.report.opening_error = error_text(posted.error());
    return {};
  }
  TRYV(sp.release());
  w.report.opening_items = static_cast<std::int64_t>(o.items.size());
  w.report.opening_value = v;
  return {};
}
