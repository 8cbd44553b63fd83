/*
 * Sums VAT from the documents for a period, and builds a twelve-month return that sets those sums
 * against journal balances. Document sums take a voided document off in the period of its
 * reversal, while balances come from the lines of two accounts. What was paid is not looked up but
 * derived from the gap between the two sources.
 */
#include "ledger/vat_report.h"

#include "ledger/report_period.h"
#include "ledger/settings.h"
#include "ledger/try.h"

// A void leaves the original period as it was: a sale with VAT 20 dated in March and voided in May
// gives March +20 and May -20, and a period holding both gives 0. Both bounds are inclusive.
// Without the coalesce, an empty side would make the whole difference null.
Result<Money> trade_vat_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to) {
  return sql_i64(c,
                 "SELECT coalesce((SELECT sum(vat) FROM docs WHERE kind = ?1 AND date >= ?2 AND date <= ?3), 0) - "
                 "coalesce((SELECT sum(d.vat) FROM voided v JOIN docs d ON d.id = v.doc_id "
                 "WHERE d.kind = ?1 AND v.reversal_date >= ?2 AND v.reversal_date <= ?3), 0)",
                 kind, from, to);
}

Result<Money> trade_net_sum(Conn& c, std::string_view kind, std::string_view from, std::string_view to) {
  return sql_i64(c,
                 "SELECT coalesce((SELECT sum(total - vat) FROM docs WHERE kind = ?1 AND date >= ?2 AND date <= ?3), "
                 "0) - coalesce((SELECT sum(d.total - d.vat) FROM voided v JOIN docs d ON d.id = v.doc_id "
                 "WHERE d.kind = ?1 AND v.reversal_date >= ?2 AND v.reversal_date <= ?3), 0)",
                 kind, from, to);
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

// Credit minus debit, so a balance owed is positive. The date bound is exclusive, but opening
// documents count whatever their date, so they cancel out between a month's start and end.
Result<Money> vat_accounts_balance(Conn& c, std::int64_t account1, std::int64_t account2, std::string_view before) {
  return sql_i64(c,
                 "SELECT coalesce(sum(l.credit - l.debit), 0) FROM journal_lines l "
                 "JOIN journal_entries e ON e.id = l.entry_id JOIN docs d ON d.id = e.doc_id "
                 "WHERE l.account_id IN (?1, ?2) AND (e.date < ?3 OR d.kind = 'opening')",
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
    // The day after the month, as vat_accounts_balance excludes its bound; for December 2024 it is
    // 2025-01-01.
    ym.next = m < 12 ? y + "-" + two(m + 1) + "-01" : std::to_string(year + 1) + "-01-01";
    out.push_back(std::move(ym));
  }
  return out;
}

Result<VatReturn> vat_return_build(Conn& c, std::uint32_t year) {
  TRYV(year_valid(year));
  std::int64_t out = TRY(account_by_key(c, "acc.vat_out"));
  std::int64_t in = TRY(account_by_key(c, "acc.vat_in"));
  VatReturn r{year, {}, out};
  for (const auto& ym : year_months(year)) {
    VatSummary s = TRY(vat_summary_build(c, ym.from, ym.to));
    VatReturnMonth m;
    m.month = ym.month;
    m.start = TRY(vat_accounts_balance(c, out, in, ym.from));
    m.end = TRY(vat_accounts_balance(c, out, in, ym.next));
    m.sales = TRY(trade_net_sum(c, "sale", ym.from, ym.to)) - TRY(trade_net_sum(c, "sale_return", ym.from, ym.to));
    m.purchases =
        TRY(trade_net_sum(c, "purchase", ym.from, ym.to)) - TRY(trade_net_sum(c, "purchase_return", ym.from, ym.to));
    m.output = s.output;
    m.input = s.input;
    m.net = s.net;
    // The movement that the documents do not explain: start 100, net 30 and end 50 give 80 paid.
    m.paid = m.start + m.net - m.end;
    r.months.push_back(std::move(m));
  }
  return r;
}
