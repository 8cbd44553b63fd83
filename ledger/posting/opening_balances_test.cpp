/*
 * Posts openings through opening_doc_post and reads the tables back. The accepted cases check the
 * journal lines, and the fullest of them also the header, the stock and the audit row; the refused
 * ones check the error and that nothing was written. OpeningBooks adds account ids and a line
 * reader to the shared employee fixture, while debit, credit and opening keep the data short.
 * Because subledgers must agree with their control accounts, a changed amount in an accepted case
 * needs its counterpart changed as well.
 */
#include "ledger/posting/opening_balances.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/posting/employee_books_test.h"

namespace {

// One journal line as read back with its employee: account code, party,
// employee, debit, credit.
using Line = std::tuple<std::string, std::optional<std::int64_t>, std::optional<std::int64_t>, Money, Money>;

// The account ids are looked up in the member initializers, which works because the base class,
// and with it the connection, is built first.
struct OpeningBooks : EmployeeBooks {
  std::int64_t cash = acct("1101"), capital = acct("3101"), customers = acct("1201"), suppliers = acct("2101"),
               inventory = acct("1301"), payable = acct("2104"), advances = acct("1202");

  // Ordered by line id, so the comparisons also fix the sequence: ordinary accounts, parties,
  // employees, then inventory.
  std::vector<Line> lines(std::int64_t doc_id) {
    std::vector<Line> out;
    auto st = c.prepare(
        "SELECT a.code, l.party_id, l.employee_id, l.debit, l.credit FROM journal_lines l JOIN journal_entries e "
        "ON e.id = l.entry_id JOIN accounts a ON a.id = l.account_id WHERE e.doc_id = ?1 ORDER BY l.id");
    st->bind_all(doc_id);
    while (*st->step()) out.emplace_back(*st->text(0), *st->opt_i64(1), *st->opt_i64(2), *st->i64(3), *st->i64(4));
    return out;
  }
};

OpeningAccount debit(std::int64_t account, Money amount) { return {account, amount, 0}; }
OpeningAccount credit(std::int64_t account, Money amount) { return {account, 0, amount}; }

// The date is the same for the openings built here, and the locked period test relies on it.
Opening opening(std::vector<OpeningAccount> accounts, std::vector<OpeningParty> parties = {},
                std::vector<OpeningItem> items = {}, std::vector<OpeningEmployee> employees = {}) {
  return Opening{"2025-01-01", std::move(accounts), std::move(parties), std::move(items), std::move(employees)};
}

}  // namespace

// Each subledger adds up to its control account: customers 100000 + 50000 = 150000, the supplier
// 80000, stock 2500, salaries 30000 and advances 10000. Debits and credits both come to 262500,
// the total expected on the header.
TEST(OpeningBalances, PostsEverySubledgerOnItsControlAccount) {
  OpeningBooks b;
  // Debits 100000 + 150000 + 2500 + 10000, credits 80000 + 30000 + capital.
  const Opening o = opening({debit(b.cash, 100000), credit(b.capital, 152500), debit(b.customers, 150000),
                             credit(b.suppliers, 80000), debit(b.inventory, 2500), credit(b.payable, 30000),
                             debit(b.advances, 10000)},
                            {{b.customer, 100000}, {b.customer2, 50000}, {b.supplier, 80000}},
                            {{b.item, 2500, 1000}},
                            {{b.samy, 30000, 0}, {b.mona, 0, 10000}});
  auto r = opening_doc_post(b.c, o);
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(r->number, 1);

  // The control accounts of the account list give no line of their own; the
  // zero employee lines are dropped.
  EXPECT_EQ(b.lines(r->id), (std::vector<Line>{{"1101", {}, {}, 100000, 0},
                                               {"3101", {}, {}, 0, 152500},
                                               {"1201", b.customer, {}, 100000, 0},
                                               {"1201", b.customer2, {}, 50000, 0},
                                               {"2101", b.supplier, {}, 0, 80000},
                                               {"2104", {}, b.samy, 0, 30000},
                                               {"1202", {}, b.mona, 10000, 0},
                                               {"1301", {}, {}, 2500, 0}}));
  EXPECT_EQ(b.entry_memo(r->id), "أرصدة افتتاحية");

  auto head = b.c.prepare(
      "SELECT kind, date, note, subtotal, vat, total, party_id IS NULL AND payment IS NULL AND voucher_type IS NULL "
      "AND ref_doc_id IS NULL AND employee_id IS NULL AND cash_account_id IS NULL FROM docs WHERE id = ?1");
  head->bind_all(r->id);
  ASSERT_TRUE(*head->step());
  EXPECT_EQ(*head->text(0), "opening");
  EXPECT_EQ(*head->text(1), "2025-01-01");
  EXPECT_EQ(*head->text(2), "أرصدة افتتاحية");
  EXPECT_EQ(*head->i64(3), 262500);
  EXPECT_EQ(*head->i64(4), 0);
  EXPECT_EQ(*head->i64(5), 262500);
  // The long condition in the query yields 1 when the six columns it names are NULL, as an opening
  // uses none of them.
  EXPECT_EQ(*head->i64(6), 1);

  // 2.5 units at 10.00 a unit are worth 25.00, in stock and on the line.
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{2500}, std::int64_t{2500}));
  EXPECT_EQ(b.count("SELECT count(*) FROM stock_moves WHERE qty_milli = 2500 AND value = 2500 AND "
                    "date = '2025-01-01'"),
            1);
  EXPECT_EQ(b.count("SELECT count(*) FROM doc_lines WHERE description = 'صابون' AND qty_milli = 2500 AND "
                    "price = 1000 AND amount = 2500 AND cost = 2500"),
            1);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'opening'"), 1);
}

