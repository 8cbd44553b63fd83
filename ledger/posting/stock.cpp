/*
 * Moves stock in and out of items. stock_in and stock_out_average check the request and settle its
 * value, then both hand a signed quantity and value to stock_move_post, which does the writing. No
 * transaction is opened here, so callers must hold one for the item and its move to stay in step.
 */
#include "ledger/posting/stock.h"

#include "ledger/core/decimal_text.h"
#include "ledger/core/try.h"
#include "ledger/posting/trade_amounts.h"

Result<StockItem> stock_item_load(Conn& c, std::int64_t item_id) {
  auto st = TRY(c.prepare("SELECT on_hand_milli, stock_value, name, is_service FROM items WHERE id = ?1"));
  st.bind_all(item_id);
  if (!TRY(st.step())) return not_found("الصنف");
  StockItem it{TRY(st.i64(0)), TRY(st.i64(1)), TRY(st.text(2))};
  if (TRY(st.boolean(3))) return invalid("\"" + it.name + "\" خدمة، ومالهاش رصيد مخزون");
  return it;
}

Result<Money> stock_out_average(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                                std::int64_t qty_milli) {
  StockItem it = TRY(stock_item_load(c, item_id));
  if (qty_milli <= 0) return invalid("الكمية لازم أكبر من صفر");
  if (qty_milli > it.on_hand_milli)
    return invalid("الكمية المطلوبة من \"" + it.name + "\" (" + qty_short_text(qty_milli) + ") أكبر من الرصيد (" +
                   qty_short_text(it.on_hand_milli) + ")");
  // The checks above ensure that on_hand_milli is positive here, so the average has a divisor.
  // Taking 1000 from 4000 worth 1000 costs 250 and leaves 3000 worth 750.
  i128 cost = average_value(it.stock_value, it.on_hand_milli, qty_milli);
  TRYV(bound_check(cost));
  TRYV(stock_move_post(c, doc_id, date, item_id, -qty_milli, -static_cast<Money>(cost)));
  return static_cast<Money>(cost);
}

Status stock_in(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id, std::int64_t qty_milli,
                Money value) {
  // A value of zero is accepted, so goods may come in free; a quantity of zero is not.
  if (qty_milli < 1 || value < 0) return invalid("الكمية لازم أكبر من صفر والقيمة مش سالبة");
  // Called only for its refusals: stock_move_post would notice a missing item but not a service.
  TRY(stock_item_load(c, item_id));
  return stock_move_post(c, doc_id, date, item_id, qty_milli, value);
}

// Whether the stock covers an outgoing move is for the caller to check, as stock_out_average does.
Status stock_move_post(Conn& c, std::int64_t doc_id, std::string_view date, std::int64_t item_id,
                       std::int64_t qty_milli, Money value) {
  TRYV(bound_check(qty_milli));
  TRYV(bound_check(value));
  {
    auto st = TRY(c.prepare("SELECT on_hand_milli, stock_value FROM items WHERE id = ?1"));
    st.bind_all(item_id);
    if (!TRY(st.step())) return not_found("الصنف");
    // Sums of bounded values cannot overflow 64 bits; the bound keeps every
    // later report's sums exact too.
    TRYV(bound_check(static_cast<i128>(TRY(st.i64(0))) + qty_milli));
    // Both new figures are checked before the first write.
    TRYV(bound_check(static_cast<i128>(TRY(st.i64(1))) + value));
  }
  TRYV(sql_run(c, "UPDATE items SET on_hand_milli = on_hand_milli + ?2, stock_value = stock_value + ?3 WHERE id = ?1",
               item_id, qty_milli, value));
  return sql_run(c, "INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) VALUES (?1, ?2, ?3, ?4, ?5)",
                 doc_id, item_id, date, qty_milli, value);
}
