/*
 * Builds SQL queries that each return one number, how many stored totals differ from sums worked
 * out afresh. Each query sums the source rows, FULL JOINs the result to the totals table and
 * compares with IS NOT. A row present on one side only is kept with NULLs and counted, where a
 * plain inequality would drop it. The month and year tables are compared with the day tables, not
 * with the source rows, so their result means little unless the day checks also give 0.
 * totals_checks gathers all the queries under short names for a caller to run.
 */
#pragma once
// Counts of the rows on which the running totals and the rows they sum
// disagree, both ways: 0 when the totals are right.
inline constexpr const char* kDayTotalsWrong =
    "SELECT count(*) FROM (SELECT l.account_id, e.date, sum(l.debit) AS d, sum(l.credit) AS c FROM journal_lines l "
    "JOIN journal_entries e ON e.id = l.entry_id GROUP BY 1, 2) x FULL JOIN account_day_totals t "
    "ON t.account_id = x.account_id AND t.date = x.date WHERE t.debit IS NOT x.d OR t.credit IS NOT x.c";
// Moves are split by the sign of qty_milli, with outgoing quantity and value negated so both are
// stored as positive. A move of -3000 with value -450 adds 3000 to out_qty and 450 to out_value; a
// move of quantity 0 puts its value in other_value alone.
inline constexpr const char* kItemTotalsWrong =
    "SELECT count(*) FROM (SELECT item_id, date, sum(max(qty_milli, 0)) AS iq, "
    "sum(CASE WHEN qty_milli > 0 THEN value ELSE 0 END) AS iv, sum(max(-qty_milli, 0)) AS xq, "
    "sum(CASE WHEN qty_milli < 0 THEN -value ELSE 0 END) AS xv, sum(CASE WHEN qty_milli = 0 THEN value ELSE 0 END) "
    "AS zv FROM stock_moves GROUP BY 1, 2) x FULL JOIN item_day_totals t ON t.item_id = x.item_id AND t.date = x.date "
    "WHERE t.in_qty IS NOT x.iq OR t.in_value IS NOT x.iv OR t.out_qty IS NOT x.xq OR t.out_value IS NOT x.xv "
    "OR t.other_value IS NOT x.zv";
// GROUP BY yields no row for a kind without documents, so stored counts of 0 are filtered out
// before the join; otherwise each would be reported as a difference.
inline constexpr const char* kDocCountsWrong =
    "SELECT count(*) FROM (SELECT kind, count(*) AS n FROM docs GROUP BY kind) x FULL JOIN "
    "(SELECT * FROM doc_counts WHERE n <> 0) t ON t.kind = x.kind WHERE t.n IS NOT x.n";
inline constexpr const char* kPartyCountsWrong =
    "SELECT count(*) FROM (SELECT kind, count(*) AS n FROM parties GROUP BY kind) x FULL JOIN "
    "(SELECT * FROM party_counts WHERE n <> 0) t ON t.kind = x.kind WHERE t.n IS NOT x.n";

#include <initializer_list>
#include <string>

// The rows of `table` (its keys `keys`, its values `values`) and those of
// `expected`, a query of the same columns, that disagree; rows whose values
// are all 0 count as no row, as a total taken back to 0 stays behind.
inline std::string totals_disagree(const std::string& table, std::initializer_list<const char*> keys,
                                   std::initializer_list<const char*> values, const std::string& expected) {
  // Both lists need at least one name, or the SQL built from them is malformed. NULL keys never
  // satisfy the join's equality, so `expected` has to leave out rows whose key is NULL.
  std::string on, differ, zero_t, zero_x;
  for (const char* k : keys) on += std::string(on.empty() ? "" : " AND ") + "t." + k + " = x." + k;
  for (const char* v : values) {
    differ += std::string(differ.empty() ? "" : " OR ") + "t." + v + " IS NOT x." + v;
    // The names carry no t. or x. prefix because the same condition filters both inner selects.
    // That is why `expected` must give its columns the names the table uses.
    zero_t += std::string(zero_t.empty() ? "" : " AND ") + v + " = 0";
  }
  return "SELECT count(*) FROM (SELECT * FROM (" + expected + ") WHERE NOT (" + zero_t + ")) x FULL JOIN (SELECT * FROM " +
         table + " WHERE NOT (" + zero_t + ")) t ON " + on + " WHERE " + differ;
}

// A family's months and years against its days, as a sum of counts.
inline std::string levels_disagree(const std::string& family, const char* key, std::initializer_list<const char*> values) {
  std::string out;
  // The length is how much of the date text names the period: the first 7 characters of 2024-03-15
  // give 2024-03, the first 4 give 2024.
  for (auto [level, length] : {std::pair<const char*, int>{"month", 7}, {"year", 4}}) {
    std::string sums;
    for (const char* v : values) sums += std::string(", sum(") + v + ") AS " + v;
    const std::string expected = std::string("SELECT ") + key + ", substr(date, 1, " + std::to_string(length) +
                                 ") AS " + level + sums + " FROM " + family + "_day_totals GROUP BY 1, 2";
    // Each level becomes a scalar subquery in parentheses, giving (month count) + (year count).
    // There is no leading SELECT, so the caller can add several families together before putting
    // one in front.
    out += (out.empty() ? "(" : " + (") + totals_disagree(family + "_" + level + "_totals", {key, level}, values, expected) +
           ")";
  }
  return out;
}

