#include "ledger/reports/vat_report.h"

#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/reports/report_period.h"
#include "ledger/reports/totals_sql.h"

namespace {

// The trade totals of kind ?1 from ?2 to ?3: each document by its date, less
// the voided ones by their reversal's date.
Result<Money> trade_sum(Conn& c, std::string_view column, std::string_view kind, std::string_view from,
                        std::string_view to) {
  const std::string c_ = std::string(column);
  return sql_i64(c,
                 "SELECT coalesce(sum(v), 0) FROM (" +
                     totals_in_period("SELECT t." + c_ + " AS v FROM {} t WHERE t.kind = ?1 AND",
                                      "SELECT -t." + c_ + " FROM {} t WHERE t.kind = ?1 AND", "trade", 2, 3, from,
                                      to) +
                     ")",
                 kind, from, to);
}

}  // namespace

Result<Money> trade_vat_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to) {
  return trade_sum(c, "vat", kind, from, to);
}

Result<Money> trade_net_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to) {
  return trade_sum(c, "net", kind, from, to);
}

Result<VatSummary> vat_summary_build(Conn& c, const std::optional<std::string>& from,
                                     const std::optional<std::string>& to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  VatSummary s;
  s.sales_vat = TRY(trade_vat_sum(c, "sale", f, t));
  s.sales_returns_vat = TRY(trade_vat_sum(c, "sale_return", f, t));
  s.purchases_vat = TRY(trade_vat_sum(c, "purchase", f, t));
  s.purchase_returns_vat = TRY(trade_vat_sum(c, "purchase_return", f, t));
  s.output = s.sales_vat - s.sales_returns_vat;
  s.input = s.purchases_vat - s.purchase_returns_vat;
  s.net = s.output - s.input;
  return s;
}

Result<Money> vat_accounts_balance(Conn& c, std::int64_t account1, std::int64_t account2, std::string_view before) {
  // The accounts' running totals before the date, and the opening-balances
  // document's lines dated on or after it, which count whatever their date
  // (read from the document down, not from the accounts' many lines).
  return sql_i64(c,
                 "SELECT coalesce(sum(b), 0) FROM (" +
                     totals_through("SELECT t.credit - t.debit AS b FROM accounts a CROSS JOIN {} t "
                                    "ON t.account_id = a.id AND a.id IN (?1, ?2) AND",
                                    "account", 3, Through::Before) +
                     " UNION ALL SELECT l.credit - l.debit FROM docs o CROSS JOIN journal_entries e ON e.doc_id = o.id "
                 "CROSS JOIN journal_lines l ON l.entry_id = e.id "
                 "WHERE o.kind = 'opening' AND e.date >= ?3 AND l.account_id IN (?1, ?2))",
                 account1, account2, before);
}

std::vector<YearMonth> year_months(std::int64_t year) {
  auto two = [](int m) { return std::string(m < 10 ? "0" : "") + std::to_string(m); };
  std::string y = std::to_string(year);
  std::vector<YearMonth> out;
  for (int m = 1; m <= 12; ++m) {
    YearMonth ym;
    ym.month = y + "-" + two(m);
    ym.from = ym.month + "-01";
    ym.to = month_end(ym.month);
    ym.next = m < 12 ? y + "-" + two(m + 1) + "-01" : std::to_string(year + 1) + "-01-01";
    out.push_back(std::move(ym));
  }
  return out;
}

namespace {

// The VAT accounts' balance before each month of the year, and after the
// last, from one pass over their lines: what stood before the year (the
// opening-balances document always included) plus the months' movements.
// The same figures as vat_accounts_balance at each month's first day.
Result<std::vector<Money>> vat_accounts_month_starts(Conn& c, std::int64_t account1, std::int64_t account2,
                                                     const std::vector<YearMonth>& months) {
  const std::string& first = months.front().from;
  const std::string& after = months.back().next;
  Money carried = TRY(vat_accounts_balance(c, account1, account2, first));
  // The months' totals, less the opening-balances document's lines dated
  // in them.
  auto st = TRY(c.prepare(
      "SELECT substr(date, 1, 7), sum(b) FROM (SELECT t.month AS date, t.credit - t.debit AS b FROM accounts a "
      "CROSS JOIN account_month_totals t ON t.account_id = a.id AND a.id IN (?1, ?2) "
      "AND t.month >= substr(?3, 1, 7) AND t.month < substr(?4, 1, 7) "
      "UNION ALL SELECT e.date, l.debit - l.credit FROM docs o CROSS JOIN journal_entries e ON e.doc_id = o.id "
      "CROSS JOIN journal_lines l ON l.entry_id = e.id "
      "WHERE o.kind = 'opening' AND e.date >= ?3 AND e.date < ?4 AND l.account_id IN (?1, ?2)) "
      "GROUP BY substr(date, 1, 7)"));
  st.bind_all(account1, account2, first, after);
  std::vector<Money> moved(months.size(), 0);
  while (TRY(st.step())) {
    std::string month = TRY(st.text(0));
    Money amount = TRY(st.i64(1));
    for (std::size_t m = 0; m < months.size(); ++m)
      if (months[m].month == month) moved[m] += amount;
  }
  std::vector<Money> starts{carried};
  for (Money m : moved) starts.push_back(starts.back() + m);
  return starts;
}

}  // namespace

Result<VatReturn> vat_return_build(Conn& c, std::uint32_t year) {
  TRYV(year_valid(year));
  std::int64_t out = TRY(account_by_key(c, "acc.vat_out"));
  std::int64_t in = TRY(account_by_key(c, "acc.vat_in"));
  auto months = year_months(year);
  std::vector<Money> starts = TRY(vat_accounts_month_starts(c, out, in, months));
  VatReturn r{year, {}, out};
  for (std::size_t i = 0; i < months.size(); ++i) {
    const auto& ym = months[i];
    VatSummary s = TRY(vat_summary_build(c, ym.from, ym.to));
    VatReturnMonth m;
    m.month = ym.month;
    m.start = starts[i];
    m.end = starts[i + 1];
    m.sales = TRY(trade_net_sum(c, "sale", ym.from, ym.to)) - TRY(trade_net_sum(c, "sale_return", ym.from, ym.to));
    m.purchases =
        TRY(trade_net_sum(c, "purchase", ym.from, ym.to)) - TRY(trade_net_sum(c, "purchase_return", ym.from, ym.to));
    m.output = s.output;
    m.input = s.input;
    m.net = s.net;
    m.paid = m.start + m.net - m.end;
    r.months.push_back(std::move(m));
  }
  return r;
}
