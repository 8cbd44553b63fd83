/*
 * Posts employee cash movements against a new database for each fixture test and checks what they
 * leave in docs, journal_lines, journal_entries and audit_log. SetUp creates two employees and
 * resolves the account ids; the tests then make salary due with salary_due, post movements built
 * by tx, and read the outcome through employee_balances, employee_statement_rows or plain SQL.
 * Several refusals are checked twice, by their message or error value and by row counts that must
 * not move. Amounts are whole hundredths, so 50000 is 500.00. The last test needs no database and
 * covers the JSON form of EmployeeTx.
 */
#include "ledger/payroll/employee_tx.h"

#include <gtest/gtest.h>

#include "ledger/core/schema.h"
#include "ledger/core/settings.h"
#include "ledger/core/testing.h"
#include "ledger/master/employee_balances.h"
#include "ledger/master/employees.h"
#include "ledger/payroll/employee_statement.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"

namespace {

// Success gives "", so one EXPECT_EQ against a message checks both that the call was refused and
// why: a call that wrongly succeeds fails the comparison.
template <class T>
std::string text_of(const Result<T>& r) {
  return r ? "" : error_text(r.error());
}

// Each call here fills one of debit and credit and passes 0 for the other. Without an employee the
// line belongs to nobody's statement, as on the cash and salary expense sides.
JLine line(std::int64_t account, std::optional<std::int64_t> employee, Money debit, Money credit,
           std::string memo = "") {
  JLine l;
  l.account_id = account;
  l.employee_id = employee;
  l.debit = debit;
  l.credit = credit;
  l.memo = std::move(memo);
  return l;
}

// Gives only the document's head. The lines follow through journal_entry_post, which needs the id
// that doc_insert returns. A voucher_type of nullopt comes back as nullopt in the statement.
NewDoc journal_doc(std::string date, std::optional<std::string> voucher_type, std::string note) {
  NewDoc d;
  d.kind = "journal";
  d.date = std::move(date);
  d.voucher_type = std::move(voucher_type);
  d.note = std::move(note);
  return d;
}

// A company with two employees and the payroll accounts resolved.
struct EmployeeTxTest : ::testing::Test {
  // Declared before the connection, so it is destroyed after it: the database is let go of while
  // its directory object still exists.
  TempDir dir;
  Conn c;
  std::int64_t samy = 0, mona = 0;
  std::int64_t cash = 0, bank = 0, customers = 0, payable = 0, advances = 0, salaries = 0;

  void SetUp() override {
    auto r = db_init(dir.file("books.db"));
    // A fatal failure here ends SetUp before *r is read, and gtest then skips the test body.
    ASSERT_TRUE(r) << error_text(r.error());
    c = std::move(*r);
    NewEmployee e;
    e.name = "سامي";
    e.basic = 500000;
    samy = *employee_create(c, e);
    // The same object is reused, so both employees have a basic of 500000. Samy is created first,
    // and BalancesUpToADate expects him first in the list.
    e.name = "منى";
    mona = *employee_create(c, e);
    cash = *account_by_key(c, "acc.cash");
    payable = *account_by_key(c, "acc.salaries_payable");
    advances = *account_by_key(c, "acc.advances");
    salaries = *account_by_key(c, "acc.salaries");
    customers = *account_by_key(c, "acc.customers");
    // The bank account is looked up by its code, the others by their settings key.
    bank = *sql_i64(c, "SELECT id FROM accounts WHERE code = '1102'");
  }

  // Salary falls due the way the monthly payroll posts it.
  void salary_due(std::int64_t emp, Money amount, const std::string& date) {
    // Debits the salary expense without an employee and credits the payable with one; the credit
    // is what raises the employee's salary due. An ASSERT that fails in here leaves only this
    // helper, so the calling test runs on.
    auto doc = doc_insert(c, journal_doc(date, "payroll", "مرتبات"));
    ASSERT_TRUE(doc) << text_of(doc);
    auto j = journal_entry_post(c, doc->id, date, "مرتبات",
                                {line(salaries, std::nullopt, amount, 0), line(payable, emp, 0, amount)});
    ASSERT_TRUE(j) << error_text(j.error());
  }

