/*
 * Posts manual entries against a fresh set of books and reads the result back from the tables. One
 * test follows an accepted entry into its lines, document header and audit row; the other runs a
 * table of refused entries and compares a footprint of the books before and after. Lines are built
 * with jl, and accounts are looked up by code through the fixture.
 */
#include "ledger/posting/manual_journal.h"

#include <gtest/gtest.h>

#include "ledger/posting/posting_books_test.h"

namespace {

using B = PostingBooks;

// Leaves employee_id unset, since an accepted manual line carries none; the refusal test adds it
// through with_employee.
JLine jl(std::int64_t account, std::int64_t debit, std::int64_t credit,
         std::optional<std::int64_t> party = std::nullopt, std::string memo = "") {
  JLine l;
  l.account_id = account;
  l.debit = debit;
  l.credit = credit;
  l.party_id = party;
  l.memo = std::move(memo);
  return l;
}

}  // namespace

// The debit of 1500 is matched by credits of 1000 and 500. The fourth line has no amount on either
// side and must vanish, which is why three rows are expected back.
TEST(JournalPost, PostsFreeLinesWithTheirPartiesAndMemos) {
  B b;
  auto r =
      journal_doc_post(b.c, "2025-03-01", "تسوية",
                       {jl(b.acct("5202"), 1500, 0, std::nullopt, "إيجار"), jl(b.acct("1201"), 0, 1000, b.customer),
                        jl(b.acct("2101"), 0, 500, b.supplier), jl(b.acct("5203"), 0, 0)});
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(r->number, 1);
  EXPECT_EQ(b.entry(r->id),
            (std::vector<EntryRow>{
                {"5202", std::nullopt, 1500, 0}, {"1201", b.customer, 0, 1000}, {"2101", b.supplier, 0, 500}}));
  EXPECT_EQ(b.entry_memo(r->id), "تسوية");
  auto st = b.c.prepare(
      "SELECT note, subtotal, vat, total, (SELECT memo FROM journal_lines ORDER BY id LIMIT 1) FROM docs WHERE id = "
      "?1");
  st->bind_all(r->id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "تسوية");
  // Subtotal and total both take the debit sum of 1500, and VAT is 0.
  EXPECT_EQ(*st->i64(1), 1500);
  EXPECT_EQ(*st->i64(2), 0);
  EXPECT_EQ(*st->i64(3), 1500);
  EXPECT_EQ(*st->text(4), "إيجار");
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'journal'"), 1);
}

TEST(JournalPost, RefusalsWriteNothing) {
  B b;
  ASSERT_TRUE(sql_run(b.c, "INSERT INTO employees (code, name) VALUES ('E001', 'سامي')"));
  const std::int64_t employee = b.c.last_insert_id();
  const std::int64_t rent = b.acct("5202"), cash = b.acct("1101");
  auto with_employee = [&](JLine l) {
    l.employee_id = employee;
    return l;
  };
  struct Case {
    const char* name;
    std::vector<JLine> lines;
    std::string want;
  } cases[] = {
      {"an employee on an ordinary account",
       {jl(cash, 0, 100), with_employee(jl(rent, 100, 0))},
       "المرتبات المستحقة وسلف الموظفين بتتحرك من شاشة المرتبات والموظفين بس"},
      {"salaries payable",
       {jl(cash, 0, 100), jl(b.acct("2104"), 100, 0)},
       "المرتبات المستحقة وسلف الموظفين بتتحرك من شاشة المرتبات والموظفين بس"},
      {"employee advances",
       {jl(b.acct("1202"), 100, 0), jl(cash, 0, 100)},
       "المرتبات المستحقة وسلف الموظفين بتتحرك من شاشة المرتبات والموظفين بس"},
      {"a supplier on the customers",
       {jl(cash, 100, 0), jl(b.acct("1201"), 0, 100, b.supplier)},
       "سطر القيد اللي عليه عميل أو مورد لازم يكون على حساب العملاء أو الموردين"},
      {"a customer on an ordinary account",
       {jl(cash, 100, 0), jl(rent, 0, 100, b.customer)},
       "سطر القيد اللي عليه عميل أو مورد لازم يكون على حساب العملاء أو الموردين"},
      {"an unknown party", {jl(cash, 100, 0), jl(b.acct("1201"), 0, 100, 9999)}, "العميل/المورد مش موجود"},
      {"the customers without a party",
       {jl(cash, 100, 0), jl(b.acct("1201"), 0, 100)},
       "السطر اللي على حساب العملاء أو الموردين لازم يتحدد له العميل أو المورد"},
      {"the suppliers without a party",
       {jl(b.acct("2101"), 100, 0), jl(cash, 0, 100)},
       "السطر اللي على حساب العملاء أو الموردين لازم يتحدد له العميل أو المورد"},
      {"the inventory",
       {jl(b.acct("1301"), 100, 0), jl(cash, 0, 100)},
       "حساب المخزون بيتحرك من الفواتير وتسويات الجرد بس"},
      {"unbalanced", {jl(rent, 10000, 0), jl(cash, 0, 9000)}, "القيد غير متزن: مدين 10000 ودائن 9000"},
      {"one line", {jl(rent, 100, 0)}, "القيد لازم يكون فيه سطرين على الأقل بمبالغ"},
      {"both sides on a line", {jl(rent, 50, 50), jl(cash, 0, 0)}, "كل سطر في القيد لازم يكون مدين أو دائن بمبلغ موجب"},
      {"an unknown account", {jl(9999, 100, 0), jl(cash, 0, 100)}, "الحساب مش موجود"},
      {"debits beyond the bounds",
       {jl(rent, 600'000'000'000'000, 0), jl(rent, 600'000'000'000'000, 0), jl(cash, 0, 600'000'000'000'000),
        jl(cash, 0, 600'000'000'000'000)},
       "الرقم ده أكبر من المسموح بيه"},
      {"a line beyond the bounds",
       {jl(rent, 1'000'000'000'000'001, 0), jl(cash, 0, 1'000'000'000'000'001)},
       "السطر 1: الرقم ده أكبر من المسموح بيه"},
  };
  for (const auto& cs : cases) {
    // Taken afresh for each case, so a difference points at the case that made it.
    Footprint before = b.footprint();
    auto r = journal_doc_post(b.c, "2025-03-01", "", cs.lines);
    ASSERT_FALSE(r) << cs.name;
    EXPECT_EQ(err(r.error()), cs.want) << cs.name;
    EXPECT_EQ(b.footprint(), before) << cs.name;
  }
  auto ok = journal_doc_post(b.c, "2025-03-01", "", {jl(rent, 100, 0), jl(cash, 0, 100)});
  ASSERT_TRUE(ok);
  // Number 1 shows that the refused entries before it used up no document number.
  EXPECT_EQ(ok->number, 1);
}
