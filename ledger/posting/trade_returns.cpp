/*
 * Works out what a return may take back and at what cost, mostly by queries on docs and doc_lines.
 * return_source_load vets the invoice whose id the quantity check, the match against the rest and
 * the cost from source then take. purchase_return_stock_out is the step that moves stock; the two
 * sale return functions give a cost and leave the move to their caller. Failures pass up through
 * TRY.
 */
#include "ledger/posting/trade_returns.h"

#include <string>

#include "ledger/core/decimal_text.h"
#include "ledger/core/try.h"
#include "ledger/posting/doc_queries.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/posting/line_prefix.h"
#include "ledger/posting/stock.h"
#include "ledger/posting/trade_amounts.h"

Result<ReturnSource> return_source_load(Conn& c, std::int64_t ref_doc_id, bool sale_return,
                                        std::optional<std::int64_t> party_id) {
  std::string kind;
  std::optional<std::int64_t> source_party;
  Money total = 0;
  {
    auto st = TRY(c.prepare("SELECT kind, party_id, total FROM docs WHERE id = ?1"));
    st.bind_all(ref_doc_id);
    if (!TRY(st.step())) return not_found("الفاتورة الأصلية");
    kind = TRY(st.text(0));
    source_party = TRY(st.opt_i64(1));
    total = TRY(st.i64(2));
  }
  if (kind != (sale_return ? "sale" : "purchase")) return invalid("الفاتورة الأصلية من نوع مختلف");
  if (source_party != party_id) return invalid("المرتجع لازم يكون لنفس العميل/المورد بتاع الفاتورة الأصلية");
  if (TRY(doc_is_voided(c, ref_doc_id))) return invalid("الفاتورة الأصلية ملغية");
  return ReturnSource{ref_doc_id, total};
}

Status return_qty_check(Conn& c, std::int64_t source_id, std::int64_t item_id, std::int64_t qty_milli,
                        std::size_t line_no) {
  // "+item_id" keeps the planner on the document's few lines: the item's
  // index would walk every line the item ever had, slower as the books grow.
  std::int64_t sold = TRY(sql_i64(
      c, "SELECT coalesce(sum(qty_milli), 0) FROM doc_lines WHERE doc_id = ?1 AND +item_id = ?2", source_id, item_id));
  // Lines of the return being posted are counted once they are in doc_lines, so the caller must
  // insert each line before it checks the next. Otherwise two lines of one item could each pass
  // and together exceed the invoice.
  std::int64_t returned =
      TRY(sql_i64(c,
                  "SELECT coalesce(sum(l.qty_milli), 0) FROM doc_lines l JOIN docs d ON d.id = l.doc_id "
                  "WHERE d.ref_doc_id = ?1 AND +l.item_id = ?2 "
                  "AND d.kind IN ('sale_return', 'purchase_return') "
                  "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)",
                  source_id, item_id));
  // Tested first, so that an item the invoice lacks gets its own message instead of one saying
  // that 0 is left.
  if (sold == 0) return invalid(line_prefix(line_no) + "الصنف ده مش موجود في الفاتورة الأصلية");
  // Widened so that a huge quantity cannot overflow the sum. With 5000 sold and 2000 returned,
  // 3500 makes 5500 and is refused, and the message gives 3 as what is left.
  if (static_cast<i128>(qty_milli) + returned > sold)
    return invalid(line_prefix(line_no) + "الكمية المرتجعة أكبر من الكمية في الفاتورة الأصلية (المتبقي " +
                   qty_short_text(static_cast<i128>(sold) - returned) + ")");
  return {};
}

