#include "ledger/account_movements.h"

#include "ledger/report_period.h"
#include "ledger/settings.h"
#include "ledger/try.h"

Result<std::vector<AccountMovement>> account_movements(Conn& c, std::string_view from, std::string_view to) {
  // Every line up to `to` counts, so the lines are read whole, in account
  // order from the narrow covering index (no line row with its memo is
  // fetched and no sort is needed for the grouping), and summed per account
  // before the accounts are joined. The opening-balances document is found
  // once, not looked up for every line.
  auto st = TRY(c.prepare(
      "SELECT a.id, a.code, a.name, a.type, a.category, a.is_cash, coalesce(m.before, 0), coalesce(m.debit, 0), "
      "coalesce(m.credit, 0) FROM accounts a "
      "LEFT JOIN (SELECT l.account_id, "
      "sum(CASE WHEN e.date < ?1 OR e.doc_id IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN l.debit - l.credit ELSE 0 END) AS before, "
      "sum(CASE WHEN e.date < ?1 OR e.doc_id IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN 0 ELSE l.debit END) AS debit, "
      "sum(CASE WHEN e.date < ?1 OR e.doc_id IN (SELECT id FROM docs WHERE kind = 'opening') "
      "THEN 0 ELSE l.credit END) AS credit "
      "FROM journal_lines l CROSS JOIN journal_entries e ON e.id = l.entry_id "
      "WHERE e.date <= ?2 GROUP BY l.account_id) m ON m.account_id = a.id "
      "ORDER BY a.code"));
  st.bind_all(from, to);
  std::vector<AccountMovement> out;
  while (TRY(st.step()))
    out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.text(3)), TRY(st.text(4)),
                   TRY(st.boolean(5)), TRY(st.i64(6)), TRY(st.i64(7)), TRY(st.i64(8))});
  return out;
}

Result<std::pair<std::string, std::string>> period_check(std::string_view from, std::string_view to) {
  std::string f = TRY(period_from(from));
  std::string t = TRY(period_to(to));
  if (f > t) return invalid("بداية الفترة بعد نهايتها");
  return std::pair(std::move(f), std::move(t));
}

std::optional<std::int64_t> account_id_opt(Conn& c, std::string_view key) {
  auto id = account_by_key(c, key);
  if (!id) return std::nullopt;
  return *id;
}

std::optional<std::string> account_category_opt(Conn& c, std::string_view key) {
  auto id = account_id_opt(c, key);
  if (!id) return std::nullopt;
  auto v = sql_opt_text(c, "SELECT category FROM accounts WHERE id = ?1", *id);
  if (!v || !*v) return std::nullopt;
  return **v;
}

bool is_income_type(std::string_view type) { return type == "revenue" || type == "expense"; }
