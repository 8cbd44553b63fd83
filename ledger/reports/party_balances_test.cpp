/*
 * Checks the signs, the credit-limit state and the cut-off date of party balances on small books,
 * each expected amount following from the few entries posted before it.
 */
#include "ledger/reports/party_balances.h"

#include <gtest/gtest.h>

#include "ledger/core/ok_test.h"
#include "ledger/reports/statement_books_test.h"

TEST(PartyBalances, SignedBalancesOverEveryLineOfTheParty) {
  StatementBooks b;
  // An inactive customer must still appear in the list.
  ASSERT_TRUE(b.c.exec("UPDATE parties SET active = 0 WHERE code = 'C0002'"));
  b.purchase("2025-01-01", b.supplier, false, 100000, 0, b.item, 1000);
  b.sale("2025-01-02", b.customer, false, 50000, 7000);
  b.receipt("2025-01-03", b.customer, 7000);
  // A line of the party on another account counts too.
  b.journal("2025-01-04", {{"1202", 500, 0, b.customer}, {"1101", 0, 500}});
  b.journal("2025-01-05", {{"1101", 300, 0}, {"1201", 0, 300, b.customer2}});

  auto customers = ok(party_balances_rows(b.c, PartyKind::Customer));
  ASSERT_EQ(customers.size(), 2u);
  // The sale of 57000 with VAT, less the 7000 receipt, plus the 500 on the other account.
  EXPECT_EQ(customers[0], (PartyBalance{b.customer, "C0001", "شركة النور", 50500, 100000, false}));
  EXPECT_EQ(customers[1], (PartyBalance{b.customer2, "C0002", "محل الأمل", -300, 0, false}));
  auto suppliers = ok(party_balances_rows(b.c, PartyKind::Supplier));
  EXPECT_EQ(suppliers, (std::vector<PartyBalance>{{b.supplier, "S0001", "مورد الدلتا", 100000, 0, false}}));
}

TEST(PartyBalances, OverTheLimitOnlyAboveIt) {
  struct Case {
    Money limit, balance;
    bool over;
  };
  for (Case k : {Case{0, 999999, false}, Case{100000, 100000, false}, Case{100000, 100001, true},
                 Case{100000, -200000, false}, Case{100000, 0, false}}) {
    // New books for each case, so no balance carries over into the next.
    StatementBooks b;
    ASSERT_TRUE(sql_run(b.c, "UPDATE parties SET credit_limit = ?1 WHERE id = ?2", k.limit, b.customer));
    if (k.balance > 0) b.journal("2025-01-01", {{"1201", k.balance, 0, b.customer}, {"4201", 0, k.balance}});
    // A receipt with no sale before it leaves the customer in credit. For a balance of 0 neither
    // branch posts anything, and the customer must still be listed.
    if (k.balance < 0) b.receipt("2025-01-01", b.customer, -k.balance);
    auto rows = ok(party_balances_rows(b.c, PartyKind::Customer));
    EXPECT_EQ(rows[0].balance, k.balance);
    EXPECT_EQ(rows[0].over_limit, k.over) << k.limit << " " << k.balance;
  }
}

TEST(PartyBalances, AsOfADateListsOnlyPartiesWithLines) {
  StatementBooks b;
  b.sale("2025-01-02", b.customer, false, 1000, 0);
  b.sale("2025-02-02", b.customer, false, 2000, 0);
  b.sale("2025-02-03", b.customer2, false, 4000, 0);
  // The second customer's first line is dated in February, so in January the name is absent, not
  // shown with 0.
  EXPECT_EQ(ok(party_balances_as_of(b.c, "2025-01-31", PartyKind::Customer, 1)),
            (std::vector<LabeledAmount>{{"شركة النور", 1000}}));
  // The sign is the caller's and applies whatever the kind: 1000 + 2000 owed by a customer comes
  // out as -3000.
  EXPECT_EQ(ok(party_balances_as_of(b.c, "2025-12-31", PartyKind::Customer, -1)),
            (std::vector<LabeledAmount>{{"شركة النور", -3000}, {"محل الأمل", -4000}}));
  EXPECT_TRUE(ok(party_balances_as_of(b.c, "2025-12-31", PartyKind::Supplier, -1)).empty());
}
