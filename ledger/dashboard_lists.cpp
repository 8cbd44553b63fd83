/*
 * Runs the read-only queries behind several short lists and one total. Top customers and top items
 * net returns against sales over a date range with both ends included, and leave out voided
 * documents. Over-limit customers and invoice statuses come from other modules' functions, so this
 * code only filters or copies their results. An error while preparing, stepping or reading a
 * column ends the function, and no partial list is returned.
 */
#include "ledger/dashboard_lists.h"

#include "ledger/invoice_status.h"
#include "ledger/party_balances.h"
#include "ledger/try.h"

namespace {

// The view points into the caller's string, so the optional must outlive the use of the result.
// Without a start date, kOpenFrom stands in as the lower bound.
std::string_view from_or_open(const std::optional<std::string>& from) {
  return from ? std::string_view(*from) : kOpenFrom;
}

}  // namespace

Result<std::vector<TopCustomer>> top_customers_rows(Conn& c, const std::optional<std::string>& from,
                                                    std::string_view to) {
  // Sales of 500 and returns of 200 give s = 300. A customer whose returns equal or exceed his
  // sales in the range is dropped by HAVING, and equal sums are ordered by id so the five rows are
  // stable.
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
  // Ranking and the HAVING filter use the net amount, not the quantity, so the summed quantity of
  // a listed item is not itself checked to be positive.
  auto st = TRY(c.prepare(
      "SELECT i.id, i.name, i.unit, "
      "sum(CASE WHEN d.kind = 'sale' THEN l.qty_milli ELSE -l.qty_milli END), "
      "sum(CASE WHEN d.kind = 'sale' THEN l.amount ELSE -l.amount END) AS s "
      "FROM doc_lines l JOIN docs d ON d.id = l.doc_id JOIN items i ON i.id = l.item_id "
      "WHERE d.kind IN ('sale', 'sale_return') AND d.date >= ?1 AND d.date <= ?2 "
      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) "
      "GROUP BY i.id HAVING s > 0 ORDER BY s DESC, i.id LIMIT 5"));
  st.bind_all(from_or_open(from), to);
  std::vector<TopItem> out;
  while (TRY(st.step()))
    out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.i64(3)), TRY(st.i64(4))});
  return out;
}

Result<std::vector<ReorderItem>> reorder_rows(Conn& c) {
  // Stock exactly at the reorder level is listed. A level of 0 switches the check off for that
  // item, even when its stock is negative.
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
  // Each voucher's allocations are summed in one grouped join, not in a
  // subquery that the filter and the sum would each run again.
  auto st = TRY(c.prepare(
      "SELECT count(*), coalesce(sum(remaining), 0) FROM ("
      "SELECT d.total - coalesce(sum(a.amount), 0) AS remaining FROM docs d "
      "LEFT JOIN allocations a ON a.payment_id = d.id "
      "WHERE d.party_id IS NOT NULL AND d.kind IN ('receipt', 'payment') "
      "AND d.voucher_type IN ('customer_receipt', 'discount_allowed', 'bad_debt', 'supplier_payment', "
      "'discount_earned') "
      "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) GROUP BY d.id) WHERE remaining > 0"));
  // An aggregate without GROUP BY gives one row even when nothing matches, so a missing row is
  // treated as a database error.
  if (!TRY(st.step())) return std::unexpected(error_db("query returned no row"));
  return UnallocatedTotals{TRY(st.i64(0)), TRY(st.i64(1))};
}

Result<std::vector<RecentSale>> recent_sales_rows(Conn& c, std::string_view to) {
  std::vector<RecentSale> out;
  {
    // Voided sales are not filtered out here, unlike in the top lists. The left join keeps sales
    // without a party, whose name is then empty.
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
