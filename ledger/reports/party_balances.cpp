#include "ledger/reports/party_balances.h"

#include "ledger/core/try.h"

Result<std::vector<PartyBalance>> party_balances_rows(Conn& c, PartyKind kind) {
  auto st = TRY(c.prepare(
      "SELECT p.id, p.code, p.name, ?2 * coalesce(m.balance, 0), p.credit_limit FROM parties p "
      "LEFT JOIN (SELECT party_id, sum(debit - credit) AS balance FROM journal_lines WHERE party_id IS NOT NULL "
      "GROUP BY party_id) m ON m.party_id = p.id "
      "WHERE p.kind = ?1 ORDER BY p.code"));
  st.bind_all(party_kind_text(kind), kind == PartyKind::Customer ? 1 : -1);
  std::vector<PartyBalance> out;
  while (TRY(st.step())) {
    PartyBalance p{TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.i64(3)), TRY(st.i64(4))};
    p.over_limit = p.credit_limit > 0 && p.balance > p.credit_limit;
    out.push_back(std::move(p));
  }
  return out;
}

Result<std::vector<LabeledAmount>> party_balances_as_of(Conn& c, std::string_view as_of, PartyKind kind, int sign) {
  // Every party line from the narrow covering index, less the lines dated
  // after the date, found through the entries' date index: few, when the
  // date is recent, instead of a date looked up for every line. A party
  // counts when it has a line dated on or before the date.
  auto st = TRY(c.prepare(
      "SELECT p.name, ?2 * (a.b - coalesce(z.b, 0)) FROM parties p "
      "JOIN (SELECT party_id, sum(debit - credit) AS b, count(*) AS n FROM journal_lines "
      "WHERE party_id IS NOT NULL GROUP BY party_id) a ON a.party_id = p.id "
      "LEFT JOIN (SELECT l.party_id, sum(l.debit - l.credit) AS b, count(*) AS n "
      "FROM journal_entries e CROSS JOIN journal_lines l ON l.entry_id = e.id "
      "WHERE e.date > ?3 AND l.party_id IS NOT NULL GROUP BY l.party_id) z ON z.party_id = p.id "
      "WHERE p.kind = ?1 AND a.n > coalesce(z.n, 0) ORDER BY p.id"));
  st.bind_all(party_kind_text(kind), sign, as_of);
  std::vector<LabeledAmount> out;
  while (TRY(st.step())) out.push_back({TRY(st.text(0)), TRY(st.i64(1))});
  return out;
}