Result<std::optional<std::vector<LineMoney>>> return_rest_match(Conn& c, std::int64_t source_id, const TradeDoc& d) {
  using Rest = std::optional<std::vector<LineMoney>>;
  const std::vector<ReturnableLine> left = TRY(returnable_lines_list(c, source_id));
  // The first line's rest stands for all: the loop dereferences it on each line, so the list must
  // carry it on every line or on none.
  if (left.empty() || left.size() != d.lines.size() || !left.front().rest) return Rest{};
  std::vector<LineMoney> out;
  i128 discount = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const ReturnableLine& r = left[i];
    const TradeLine& l = d.lines[i];
    if (l.item_id != r.item_id || l.qty_milli != r.qty_milli || l.price != r.price || l.discount_bp != r.discount_bp)
      return Rest{};
    out.push_back(*r.rest);
    discount += r.rest->doc_discount;
  }
  // After an invoice discount of 10000 and two returns carrying 3333 each, the rest carries 3334;
  // a return with 3333 is not the rest and gets none.
  if (discount != d.discount) return Rest{};
  return Rest{std::move(out)};
}

Result<Money> purchase_return_stock_out(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                                        std::int64_t qty_milli, Money amount) {
  StockItem it = TRY(stock_item_load(c, item_id));
  if (qty_milli <= 0) return invalid("الكمية لازم أكبر من صفر");
  if (qty_milli > it.on_hand_milli) return invalid("الكمية المرتجعة من \"" + it.name + "\" أكبر من الرصيد");
  Money value = purchase_return_value(it.on_hand_milli, it.stock_value, qty_milli, amount);
  // Both figures go in negative because goods leave, while the caller gets the value as a positive
  // cost.
  TRYV(stock_move_post(c, doc_id, date, item_id, -qty_milli, -value));
  return value;
}

Result<Money> sale_return_cost_from_source(Conn& c, std::int64_t source_id, std::int64_t item_id,
                                           std::int64_t qty_milli) {
  auto st = TRY(c.prepare(
      "SELECT coalesce(sum(cost), 0), coalesce(sum(qty_milli), 0) FROM doc_lines WHERE doc_id = ?1 AND +item_id = ?2"));
  st.bind_all(source_id, item_id);
  if (!TRY(st.step())) return Money{0};
  Money cost_sum = TRY(st.i64(0));
  std::int64_t qty_sum = TRY(st.i64(1));
  // The sums give 0 when no line matches, and this keeps that 0 from becoming the divisor below.
  if (qty_sum == 0) return Money{0};
  // Summing first averages an item that stands on several lines. A cost of 2600 for 2000 sold
  // gives 650 for 500 returned.
  i128 cost = div_round128(static_cast<i128>(cost_sum) * qty_milli, qty_sum);
  TRYV(bound_check(cost));
  return static_cast<Money>(cost);
}

Result<Money> sale_return_cost_current(Conn& c, std::int64_t item_id, std::int64_t qty_milli) {
  // The last unit cost comes only from lines that brought goods in or took
  // them out by sale: a count's shortage carries a negative quantity with a
  // positive cost, which would give a negative unit cost.
  auto st =
      TRY(c.prepare("SELECT on_hand_milli, stock_value, "
                    "(SELECT cost * 1000 / qty_milli FROM doc_lines WHERE item_id = ?1 AND cost > 0 AND qty_milli > 0 "
                    "ORDER BY id DESC LIMIT 1) FROM items WHERE id = ?1"));
  st.bind_all(item_id);
  if (!TRY(st.step())) return not_found("الصنف");
  std::int64_t on_hand = TRY(st.i64(0));
  Money stock_value = TRY(st.i64(1));
  std::optional<std::int64_t> unit_cost = TRY(st.opt_i64(2));
  i128 cost = 0;
  // The average divides by the quantity on hand, so it needs stock above zero. The fallback unit
  // cost was already cut to a whole number by SQL's integer division: 1000 for 3000 gives 333.
  if (on_hand > 0)
    cost = average_value(stock_value, on_hand, qty_milli);
  else if (unit_cost)
    cost = unit_cost_value(qty_milli, *unit_cost);
  TRYV(bound_check(cost));
  return static_cast<Money>(cost);
}