  // Leaves cash_account_id unset, so the posting falls back to the account of acc.cash; tests that
  // need another account set the field afterwards.
  EmployeeTx tx(EmployeeTxKind kind, std::int64_t emp, Money amount, std::string date = "2025-03-10") {
    return EmployeeTx{kind, emp, std::move(date), amount, std::nullopt, ""};
  }
  std::int64_t count(const char* sql) { return *sql_i64(c, sql); }
  EmployeeBalances balances(std::int64_t emp, std::optional<std::string> date = std::nullopt) {
    auto b = employee_balances(c, emp, date);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // must return one.
    EXPECT_TRUE(b) << text_of(b);
    return b ? *b : EmployeeBalances{};
  }
};

}  // namespace

TEST_F(EmployeeTxTest, AdvanceThenRepaymentLeavesTheRestAndTwoStatementRows) {
  auto a = employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 50000));
  ASSERT_TRUE(a) << text_of(a);
  auto r = employee_tx_post(c, tx(EmployeeTxKind::AdvanceRepayment, samy, 20000, "2025-03-20"));
  ASSERT_TRUE(r) << text_of(r);
  EXPECT_EQ(a->number, 1);  // first payment voucher
  EXPECT_EQ(r->number, 1);  // first receipt voucher
  // Salary due stays 0; 50000 advanced less 20000 repaid leaves 30000.
  EXPECT_EQ(balances(samy), (EmployeeBalances{0, 30000}));

  auto rows = employee_statement_rows(c, samy);
  ASSERT_TRUE(rows) << text_of(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0], (EmployeeStatementRow{a->id, "2025-03-10", "payment", "employee_advance", 1, "سلفة: سامي", 0, 50000}));
  // A repayment appears as a negative advance, so the column adds up to the balance: 50000 - 20000
  // = 30000.
  EXPECT_EQ((*rows)[1],
            (EmployeeStatementRow{r->id, "2025-03-20", "receipt", "advance_repayment", 1, "سداد سلفة: سامي", 0, -20000}));
  // An employee without lines and an id that does not exist both give an empty statement, not an
  // error.
  EXPECT_TRUE(employee_statement_rows(c, mona)->empty());
  EXPECT_TRUE(employee_statement_rows(c, 999)->empty());
}

TEST_F(EmployeeTxTest, JournalShapeDocumentAndAuditOfEachKind) {
  // The salary due and the advance give the loop something to draw on. Without them the salary
  // payment would exceed what is due, and would be refused.
  salary_due(samy, 90000, "2025-02-28");
  ASSERT_TRUE(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 10000)));
  struct Case {
    EmployeeTxKind kind;
    const char *doc_kind, *vtype;
    std::int64_t debit_acc, credit_acc;
    bool employee_on_debit;
  } cases[] = {
      {EmployeeTxKind::SalaryPayment, "payment", "salary_payment", payable, cash, true},
      {EmployeeTxKind::Advance, "payment", "employee_advance", advances, cash, true},
      {EmployeeTxKind::AdvanceRepayment, "receipt", "advance_repayment", cash, advances, false},
  };
  // Each kind posts 3000 and is followed through its document, its journal lines and its audit
  // row.
  for (const auto& cs : cases) {
    auto p = employee_tx_post(c, tx(cs.kind, samy, 3000));
    ASSERT_TRUE(p) << cs.vtype << ": " << text_of(p);
    auto st = *c.prepare(
        "SELECT kind, voucher_type, cash_account_id, employee_id, party_id IS NULL, subtotal, vat, total "
        "FROM docs WHERE id = ?1");
    st.bind_all(p->id);
    ASSERT_TRUE(*st.step());
    EXPECT_EQ(*st.text(0), cs.doc_kind);
    EXPECT_EQ(*st.text(1), cs.vtype);
    EXPECT_EQ(*st.i64(2), cash);
    EXPECT_EQ(*st.i64(3), samy);
    EXPECT_EQ(*st.i64(4), 1);
    EXPECT_EQ(*st.i64(5), 3000);
    EXPECT_EQ(*st.i64(6), 0);
    EXPECT_EQ(*st.i64(7), 3000);

    // Ordering by id pins the order of writing: the debit line first, then the credit line. The
    // employee stands on the payable or advances line, while the cash line carries none.
    auto lines = *c.prepare(
        "SELECT l.account_id, l.employee_id, l.debit, l.credit, l.memo FROM journal_lines l "
        "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
    lines.bind_all(p->id);
    ASSERT_TRUE(*lines.step());
    EXPECT_EQ(*lines.i64(0), cs.debit_acc);
    EXPECT_EQ(*lines.opt_i64(1), cs.employee_on_debit ? std::optional<std::int64_t>(samy) : std::nullopt);
    EXPECT_EQ(*lines.i64(2), 3000);
    EXPECT_EQ(*lines.text(4), "");
    ASSERT_TRUE(*lines.step());
    EXPECT_EQ(*lines.i64(0), cs.credit_acc);
    EXPECT_EQ(*lines.opt_i64(1), cs.employee_on_debit ? std::nullopt : std::optional<std::int64_t>(samy));
    EXPECT_EQ(*lines.i64(3), 3000);
    // Exactly two lines; a third would be an error even if the entry balanced.
    EXPECT_FALSE(*lines.step());

    auto audit = *c.prepare("SELECT action, detail FROM audit_log WHERE doc_id = ?1");
    audit.bind_all(p->id);
    ASSERT_TRUE(*audit.step());
    EXPECT_EQ(*audit.text(0), "post");
    EXPECT_EQ(*audit.text(1), cs.vtype);
  }
  // Salary due is 90000 - 3000 = 87000. Advances are 10000 + 3000 - 3000 = 10000.
  EXPECT_EQ(balances(samy), (EmployeeBalances{87000, 10000}));
}

