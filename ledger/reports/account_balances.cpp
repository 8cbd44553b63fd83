/*
 * Reads the accounts' net balances over a period in one query and arranges them for the
 * statements. Balances stay debit minus credit until the last step, where the sign argument of
 * sections_by_category or the minus in books_result turns them to the statement's side. Those two
 * work on the returned vector and need no database.
 */
#include "ledger/reports/account_balances.h"

#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/reports/opening_doc_sql.h"
#include "ledger/reports/totals_sql.h"

// Accounts without lines stay in the result with 0 through the left join. An opening debit of 500
// in the period counts 500 in the totals and -500 in the union, leaving 0; with include_opening,
// NOT ?3 empties that second part.
Result<std::vector<AccountBalance>> period_account_balances(Conn& c, std::string_view from, std::string_view to,
                                                            bool include_opening) {
  // The running totals hold every line; without the opening-balances
  // document its lines in the period are read again and taken off.
  auto st = TRY(c.prepare(
      "SELECT a.id, a.code, a.name, a.type, a.category, coalesce(m.balance, 0) FROM accounts a "
      "LEFT JOIN (SELECT account_id, sum(balance) AS balance FROM (" +
      totals_in_period("SELECT a.id AS account_id, t.debit - t.credit AS balance FROM accounts a "
                       "CROSS JOIN {} t ON t.account_id = a.id AND",
                       "SELECT a.id, t.credit - t.debit FROM accounts a CROSS JOIN {} t ON t.account_id = a.id AND",
                       "account", 1, 2, from, to) +
      " UNION ALL SELECT l.account_id, l.credit - l.debit" OPENING_LINES_IN_PERIOD_SOURCE " AND NOT ?3"
      ") GROUP BY account_id) m ON m.account_id = a.id "
      "ORDER BY a.code"));
  st.bind_all(from, to, include_opening);
  std::vector<AccountBalance> out;
  while (TRY(st.step()))
    out.push_back({TRY(st.i64(0)), TRY(st.text(1)), TRY(st.text(2)), TRY(st.text(3)), TRY(st.text(4)),
                   TRY(st.i64(5))});
  return out;
}

Result<std::string> account_category_by_key(Conn& c, std::string_view key) {
  std::int64_t id = TRY(account_by_key(c, key));
  auto st = TRY(c.prepare("SELECT category FROM accounts WHERE id = ?1"));
  st.bind_all(id);
  if (!TRY(st.step())) return fail(error_db("no account row for " + std::string(key)));
  return st.text(0);
}

std::vector<Section> sections_by_category(const std::vector<AccountBalance>& accounts,
                                          const std::function<bool(const AccountBalance&)>& take, int sign) {
  // Parallel to groups: index g is the same category in both. The linear search keeps categories
  // in order of first appearance, which a sorted map would lose.
  std::vector<std::string> categories;
  std::vector<std::vector<SectionLine>> groups;
  for (const auto& a : accounts) {
    if (a.balance == 0 || !take(a)) continue;
    SectionLine line{a.code, a.name, sign * a.balance, a.id};
    std::size_t g = 0;
    while (g < categories.size() && categories[g] != a.category) ++g;
    if (g == categories.size()) {
      categories.push_back(a.category);
      groups.emplace_back();
    }
    groups[g].push_back(std::move(line));
  }
  std::vector<Section> out;
  for (std::size_t g = 0; g < groups.size(); ++g)
    out.push_back(section_build(categories[g].empty() ? "أخرى" : categories[g], std::move(groups[g])));
  return out;
}

// Revenue of 80000 stands as -80000 and expenses of 60000 as 60000; the sum of -20000 gives a
// profit of 20000, and a loss comes out negative.
Money books_result(const std::vector<AccountBalance>& accounts) {
  Money sum = 0;
  for (const auto& a : accounts)
    if (a.type == "revenue" || a.type == "expense") sum += a.balance;
  return -sum;
}
