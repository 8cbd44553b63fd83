/*
 * Reads each stock item's opening, ins and outs for a period with one query and fills a row per
 * item. The ends are checked first, so a bad date returns an error before any SQL is prepared.
 * Closing figures and the reorder flag are worked out here from the columns read.
 */
#include "ledger/reports/stock_report.h"

#include "ledger/core/try.h"
#include "ledger/reports/opening_doc_sql.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

// Take 2000 in before the period, then inside it an opening document of 4000, other ins of 7000
// and outs of 5500. Up to the end, ins are 13000; taking off the earlier 2000 and the document's
// 4000 leaves 7000, and both amounts go to the opening, 6000.
Result<std::vector<StockReportRow>> stock_report_build(Conn& c, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  // The items' running totals give every move up to `to` and what the
  // period brings in, in a few rows per item; the opening-balances
  // document's moves dated in the period are then moved from the period's
  // ins and outs to the balance brought in.
  auto st = TRY(c.prepare(
      "SELECT i.id, i.code, i.name, i.unit, i.reorder_milli, coalesce(s.oq, 0), coalesce(s.ov, 0), "
      "coalesce(s.iq, 0), coalesce(s.iv, 0), coalesce(s.xq, 0), coalesce(s.xv, 0) FROM items i "
      "LEFT JOIN (SELECT item_id, sum(oq) AS oq, sum(ov) AS ov, sum(iq) AS iq, sum(iv) AS iv, sum(xq) AS xq, "
      "sum(xv) AS xv FROM (" +
      totals_to_and_before("SELECT i.id AS item_id, 0 AS oq, 0 AS ov, t.in_qty AS iq, t.in_value AS iv, "
                       "t.out_qty AS xq, t.out_value AS xv FROM items i CROSS JOIN {} t ON t.item_id = i.id AND",
                       "SELECT i.id, t.in_qty - t.out_qty, t.in_value - t.out_value + t.other_value, -t.in_qty, "
                       "-t.in_value, -t.out_qty, -t.out_value FROM items i CROSS JOIN {} t ON t.item_id = i.id AND",
                       "item", 1, 2, f, t) +
      " UNION ALL SELECT m.item_id, m.qty_milli, m.value, -max(m.qty_milli, 0), "
      "CASE WHEN m.qty_milli > 0 THEN -m.value ELSE 0 END, -max(-m.qty_milli, 0), "
      "CASE WHEN m.qty_milli < 0 THEN m.value ELSE 0 END" OPENING_MOVES_IN_PERIOD_SOURCE
      ") GROUP BY item_id) s ON s.item_id = i.id "
      "WHERE NOT i.is_service ORDER BY i.code"));
  st.bind_all(f, t);
  std::vector<StockReportRow> out;
  while (TRY(st.step())) {
    StockReportRow r;
    r.item_id = TRY(st.i64(0));
    r.code = TRY(st.text(1));
    r.name = TRY(st.text(2));
    r.unit = TRY(st.text(3));
    r.reorder_milli = TRY(st.i64(4));
    // An item without moves has no match in the LEFT JOIN; coalesce makes its figures 0 and its
    // row stays.
    r.opening_qty = TRY(st.i64(5));
    r.opening_value = TRY(st.i64(6));
    r.in_qty = TRY(st.i64(7));
    r.in_value = TRY(st.i64(8));
    r.out_qty = TRY(st.i64(9));
    r.out_value = TRY(st.i64(10));
    // Outs are read as positive numbers, hence the subtraction: 6000 + 7000 - 5500 = 7500.
    r.closing_qty = r.opening_qty + r.in_qty - r.out_qty;
    r.closing_value = r.opening_value + r.in_value - r.out_value;
    // A level of 0 means none is set, so even a closing of -10 is not flagged then.
    r.needs_reorder = r.reorder_milli > 0 && r.closing_qty <= r.reorder_milli;
    out.push_back(std::move(r));
  }
  return out;
}