TEST_F(EmployeeTxTest, OverpaymentAndOverRepaymentAreRefusedAndLeaveNothing) {
  salary_due(samy, 80000, "2025-02-28");
  // Counted after salary_due, so its own document and lines do not enter the differences checked
  // below.
  const auto docs = count("SELECT count(*) FROM docs");
  const auto lines = count("SELECT count(*) FROM journal_lines");
  const auto audits = count("SELECT count(*) FROM audit_log");

  // 100000 against 80000 due is 20000 too much, which the message shows as 200.00.
  auto pay = employee_tx_post(c, tx(EmployeeTxKind::SalaryPayment, samy, 100000));
  ASSERT_FALSE(pay);
  EXPECT_EQ(pay.error().kind, LedgerError::Kind::Invalid);
  EXPECT_EQ(text_of(pay), "سامي: المصروف له أكتر من المستحق بـ 200.00");

  ASSERT_TRUE(employee_tx_post(c, tx(EmployeeTxKind::Advance, mona, 500000)));
  // 623456 against 500000 advanced is 123456 too much, shown as 1,234.56 with a thousands
  // separator.
  auto back = employee_tx_post(c, tx(EmployeeTxKind::AdvanceRepayment, mona, 623456));
  EXPECT_EQ(text_of(back), "منى: المخصوم من السلف أكتر من السلف بـ 1,234.56");

  // The growth is Mona's accepted advance alone: one document, two lines and one audit row.
  // Neither refused posting left a row in these tables.
  EXPECT_EQ(count("SELECT count(*) FROM docs"), docs + 1);
  EXPECT_EQ(count("SELECT count(*) FROM journal_lines"), lines + 2);
  EXPECT_EQ(count("SELECT count(*) FROM audit_log"), audits + 1);
  EXPECT_EQ(balances(samy), (EmployeeBalances{80000, 0}));
  // Paying exactly what is due is fine, and a later payment numbers on.
  auto exact = employee_tx_post(c, tx(EmployeeTxKind::SalaryPayment, samy, 80000));
  ASSERT_TRUE(exact) << text_of(exact);
  // Mona's advance took payment number 1 and the refused payment used up none, so this one is 2.
  // Salary payments and advances share the payment numbering.
  EXPECT_EQ(exact->number, 2);
  EXPECT_EQ(balances(samy), (EmployeeBalances{0, 0}));
}

TEST_F(EmployeeTxTest, CashAccountDefaultGivenAndRefused) {
  auto by_default = employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 1000));
  ASSERT_TRUE(by_default);
  EXPECT_EQ(*sql_i64(c, "SELECT cash_account_id FROM docs WHERE id = ?1", by_default->id), cash);

  auto t = tx(EmployeeTxKind::Advance, samy, 1000);
  t.cash_account_id = bank;
  auto from_bank = employee_tx_post(c, t);
  ASSERT_TRUE(from_bank);
  EXPECT_EQ(*sql_i64(c, "SELECT cash_account_id FROM docs WHERE id = ?1", from_bank->id), bank);

  const auto docs = count("SELECT count(*) FROM docs");
  // This account exists but is not a cash account, which gives a different refusal from the
  // unknown id tried next.
  t.cash_account_id = customers;
  EXPECT_EQ(text_of(employee_tx_post(c, t)), "حساب الخزينة/البنك لازم يكون حساب نقدية");
  t.cash_account_id = 99999;
  EXPECT_EQ(employee_tx_post(c, t).error(), error_not_found("الحساب"));
  EXPECT_EQ(count("SELECT count(*) FROM docs"), docs);
}

