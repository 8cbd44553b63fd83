/*
 * Lists every item that is not a service, by code, with its opening, incoming, outgoing and
 * closing quantity and value. One grouped query sorts the moves into the first three, and the loop
 * works out the closing figures and the reorder flag from them.
 */
#include "ledger/stock_report.h"

#include "ledger/report_period.h"
#include "ledger/try.h"

Result<std::vector<StockReportRow>> stock_report_build(Conn& c, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  // The moves are read from the narrow covering index, already in item
  // order, and grouped by item, and the opening-balances document is
  // found once instead of fetching every move's document row.
  auto st = TRY(c.prepare(
      "SELECT i.id, i.code, i.name, i.unit, i.reorder_milli, coalesce(s.oq, 0), coalesce(s.ov, 0), "
      "coalesce(s.iq, 0), coalesce(s.iv, 0), coalesce(s.xq, 0), coalesce(s.xv, 0) FROM items i "
      "LEFT JOIN (SELECT m.item_id, "
      "sum(CASE WHEN m.date < ?1 OR m.doc_id IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN m.qty_milli ELSE 0 END) AS oq, "
      "sum(CASE WHEN m.date < ?1 OR m.doc_id IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN m.value ELSE 0 END) AS ov, "
      "sum(CASE WHEN m.date >= ?1 AND m.qty_milli > 0 AND m.doc_id NOT IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN m.qty_milli ELSE 0 END) AS iq, "
      "sum(CASE WHEN m.date >= ?1 AND m.qty_milli > 0 AND m.doc_id NOT IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN m.value ELSE 0 END) AS iv, "
      "sum(CASE WHEN m.date >= ?1 AND m.qty_milli < 0 AND m.doc_id NOT IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN -m.qty_milli ELSE 0 END) AS xq, "
      "sum(CASE WHEN m.date >= ?1 AND m.qty_milli < 0 AND m.doc_id NOT IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN -m.value ELSE 0 END) AS xv "
      "FROM stock_moves m WHERE m.date <= ?2 GROUP BY m.item_id) s "
      "ON s.item_id = i.id "
      "WHERE NOT i.is_service ORDER BY i.code"));
  // Moves after ?2 are dropped before any sum, the opening document's included; up to ?2 that
  // document counts as opening whatever its date. With the start after the end, each move kept is
  // dated before ?1, so all go to opening.
  st.bind_all(f, t);
  std::vector<StockReportRow> out;
  while (TRY(st.step())) {
    StockReportRow r;
    r.item_id = TRY(st.i64(0));
    r.code = TRY(st.text(1));
    r.name = TRY(st.text(2));
    r.unit = TRY(st.text(3));
    r.reorder_milli = TRY(st.i64(4));
    // An item with no moves up to the end has no grouped row; coalesce turns its NULLs into zeros,
    // so it is still listed.
    r.opening_qty = TRY(st.i64(5));
    r.opening_value = TRY(st.i64(6));
    r.in_qty = TRY(st.i64(7));
    r.in_value = TRY(st.i64(8));
    // Outgoing moves have a negative quantity; the query flips the sign of quantity and value,
    // which is why both are subtracted below.
    r.out_qty = TRY(st.i64(9));
    r.out_value = TRY(st.i64(10));
    r.closing_qty = r.opening_qty + r.in_qty - r.out_qty;
    r.closing_value = r.opening_value + r.in_value - r.out_value;
    // A reorder level of 0 turns the flag off. Otherwise reaching the level is enough: at 5000, a
    // closing quantity of 5000 sets it and 5001 does not.
    r.needs_reorder = r.reorder_milli > 0 && r.closing_qty <= r.reorder_milli;
    out.push_back(std::move(r));
  }
  return out;
}