// The customers sum to 30000 + 5000 - 15000 = 20000, matching the debit on their control account.
// The supplier's -5000 matches a control account entered as a debit of 5000, since suppliers are
// counted on the credit side. The expected lines hold 40000 on either side, more than the 25000 of
// the account list, because the customers' debits and credits are not netted.
TEST(OpeningBalances, SignedPartyBalancesAndRepeatedParties) {
  OpeningBooks b;
  // A customer in credit and a supplier in debit run the other way; a
  // customer may appear twice.
  const Opening o = opening({debit(b.customers, 20000), debit(b.suppliers, 5000), credit(b.capital, 25000)},
                            {{b.customer, 30000}, {b.customer, 5000}, {b.customer2, -15000}, {b.supplier, -5000}});
  auto r = opening_doc_post(b.c, o);
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.lines(r->id), (std::vector<Line>{{"3101", {}, {}, 0, 25000},
                                               {"1201", b.customer, {}, 30000, 0},
                                               {"1201", b.customer, {}, 5000, 0},
                                               {"1201", b.customer2, {}, 0, 15000},
                                               {"2101", b.supplier, {}, 5000, 0}}));
}

TEST(OpeningBalances, AnEmptyOpeningHasNoEntryAndASecondIsRefused) {
  OpeningBooks b;
  auto r = opening_doc_post(b.c, opening({}));
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.count("SELECT total FROM docs WHERE kind = 'opening'"), 0);
  // The document is kept although it has no entry, so the opening counts as done.
  EXPECT_EQ(b.count("SELECT count(*) FROM journal_entries"), 0);

  auto again = opening_doc_post(b.c, opening({debit(b.cash, 100), credit(b.capital, 100)}));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), error_from_text("الأرصدة الافتتاحية متسجلة بالفعل"));
  // Still refused once the first one is voided.
  b.mark_voided(r->id);
  // The guard asks for a document of this kind whatever its state, and it refuses an empty opening
  // just as it does a filled one.
  again = opening_doc_post(b.c, opening({}));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), error_from_text("الأرصدة الافتتاحية متسجلة بالفعل"));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE kind = 'opening'"), 1);
}