// One number for seven families at two levels each. A result above 0 doesn't tell which table is
// wrong; running the parts separately does.
inline const std::string kLevelsWrong =
    "SELECT " + levels_disagree("account", "account_id", {"debit", "credit"}) + " + " +
    levels_disagree("item", "item_id", {"in_qty", "in_value", "out_qty", "out_value", "other_value"}) + " + " +
    levels_disagree("party", "party_id", {"debit", "credit", "lines"}) + " + " +
    levels_disagree("party_sales", "party_id", {"amount"}) + " + " +
    levels_disagree("item_sales", "item_id", {"qty", "amount"}) + " + " +
    levels_disagree("trade", "kind", {"vat", "net"}) + " + " + levels_disagree("cash", "class", {"amount"});

// Each family's days against the rows they sum, written apart from the
// triggers.
inline const std::string kPartyTotalsWrong = totals_disagree(
    "party_day_totals", {"party_id", "date"}, {"debit", "credit", "lines"},
    "SELECT l.party_id, e.date, sum(l.debit) AS debit, sum(l.credit) AS credit, count(*) AS lines "
    "FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id WHERE l.party_id IS NOT NULL GROUP BY 1, 2");
// Returns are subtracted, so a sale of 1000 and a return of 300 on one day leave 700. A voided
// document drops out of its own day entirely, unlike in the trade totals.
inline const std::string kPartySalesTotalsWrong = totals_disagree(
    "party_sales_day_totals", {"party_id", "date"}, {"amount"},
    "SELECT party_id, date, sum(iif(kind = 'sale', subtotal, -subtotal)) AS amount FROM docs "
    "WHERE kind IN ('sale', 'sale_return') AND party_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = docs.id) "
    "GROUP BY 1, 2");
inline const std::string kItemSalesTotalsWrong = totals_disagree(
    "item_sales_day_totals", {"item_id", "date"}, {"qty", "amount"},
    "SELECT l.item_id, d.date, sum(iif(d.kind = 'sale', l.qty_milli, -l.qty_milli)) AS qty, "
    "sum(iif(d.kind = 'sale', l.amount, -l.amount)) AS amount FROM doc_lines l JOIN docs d ON d.id = l.doc_id "
    "WHERE d.kind IN ('sale', 'sale_return') AND l.item_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id) "
    "GROUP BY 1, 2");
// A voided document still counts on its own date, and its reversal is taken off on reversal_date.
// With total 1150 and vat 150, the first day gets vat 150 and net 1000, the reversal day -150 and
// -1000. Returns stay positive under their own kind.
inline const std::string kTradeTotalsWrong = totals_disagree(
    "trade_day_totals", {"kind", "date"}, {"vat", "net"},
    "SELECT kind, date, sum(vat) AS vat, sum(net) AS net FROM (SELECT kind, date, vat, total - vat AS net FROM docs "
    "UNION ALL SELECT d.kind, v.reversal_date, -d.vat, d.vat - d.total FROM voided v JOIN docs d ON d.id = v.doc_id) "
    "WHERE kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') GROUP BY 1, 2");
// The class is the party's kind, or 'customer' for a sale or sale return without a party; lines
// with neither are left out. A reversal takes kind and party from the document it refers to first,
// so it lands in the same class as the original. Debit less credit makes money coming in positive.
inline const std::string kCashTotalsWrong = totals_disagree(
    "cash_day_totals", {"class", "date"}, {"amount"},
    "SELECT class, date, sum(amount) AS amount FROM (SELECT e.date, l.debit - l.credit AS amount, "
    "CASE WHEN p.kind IS NOT NULL THEN p.kind WHEN coalesce(o.kind, d.kind) IN ('sale', 'sale_return') "
    "THEN 'customer' END AS class FROM journal_lines l JOIN accounts a ON a.id = l.account_id AND a.is_cash "
    "JOIN journal_entries e ON e.id = l.entry_id JOIN docs d ON d.id = e.doc_id AND d.kind <> 'opening' "
    "LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
    "LEFT JOIN parties p ON p.id = coalesce(o.party_id, d.party_id)) WHERE class IS NOT NULL GROUP BY 1, 2");
// A voucher of 1000 with allocations of 300 and 200 has a rest of 500; coalesce keeps the full
// total when nothing is allocated. A fully allocated voucher has rest 0, which matches whether or
// not its row is stored.
inline const std::string kVoucherRestsWrong = totals_disagree(
    "voucher_rests", {"doc_id"}, {"rest"},
    "SELECT d.id AS doc_id, d.total - (SELECT coalesce(sum(amount), 0) FROM allocations WHERE payment_id = d.id) "
    "AS rest FROM docs d WHERE d.party_id IS NOT NULL AND d.kind IN ('receipt', 'payment') AND d.voucher_type IN "
    "('customer_receipt', 'discount_allowed', 'bad_debt', 'supplier_payment', 'discount_earned') "
    "AND NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = d.id)");

#include <vector>

// One check: a label for reporting and a query that returns a single count, 0 when the family
// agrees.
struct TotalsCheck {
  const char* name;
  std::string sql;
};

// Every family of running totals and counts against the rows it sums.
inline std::vector<TotalsCheck> totals_checks() {
  // "parties" covers the daily debit, credit and line totals, while "party counts" covers the
  // number of parties of each kind. A new family needs an entry here, and one in kLevelsWrong if
  // it also has month and year tables.
  return {{"accounts", kDayTotalsWrong},           {"items", kItemTotalsWrong},
          {"counts", kDocCountsWrong},             {"parties", kPartyTotalsWrong},
          {"party sales", kPartySalesTotalsWrong}, {"item sales", kItemSalesTotalsWrong},
          {"trade", kTradeTotalsWrong},            {"cash", kCashTotalsWrong},
          {"voucher rests", kVoucherRestsWrong},   {"levels", kLevelsWrong},
          {"party counts", kPartyCountsWrong}};
}
