/*
 * Reads the dashboard's lists: best customers and items, items to reorder, customers over their
 * limit, recent sales and the total of unallocated vouchers. The two top lists work from running
 * totals, while the others read current rows or documents. Sums made in C++ are kept in 128 bits
 * and checked before they are narrowed. Ties in the top lists and in recent sales are settled by
 * id, so the same books give the same order.
 */
#include "ledger/reports/dashboard_lists.h"

#include <algorithm>
#include <unordered_map>

#include "ledger/core/money.h"
#include "ledger/core/try.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/reports/party_balances.h"
#include "ledger/reports/totals_sql.h"

namespace {

// The view points into the caller's optional, which must outlive it.
std::string_view from_or_open(const std::optional<std::string>& from) {
  return from ? std::string_view(*from) : kOpenFrom;
}

}  // namespace

Result<std::vector<TopCustomer>> top_customers_rows(Conn& c, const std::optional<std::string>& from,
                                                    std::string_view to) {
  // Each party's net sales of the period from its running totals.
  const std::string_view f = from_or_open(from);
  // The second select yields negated amounts, so the outer sum nets the two. A customer whose net
  // is 0 or below is left out, even if fewer than five remain.
  auto st = TRY(c.prepare(
      "SELECT p.id, p.name, x.s FROM (SELECT party_id, sum(amount) AS s FROM (" +
      totals_in_period("SELECT p.id AS party_id, t.amount AS amount FROM parties p "
                       "CROSS JOIN {} t ON t.party_id = p.id AND",
                       "SELECT p.id, -t.amount FROM parties p CROSS JOIN {} t ON t.party_id = p.id AND",
                       "party_sales", 1, 2, f, to) +
      ") GROUP BY party_id) x JOIN parties p ON p.id = x.party_id "
      "WHERE x.s > 0 ORDER BY x.s DESC, p.id LIMIT 5"));
  st.bind_all(f, to);
  std::vector<TopCustomer> out;
  while (TRY(st.step())) out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.i64(2))});
  return out;
}

Result<std::vector<TopItem>> top_items_rows(Conn& c, const std::optional<std::string>& from, std::string_view to) {
  // Each item's net sales of the period from its running totals, summed
  // here so that a sum past 64 bits is refused rather than made inexact.
  struct Sums {
    // A running sum may pass 64 bits and come back when negated rows are added, so only the
    // finished sum is checked.
    i128 qty = 0;
    i128 amount = 0;
  };
  std::unordered_map<std::int64_t, Sums> by_item;
  {
    // The block ends this statement before the name lookups start.
    const std::string_view f = from_or_open(from);
    auto st = TRY(c.prepare(totals_in_period("SELECT i.id, t.qty, t.amount FROM items i "
                                             "CROSS JOIN {} t ON t.item_id = i.id AND",
                                             "SELECT i.id, -t.qty, -t.amount FROM items i "
                                             "CROSS JOIN {} t ON t.item_id = i.id AND",
                                             "item_sales", 1, 2, f, to)));
    st.bind_all(f, to);
    while (TRY(st.step())) {
      Sums& sums = by_item[TRY(st.i64(0))];
      sums.qty += TRY(st.i64(1));
      sums.amount += TRY(st.i64(2));
    }
  }
  std::vector<std::pair<std::int64_t, Sums>> ranked;
  for (const auto& [id, sums] : by_item) {
    // Each item is checked, ranked or not, so one sum that does not fit fails the whole list. The
    // narrowing casts further down rely on this.
    TRYV(sum_to_i64(sums.qty));
    TRYV(sum_to_i64(sums.amount));
    if (sums.amount > 0) ranked.emplace_back(id, sums);
  }
  // The map has no fixed order, so equal amounts need the id to rank the same way each time.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.amount != b.second.amount ? a.second.amount > b.second.amount : a.first < b.first;
  });
  // Cutting first keeps the name lookups to five at most. If one of the five is gone the list is
  // shorter; the sixth does not move up.
  if (ranked.size() > 5) ranked.resize(5);
  std::vector<TopItem> out;
  for (const auto& [id, sums] : ranked) {
    auto st = TRY(c.prepare("SELECT name, unit FROM items WHERE id = ?1"));
    st.bind_all(id);
    if (!TRY(st.step())) continue;  // a line's item that is gone is no item
    out.push_back({id, TRY(st.text(0)), TRY(st.text(1)), static_cast<std::int64_t>(sums.qty),
                   static_cast<Money>(sums.amount)});
  }
  return out;
}

Result<std::vector<ReorderItem>> reorder_rows(Conn& c) {
  // Stock equal to the level is listed: with a level of 5000, 5000 on hand appears and 5001 does
  // not. A level of 0 keeps an item off the list, even when its stock is negative.
  auto st = TRY(c.prepare(
      "SELECT id, name, on_hand_milli, reorder_milli FROM items "
      "WHERE active AND NOT is_service AND reorder_milli > 0 AND on_hand_milli <= reorder_milli ORDER BY name"));
  std::vector<ReorderItem> out;
  while (TRY(st.step())) out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.i64(2)), TRY(st.i64(3))});
  return out;
}

Result<std::vector<OverLimitCustomer>> over_limit_rows(Conn& c) {
  std::vector<OverLimitCustomer> out;
  // The limit is judged by party_balances_rows; this only filters, and keeps its order.
  for (auto& p : TRY(party_balances_rows(c, PartyKind::Customer)))
    if (p.over_limit) out.push_back({p.id, std::move(p.name), p.balance, p.credit_limit});
  return out;
}

Result<UnallocatedTotals> unallocated_totals(Conn& c) {
  // The vouchers' rests are kept beside them while not 0 and not voided.
  UnallocatedTotals t;
  i128 sum = 0;
  // Negative rests enter neither the count nor the total.
  auto st = TRY(c.prepare("SELECT rest FROM voucher_rests WHERE rest > 0"));
  while (TRY(st.step())) ++t.count, sum += TRY(st.i64(0));
  // A total beyond 64 bits is returned as an error, not wrapped.
  t.total = TRY(sum_to_i64(sum));
  return t;
}

Result<std::vector<RecentSale>> recent_sales_rows(Conn& c, std::string_view to) {
  std::vector<RecentSale> out;
  {
    // The left join keeps sales without a party, whose name is then absent. The id orders sales of
    // the same date, newest first. The status starts empty and is filled in by a second pass over
    // at most 15 rows.
    auto st = TRY(c.prepare(
        "SELECT d.id, d.number, d.date, p.name, d.total FROM docs d LEFT JOIN parties p ON p.id = d.party_id "
        "WHERE d.kind = 'sale' AND d.date <= ?1 ORDER BY d.date DESC, d.id DESC LIMIT 15"));
    st.bind_all(to);
    while (TRY(st.step()))
      out.push_back({TRY(st.i64(0)), TRY(st.i64(1)), TRY(st.text(2)), TRY(st.opt_text(3)), TRY(st.i64(4)), {}});
  }
  // The statement is finished before invoice_status runs its own queries.
  for (auto& r : out) r.status = TRY(invoice_status(c, r.id)).status;
  return out;
}
