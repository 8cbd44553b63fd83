#include "ledger/reports/dashboard_lists.h"

#include <algorithm>
#include <unordered_map>

#include "ledger/core/money.h"
#include "ledger/core/try.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/reports/party_balances.h"

namespace {

std::string_view from_or_open(const std::optional<std::string>& from) {
  return from ? std::string_view(*from) : kOpenFrom;
}

}  // namespace

Result<std::vector<TopCustomer>> top_customers_rows(Conn& c, const std::optional<std::string>& from,
                                                    std::string_view to) {
  auto st = TRY(c.prepare(
      "SELECT p.id, p.name, "
      "sum(CASE WHEN d.kind = 'sale' THEN d.subtotal ELSE -d.subtotal END) AS s "
      "FROM docs d JOIN parties p ON p.id = d.party_id "
      "WHERE d.kind IN ('sale', 'sale_return') AND d.date >= ?1 AND d.date <= ?2 "
      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) "
      "GROUP BY p.id HAVING s > 0 ORDER BY s DESC, p.id LIMIT 5"));
  st.bind_all(from_or_open(from), to);
  std::vector<TopCustomer> out;
  while (TRY(st.step())) out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.i64(2))});
  return out;
}

Result<std::vector<TopItem>> top_items_rows(Conn& c, const std::optional<std::string>& from, std::string_view to) {
  // A year's lines are summed per item here as they stream in: grouped in
  // SQL they would first be sorted by item.
  struct Sums {
    i128 qty = 0;
    i128 amount = 0;
  };
  std::unordered_map<std::int64_t, Sums> by_item;
  {
    auto st = TRY(c.prepare(
        "SELECT l.item_id, d.kind = 'sale', l.qty_milli, l.amount FROM docs d JOIN doc_lines l ON l.doc_id = d.id "
        "WHERE d.kind IN ('sale', 'sale_return') AND d.date >= ?1 AND d.date <= ?2 AND l.item_id IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)"));
    st.bind_all(from_or_open(from), to);
    while (TRY(st.step())) {
      Sums& sums = by_item[TRY(st.i64(0))];
      const int sign = TRY(st.boolean(1)) ? 1 : -1;
      sums.qty += sign * static_cast<i128>(TRY(st.i64(2)));
      sums.amount += sign * static_cast<i128>(TRY(st.i64(3)));
    }
  }
  std::vector<std::pair<std::int64_t, Sums>> ranked;
  for (const auto& [id, sums] : by_item) {
    TRYV(sum_to_i64(sums.qty));
    TRYV(sum_to_i64(sums.amount));
    if (sums.amount > 0) ranked.emplace_back(id, sums);
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second.amount != b.second.amount ? a.second.amount > b.second.amount : a.first < b.first;
  });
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
  auto st = TRY(c.prepare(
      "SELECT id, name, on_hand_milli, reorder_milli FROM items "
      "WHERE active AND NOT is_service AND reorder_milli > 0 AND on_hand_milli <= reorder_milli ORDER BY name"));
  std::vector<ReorderItem> out;
  while (TRY(st.step())) out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.i64(2)), TRY(st.i64(3))});
  return out;
}

Result<std::vector<OverLimitCustomer>> over_limit_rows(Conn& c) {
  std::vector<OverLimitCustomer> out;
  for (auto& p : TRY(party_balances_rows(c, PartyKind::Customer)))
    if (p.over_limit) out.push_back({p.id, std::move(p.name), p.balance, p.credit_limit});
  return out;
}

Result<UnallocatedTotals> unallocated_totals(Conn& c) {
  // Three narrow reads matched here: the vouchers from their covering
  // index, every allocation, and the voided documents. Joined in SQL, every
  // voucher's row and allocations would be looked up one by one.
  std::unordered_map<std::int64_t, i128> rest;
  {
    auto st = TRY(c.prepare(
        "SELECT id, total FROM docs INDEXED BY docs_party_vouchers "
        "WHERE kind IN ('receipt', 'payment') AND party_id IS NOT NULL "
        "AND voucher_type IN ('customer_receipt', 'discount_allowed', 'bad_debt', 'supplier_payment', "
        "'discount_earned')"));
    while (TRY(st.step())) rest.emplace(TRY(st.i64(0)), TRY(st.i64(1)));
  }
  {
    auto st = TRY(c.prepare("SELECT payment_id, amount FROM allocations"));
    while (TRY(st.step())) {
      auto it = rest.find(TRY(st.i64(0)));
      if (it != rest.end()) it->second -= TRY(st.i64(1));
    }
  }
  {
    auto st = TRY(c.prepare("SELECT doc_id FROM voided"));
    while (TRY(st.step())) rest.erase(TRY(st.i64(0)));
  }
  UnallocatedTotals t;
  i128 sum = 0;
  for (const auto& [id, r] : rest)
    if (r > 0) ++t.count, sum += r;
  t.total = TRY(sum_to_i64(sum));
  return t;
}

Result<std::vector<RecentSale>> recent_sales_rows(Conn& c, std::string_view to) {
  std::vector<RecentSale> out;
  {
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