TEST(OpeningBalances, RefusalsWriteNothing) {
  OpeningBooks b;
  // Deactivated before the footprint is taken, so the change is part of the expected state.
  const std::int64_t closed = b.acct("5304");
  ASSERT_TRUE(sql_run(b.c, "UPDATE accounts SET active = 0 WHERE id = ?1", closed));
  // make builds the opening from the fixture, because the ids are known only once the books exist.
  // want is a LedgerError, compared directly with the error returned.
  struct Case {
    const char* name;
    std::function<Opening(OpeningBooks&)> make;
    LedgerError want;
  };
  // From the zero quantity to the missing account, the header is already inserted when the refusal
  // comes, so these cases depend on the rollback. The earlier ones and the last stop before the
  // first write.
  const Case cases[] = {
      {"both sides", [](OpeningBooks& b) { return opening({{b.cash, 100, 100}}); },
       error_from_text("الرصيد الافتتاحي لكل حساب يا مدين يا دائن بمبلغ موجب")},
      {"negative side", [](OpeningBooks& b) { return opening({{b.cash, -100, 0}}); },
       error_from_text("الرصيد الافتتاحي لكل حساب يا مدين يا دائن بمبلغ موجب")},
      {"account twice",
       [](OpeningBooks& b) { return opening({debit(b.cash, 100), credit(b.capital, 50), credit(b.capital, 50)}); },
       error_from_text("فيه حساب متكرر في الأرصدة الافتتاحية")},
      {"customers short of their control",
       [](OpeningBooks& b) {
         // Amounts are in hundredths: 100000 and 150000 appear in the message as 1000 and 1500.
         return opening({debit(b.customers, 150000), credit(b.capital, 150000)}, {{b.customer, 100000}});
       },
       error_from_text("مجموع أرصدة العملاء (1000) لا يساوي رصيد حساب العملاء (1500)")},
      {"suppliers entered on the debit side",
       [](OpeningBooks& b) {
         // A debit on the suppliers' account counts as a negative balance, hence -800 in the
         // message against the party's 800.
         return opening({debit(b.suppliers, 80000), credit(b.capital, 80000)}, {{b.supplier, 80000}});
       },
       error_from_text("مجموع أرصدة الموردين (800) لا يساوي رصيد حساب الموردين (-800)")},
      {"customer balance without its control",
       [](OpeningBooks& b) { return opening({credit(b.capital, 12345)}, {{b.customer, 12345}}); },
       error_from_text("مجموع أرصدة العملاء (123.45) لا يساوي رصيد حساب العملاء (0)")},
      {"missing party", [](OpeningBooks&) { return opening({}, {{9999, 100}}); }, error_not_found("العميل/المورد")},
      {"missing employee", [](OpeningBooks&) { return opening({}, {}, {}, {{9999, 100, 0}}); },
       error_not_found("الموظف")},
      {"employee twice",
       [](OpeningBooks& b) {
         // The two rows sum to the 200 on the control account, so the sum check would let them
         // through; the duplicate check has to stop them.
         return opening({credit(b.payable, 200), debit(b.cash, 200)}, {}, {},
                        {{b.samy, 100, 0}, {b.samy, 100, 0}});
       },
       error_from_text("فيه موظف متكرر في الأرصدة الافتتاحية")},
      {"negative employee balance", [](OpeningBooks& b) { return opening({}, {}, {}, {{b.samy, 0, -1}}); },
       error_from_text("أرصدة الموظفين الافتتاحية مابتبقاش سالبة")},
      {"salaries short of their control",
       [](OpeningBooks& b) { return opening({debit(b.cash, 150000)}, {}, {}, {{b.samy, 150000, 0}}); },
       error_from_text("مجموع مرتبات الموظفين المستحقة (1,500.00) لا يساوي رصيد حساب المرتبات المستحقة (0.00)")},
      {"advances above their control",
       [](OpeningBooks& b) {
         // Salaries agree at 0 and pass first. The employee messages use the grouped form, so
         // 123456 reads 1,234.56 and 100 reads 1.00.
         return opening({debit(b.advances, 100), credit(b.capital, 100)}, {}, {}, {{b.mona, 0, 123456}});
       },
       error_from_text("مجموع سلف الموظفين (1,234.56) لا يساوي رصيد حساب السلف (1.00)")},
      {"zero quantity", [](OpeningBooks& b) { return opening({}, {}, {{b.item, 0, 100}}); },
       error_from_text("كمية الصنف الافتتاحية لازم أكبر من صفر والتكلفة مش سالبة")},
      {"negative unit cost", [](OpeningBooks& b) { return opening({}, {}, {{b.item, 1000, -1}}); },
       error_from_text("كمية الصنف الافتتاحية لازم أكبر من صفر والتكلفة مش سالبة")},
      {"missing item", [](OpeningBooks&) { return opening({}, {}, {{9999, 1000, 100}}); },
       error_not_found("الصنف")},
      {"service", [](OpeningBooks& b) { return opening({}, {}, {{b.service, 1000, 100}}); },
       error_from_text("\"تركيب\" خدمة، ومالهاش رصيد مخزون")},
      {"stock without its control",
       [](OpeningBooks& b) { return opening({credit(b.capital, 2500)}, {}, {{b.item, 2500, 1000}}); },
       error_from_text("قيمة مخزون الأصناف (25) لا تساوي رصيد حساب المخزون (0)")},
      {"capital alone", [](OpeningBooks& b) { return opening({credit(b.capital, 100000)}); },
       error_from_text("الأرصدة الافتتاحية غير متزنة: مدين 0 ودائن 1000")},
      {"inactive account",
       [closed](OpeningBooks& b) { return opening({debit(closed, 100), credit(b.capital, 100)}); },
       error_from_text("الحساب موقوف ومينفعش الترحيل عليه")},
      {"missing account", [](OpeningBooks& b) { return opening({debit(9999, 100), credit(b.capital, 100)}); },
       error_not_found("الحساب")},
      {"beyond the bounds",
       [](OpeningBooks& b) {
         // Each amount is within the bound, but the two balances of 600 trillion add up to 1200
         // trillion. The sum is bounded before it is compared with the control account, so the
         // range error is expected and not the mismatch.
         return opening({debit(b.customers, 1'000'000'000'000'000), credit(b.capital, 1'000'000'000'000'000)},
                        {{b.customer, 600'000'000'000'000}, {b.customer, 600'000'000'000'000}});
       },
       error_from_text("الرقم ده أكبر من المسموح بيه")},
  };
  // Taken once for the whole table: a row left by one case would also fail those after it.
  const auto before = b.footprint();
  for (const auto& k : cases) {
    auto r = opening_doc_post(b.c, k.make(b));
    ASSERT_FALSE(r) << k.name;
    EXPECT_EQ(r.error(), k.want) << k.name << ": " << err(r.error());
    EXPECT_EQ(b.footprint(), before) << k.name;
    // An opening left behind would make later cases fail with the message for a second opening
    // instead of their own.
    EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE kind = 'opening'"), 0) << k.name;
  }
}

// The date set by the opening helper falls inside the locked period. opening_doc_post_in_tx has no
// date check of its own, so this covers the calls beneath it.
TEST(OpeningBalances, LockedPeriodRefusesTheDate) {
  OpeningBooks b;
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-01-31"));
  auto r = opening_doc_post(b.c, opening({debit(b.cash, 100), credit(b.capital, 100)}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_period_locked("2025-01-31"));
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), 0);
}
