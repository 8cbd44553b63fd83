/*
 * Reads party balances from stored totals instead of the journal lines themselves. One query lists
 * the whole kind over all dates with the credit-limit state, the other gives names and amounts up
 * to a date for the notes.
 */
#include "ledger/reports/party_balances.h"

#include "ledger/core/try.h"
#include "ledger/reports/totals_sql.h"

// The left join keeps a party without lines, at balance 0. Suppliers are multiplied by -1 because
// what is owed to them is a credit.
Result<std::vector<PartyBalance>> party_balances_rows(Conn& c, PartyKind kind) {
  auto st = TRY(c.prepare(
      "SELECT p.id, p.code, p.name, ?2 * coalesce(m.balance, 0), p.credit_limit FROM parties p "
      "LEFT JOIN (SELECT t.party_id, sum(t.debit - t.credit) AS balance FROM party_year_totals t "
      "GROUP BY t.party_id) m ON m.party_id = p.id "
      "WHERE p.kind = ?1 ORDER BY p.code"));
  st.bind_all(party_kind_text(kind), kind == PartyKind::Customer ? 1 : -1);
  std::vector<PartyBalance> out;
  while (TRY(st.step())) {
    PartyBalance p{TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.i64(3)), TRY(st.i64(4))};
    // A balance equal to the limit is still within it.
    p.over_limit = p.credit_limit > 0 && p.balance > p.credit_limit;
    out.push_back(std::move(p));
  }
  return out;
}

// Parties are chosen by their count of lines and not by their balance, so one whose lines cancel
// out is listed with 0.
Result<std::vector<LabeledAmount>> party_balances_as_of(Conn& c, std::string_view as_of, PartyKind kind, int sign) {
  // Each party's running totals up to the date. A party counts when it has
  // a line dated on or before the date.
  auto st = TRY(c.prepare(
      "SELECT p.name, ?2 * a.b FROM parties p "
      "JOIN (SELECT party_id, sum(b) AS b, sum(n) AS n FROM (" +
      totals_through("SELECT p.id AS party_id, t.debit - t.credit AS b, t.lines AS n FROM parties p "
                     "CROSS JOIN {} t ON t.party_id = p.id AND p.kind = ?1 AND",
                     "party", 3, Through::UpTo) +
      ") GROUP BY party_id) a ON a.party_id = p.id "
      "WHERE a.n > 0 ORDER BY p.id"));
  st.bind_all(party_kind_text(kind), sign, as_of);
  std::vector<LabeledAmount> out;
  while (TRY(st.step())) out.push_back({TRY(st.text(0)), TRY(st.i64(1))});
  return out;
}