TEST_F(EmployeeTxTest, InputRefusals) {
  const auto docs = count("SELECT count(*) FROM docs");
  EXPECT_EQ(text_of(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 0))), "المبلغ لازم أكبر من صفر");
  EXPECT_EQ(text_of(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, -5))), "المبلغ لازم أكبر من صفر");
  // One above the bound; the message differs from the one for zero and negative amounts.
  EXPECT_EQ(text_of(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, kMaxMagnitude + 1))),
            "الرقم ده أكبر من المسموح بيه");
  // Amount before employee: an unknown employee with a zero amount gets the amount's message.
  EXPECT_EQ(text_of(employee_tx_post(c, tx(EmployeeTxKind::Advance, 999, 0))), "المبلغ لازم أكبر من صفر");
  EXPECT_EQ(employee_tx_post(c, tx(EmployeeTxKind::Advance, 999, 100)).error(), error_not_found("الموظف"));
  // The text has the right shape, but February has no 30th: the calendar is checked, not just the
  // format.
  EXPECT_EQ(text_of(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 100, "2025-02-30"))),
            "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  ASSERT_TRUE(sql_run(c, "INSERT INTO settings (key, value) VALUES ('lock_date', '2025-03-31')"));
  // The lock date itself is still locked. The day after it, 2025-04-01, is accepted at the end of
  // the test.
  auto locked = employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 100, "2025-03-31"));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error(), error_period_locked("2025-03-31"));
  EXPECT_EQ(count("SELECT count(*) FROM docs"), docs);
  EXPECT_TRUE(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 100, "2025-04-01")));
}

TEST_F(EmployeeTxTest, NoteIsTrimmedAndJoinedWithADash) {
  auto t = tx(EmployeeTxKind::Advance, samy, 1000);
  // A note of nothing but white space counts as no note, so no dash is added after the name.
  t.note = " \t ";
  auto blank = employee_tx_post(c, t);
  t.note = "  سلفة عيد ";
  auto noted = employee_tx_post(c, t);
  ASSERT_TRUE(blank && noted);
  auto note = [&](std::int64_t id) { return **sql_opt_text(c, "SELECT note FROM docs WHERE id = ?1", id); };
  auto memo = [&](std::int64_t id) { return **sql_opt_text(c, "SELECT memo FROM journal_entries WHERE doc_id = ?1", id); };
  EXPECT_EQ(note(blank->id), "سلفة: سامي");
  EXPECT_EQ(note(noted->id), "سلفة: سامي — سلفة عيد");
  // The journal entry's memo carries the same joined text as the document's note.
  EXPECT_EQ(memo(noted->id), "سلفة: سامي — سلفة عيد");
}

TEST_F(EmployeeTxTest, BalancesUpToADate) {
  salary_due(samy, 100000, "2025-01-31");
  salary_due(samy, 100000, "2025-02-28");
  // Posted after both salaries but dated between them: the balances below go by date and not by
  // order of posting.
  ASSERT_TRUE(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 7000, "2025-02-10")));
  // The given date is included. On 2025-02-27 the second salary is not yet counted; on 2025-02-28
  // it is, giving 200000.
  EXPECT_EQ(balances(samy, "2025-01-31"), (EmployeeBalances{100000, 0}));
  EXPECT_EQ(balances(samy, "2025-02-27"), (EmployeeBalances{100000, 7000}));
  EXPECT_EQ(balances(samy, "2025-02-28"), (EmployeeBalances{200000, 7000}));
  EXPECT_EQ(balances(samy), (EmployeeBalances{200000, 7000}));
  EXPECT_EQ(balances(mona), (EmployeeBalances{0, 0}));

  auto all = employees_with_balances(c, *employees_all(c));
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].employee.name, "سامي");
  EXPECT_EQ((*all)[0].salary_due, 200000);
  EXPECT_EQ((*all)[0].advances, 7000);
  EXPECT_EQ((*all)[1].employee.name, "منى");
  EXPECT_EQ((*all)[1].salary_due, 0);
}

