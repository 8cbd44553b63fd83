#pragma once
// Counts of the rows on which the running totals and the rows they sum
// disagree, both ways: 0 when the totals are right.
inline constexpr const char* kDayTotalsWrong =
    "SELECT count(*) FROM (SELECT l.account_id, e.date, sum(l.debit) AS d, sum(l.credit) AS c FROM journal_lines l "
    "JOIN journal_entries e ON e.id = l.entry_id GROUP BY 1, 2) x FULL JOIN account_day_totals t "
    "ON t.account_id = x.account_id AND t.date = x.date WHERE t.debit IS NOT x.d OR t.credit IS NOT x.c";
inline constexpr const char* kItemTotalsWrong =
    "SELECT count(*) FROM (SELECT item_id, date, sum(max(qty_milli, 0)) AS iq, "
    "sum(CASE WHEN qty_milli > 0 THEN value ELSE 0 END) AS iv, sum(max(-qty_milli, 0)) AS xq, "
    "sum(CASE WHEN qty_milli < 0 THEN -value ELSE 0 END) AS xv, sum(CASE WHEN qty_milli = 0 THEN value ELSE 0 END) "
    "AS zv FROM stock_moves GROUP BY 1, 2) x FULL JOIN item_day_totals t ON t.item_id = x.item_id AND t.date = x.date "
    "WHERE t.in_qty IS NOT x.iq OR t.in_value IS NOT x.iv OR t.out_qty IS NOT x.xq OR t.out_value IS NOT x.xv "
    "OR t.other_value IS NOT x.zv";
inline constexpr const char* kDocCountsWrong =
    "SELECT count(*) FROM (SELECT kind, count(*) AS n FROM docs GROUP BY kind) x FULL JOIN "
    "(SELECT * FROM doc_counts WHERE n <> 0) t ON t.kind = x.kind WHERE t.n IS NOT x.n";