TEST_F(EmployeeTxTest, StatementOfPayrollAndLinesOnOtherAccounts) {
  salary_due(samy, 100000, "2025-01-31");
  // An employee line on an account that is neither of the two.
  auto doc = doc_insert(c, journal_doc("2025-01-15", std::nullopt, "عهدة"));
  ASSERT_TRUE(doc);
  ASSERT_TRUE(journal_entry_post(c, doc->id, "2025-01-15", "",
                                 {line(customers, samy, 500, 0, "بند"), line(cash, std::nullopt, 0, 500)}));
  auto rows = employee_statement_rows(c, samy);
  ASSERT_TRUE(rows) << text_of(rows);
  ASSERT_EQ(rows->size(), 2u);
  // The line is listed although it moves neither salary nor advances, so both amounts are 0. It
  // comes first by its earlier date, yet has number 2, because salary_due had already taken
  // journal number 1.
  EXPECT_EQ((*rows)[0], (EmployeeStatementRow{doc->id, "2025-01-15", "journal", std::nullopt, 2, "بند", 0, 0}));
  EXPECT_EQ((*rows)[1].salary, 100000);
  EXPECT_EQ((*rows)[1].voucher_type, "payroll");
  EXPECT_EQ((*rows)[1].memo, "مرتبات");  // the line's memo is empty: the document's note
}

TEST_F(EmployeeTxTest, AdvanceCheckTestsSalaryFirstAndEmployeesInOrder) {
  // Rows that only a reversal or a hand-made entry could leave: both balances negative.
  auto doc = doc_insert(c, journal_doc("2025-01-15", std::nullopt, ""));
  ASSERT_TRUE(doc);
  // Posted straight to the journal, since employee_tx_post refuses to leave such balances. Debits
  // 100 + 400 equal credits 200 + 300.
  ASSERT_TRUE(journal_entry_post(c, doc->id, "2025-01-15", "",
                                 {line(payable, mona, 100, 0), line(advances, mona, 0, 200),
                                  line(advances, samy, 0, 300), line(cash, std::nullopt, 400, 0)}));
  // Mona is 100 below zero on salary and 200 on advances; the salary message wins. With Samy
  // first, his 300 on advances is reported before Mona is reached.
  EXPECT_EQ(text_of(employee_advance_check(c, {mona, samy})), "منى: المصروف له أكتر من المستحق بـ 1.00");
  EXPECT_EQ(text_of(employee_advance_check(c, {samy, mona})), "سامي: المخصوم من السلف أكتر من السلف بـ 3.00");
  // With no employees to check it passes, although negative balances exist in the books.
  EXPECT_TRUE(employee_advance_check(c, {}));
}

TEST_F(EmployeeTxTest, UnsetAccountKeyIsReported) {
  // Removes the mapping and not the account, so both the reads and the posting must report the
  // missing key.
  ASSERT_TRUE(sql_run(c, "DELETE FROM settings WHERE key = 'acc.advances'"));
  EXPECT_EQ(employee_balances(c, samy).error(), error_not_found("ربط الحساب"));
  EXPECT_EQ(employee_statement_rows(c, samy).error(), error_not_found("ربط الحساب"));
  EXPECT_EQ(employee_tx_post(c, tx(EmployeeTxKind::Advance, samy, 100)).error(), error_not_found("ربط الحساب"));
  EXPECT_EQ(count("SELECT count(*) FROM docs"), 0);
}

TEST(EmployeeTxJson, KindAndDefaults) {
  // The kind is accepted as an object with the variant as its key and null as its value. The
  // absent cash_account_id and note take their defaults.
  auto r = json_read<EmployeeTx>(Json::parse(R"({"kind":{"advance":null},"employee_id":3,"date":"2025-01-01","amount":5})"));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (EmployeeTx{EmployeeTxKind::Advance, 3, "2025-01-01", 5, std::nullopt, ""}));
  // The refusal of an unknown kind lists the accepted names in the order of ChoiceDef.
  EXPECT_EQ(json_read<EmployeeTx>(Json::parse(R"({"kind":"loan","employee_id":3,"date":"d","amount":5})")).error(),
            "unknown variant `loan`, expected one of `salary_payment`, `advance`, `advance_repayment`");
}
