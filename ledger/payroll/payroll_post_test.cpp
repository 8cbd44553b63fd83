/*
 * Exercises posting, drafting and querying payrolls end to end on books built for each test.
 * Posted sheets are read back through SQL, employee_balances and payslips_query, and compared with
 * figures worked out by hand. Refused sheets must leave the row counts as they were and no
 * transaction open. The draft and query tests post, reverse and post again, to show that a voided
 * payroll frees its month for the employee and drops out of the results.
 */
#include "ledger/payroll/payroll_post.h"

#include <gtest/gtest.h>

#include <functional>

#include "ledger/master/employee_balances.h"
#include "ledger/payroll/payroll_books_test.h"
#include "ledger/payroll/payroll_draft.h"
#include "ledger/payroll/payslips.h"

namespace {

// A journal line as stored, without its ids, so that a whole entry can be compared with a literal
// list. The memo takes part in the comparison.
struct Line {
  std::int64_t account;
  std::optional<std::int64_t> employee;
  Money debit, credit;
  std::string memo;
  bool operator==(const Line&) const = default;
};

// Ordered by line id, which lets the tests check the sequence of the lines as well as their
// amounts.
std::vector<Line> entry_of(Conn& c, std::int64_t doc_id) {
  auto st = c.prepare(
      "SELECT l.account_id, l.employee_id, l.debit, l.credit, l.memo FROM journal_lines l "
      "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
  st->bind_all(doc_id);
  std::vector<Line> out;
  while (*st->step()) out.push_back({*st->i64(0), *st->opt_i64(1), *st->i64(2), *st->i64(3), *st->text(4)});
  return out;
}

// Sami has the first worked line of the default settings, Mona the third,
// with an advance of 1000.00 to deduct.
struct Sheet : PayrollBooks {
  std::int64_t sami = 0, mona = 0;
  // Sami is created first and so gets code E001, ahead of Mona. The advance is dated inside May:
  // it can be deducted on a May sheet, but would not count in the balance of April.
  Sheet() {
    sami = employee("سامي", 800000, 200000, 1000000);
    mona = employee("منى", 2000000, 500000, 2500000);
    cash_tx(EmployeeTxKind::Advance, mona, 100000, "2026-05-10");
  }
  // By default the whole advance is deducted, the highest figure the posting accepts for May.
  // Together with the 5000 of other deductions it gives Mona's worked net of 1853466.
  PayInput mona_in(Money advance = 100000) const {
    PayInput in = pay(mona);
    in.advance = advance;
    in.other = 5000;
    return in;
  }
  // Documents, journal lines, payslips and payroll audit rows, in one number.
  std::int64_t written() {
    // Each count has its own group of digits, so one comparison covers all four tables. A post
    // with nine journal lines and two payslips adds 1009021. Counts that outgrow their digits
    // would run into the next group.
    return count("SELECT (SELECT count(*) FROM docs) * 1000000 + (SELECT count(*) FROM journal_lines) * 1000 + "
                 "(SELECT count(*) FROM payslips) * 10 + (SELECT count(*) FROM audit_log WHERE detail = 'payroll')");
  }
};

TEST(PayrollSheetPost, PostsOneDocumentItsEntryPayslipsAndAuditRow) {
  Sheet b;
  Conn& c = b.c;
  // Mona goes first although her code comes second, which tells sheet order, used by the entry,
  // from code order, used by the payslip query.
  auto posted = payroll_sheet_post(c, "2026-05", {b.mona_in(), pay(b.sami)});
  ASSERT_TRUE(posted) << text_of(posted);
  // The advance already recorded by the fixture has not used up a number of this sequence.
  EXPECT_EQ(posted->number, 1);

  auto st = c.prepare("SELECT kind, date, voucher_type, note, subtotal, vat, total, party_id, employee_id, "
                      "cash_account_id, payment, ref_doc_id FROM docs WHERE id = ?1");
  st->bind_all(posted->id);
  ASSERT_TRUE(*st->step());
  EXPECT_EQ(*st->text(0), "journal");
  EXPECT_EQ(*st->text(1), "2026-05-31");
  EXPECT_EQ(*st->text(2), "payroll");
  EXPECT_EQ(*st->text(3), "مرتبات شهر 2026-05");
  // Both gross pays, 1000000 + 2500000, and both employer shares, 187500 + 313125; the subtotal
  // and the total are the same because a payroll carries no VAT.
  EXPECT_EQ(*st->i64(4), 3500000 + 500625);
  EXPECT_EQ(*st->i64(5), 0);
  EXPECT_EQ(*st->i64(6), 3500000 + 500625);
  // A payroll names no single party, employee or cash account on the document; the employees
  // appear on the journal lines and payslips.
  for (int col = 7; col <= 11; ++col) EXPECT_TRUE(st->is_null(col)) << col;
  EXPECT_EQ(*sql_opt_text(c, "SELECT memo FROM journal_entries WHERE doc_id = ?1", posted->id),
            std::optional<std::string>("مرتبات شهر 2026-05"));

  // Per-employee lines in sheet order; Sami's empty advance line is dropped.
  const std::vector<Line> want{
      {b.salaries, std::nullopt, 3500000, 0, "إجمالي المرتبات"},
      {b.employer_ins, std::nullopt, 187500 + 313125, 0, "حصة صاحب العمل في التأمينات"},
      {b.payable, b.mona, 0, 1853466, "صافي مرتب منى"},
      {b.advances, b.mona, 0, 100000, "خصم سلفة منى"},
      {b.payable, b.sami, 0, 830250, "صافي مرتب سامي"},
      {b.deductions, std::nullopt, 0, 110000 + 187500 + 183700 + 313125, "التأمينات الاجتماعية (الحصتين)"},
      {b.deductions, std::nullopt, 0, 59250 + 356584, "ضريبة كسب العمل"},
      {b.deductions, std::nullopt, 0, 500 + 1250, "صندوق تكريم الشهداء"},
      {b.deductions, std::nullopt, 0, 5000, "خصومات (جزاءات وغياب)"},
  };
  // Both sides come to 4000625: the credits are 1853466 + 100000 + 830250 for the two employees
  // and 794325 + 415834 + 1750 + 5000 for the deductions.
  EXPECT_EQ(entry_of(c, posted->id), want);

  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log WHERE action = 'post' AND detail = 'payroll'"), 1);
  EXPECT_EQ(*sql_i64(c, "SELECT doc_id FROM audit_log WHERE detail = 'payroll'"), posted->id);

  // The deduction equal to the balance clears it; the net pay falls due.
  EXPECT_EQ(*employee_balances(c, b.mona), (EmployeeBalances{1853466, 0}));
  EXPECT_EQ(*employee_balances(c, b.sami), (EmployeeBalances{830250, 0}));

  // The payslips hold the computed lines.
  auto slips = payslips_query(c, std::nullopt, std::nullopt, posted->id);
  ASSERT_TRUE(slips) << text_of(slips);
  ASSERT_EQ(slips->size(), 2u);
  // A payslip read back differs from a computed line in two members: it carries its document's id,
  // and its advance balance is 0. Both are set on a copy so that the remaining members can be
  // compared at once.
  auto expect_slip = [&](const PayrollLine& slip, const PayrollLine& computed) {
    PayrollLine l = computed;
    l.advance_balance = 0;
    l.doc_id = posted->id;
    EXPECT_EQ(slip, l);
  };
  // Computed again now: Sami's line is unchanged; Mona's advance balance is
  // gone but nothing else of her line depends on it.
  expect_slip((*slips)[0], *payroll_lines_compute(c, "2026-05", pay(b.sami)));  // by code: Sami is E001
  expect_slip((*slips)[1], *payroll_lines_compute(c, "2026-05", b.mona_in()));
  EXPECT_EQ((*slips)[1].net, 1853466);
  EXPECT_EQ((*slips)[1].insured_wage, 1670000);
}

TEST(PayrollSheetPost, ASheetWithoutAdvancesOrOtherDeductionsHasNoSuchLines) {
  Sheet b;
  // Sami has no advance and no other deduction, so those two credits would be 0 and must be absent
  // from the stored entry.
  auto posted = payroll_sheet_post(b.c, "2026-06", {pay(b.sami)});
  ASSERT_TRUE(posted) << text_of(posted);
  const std::vector<Line> want{
      {b.salaries, std::nullopt, 1000000, 0, "إجمالي المرتبات"},
      {b.employer_ins, std::nullopt, 187500, 0, "حصة صاحب العمل في التأمينات"},
      {b.payable, b.sami, 0, 830250, "صافي مرتب سامي"},
      {b.deductions, std::nullopt, 0, 110000 + 187500, "التأمينات الاجتماعية (الحصتين)"},
      {b.deductions, std::nullopt, 0, 59250, "ضريبة كسب العمل"},
      {b.deductions, std::nullopt, 0, 500, "صندوق تكريم الشهداء"},
  };
  EXPECT_EQ(entry_of(b.c, posted->id), want);
}

TEST(PayrollSheetPost, RefusedSheetsLeaveNothingBehind) {
  // `lines` is a function because employee ids exist only once the case's own books are built;
  // `setup` prepares the state that makes the sheet fail.
  struct Case {
    std::string name;
    std::function<void(Sheet&)> setup;
    std::string month;
    std::function<std::vector<PayInput>(Sheet&)> lines;
    std::string text;
  };
  auto nothing = [](Sheet&) {};
  // Inputs for the n employees created last, oldest first: with n = 2 the ids are max - 1, then
  // max. Setup functions return nothing, so this is how a case reaches the employees it added. The
  // typed tax of 0 keeps the bracket calculation out of these cases.
  auto last_employees = [](Sheet& b, int n) {
    std::vector<PayInput> v;
    for (int i = n - 1; i >= 0; --i) {
      PayInput in = pay(*sql_i64(b.c, "SELECT max(id) - ?1 FROM employees", i));
      in.tax = 0;
      v.push_back(in);
    }
    return v;
  };
  // The rows fail at different depths. Those from "month" to "advance", and "sum", stop before any
  // row is inserted, while "mapping", "zero" and "repaid" fail after the document is inserted and
  // so depend on the rollback.
  const Case cases[] = {
      {"month", nothing, "2026-5", [](Sheet& b) { return std::vector{pay(b.sami)}; },
       "التاريخ \"2026-5-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD"},
      {"empty", nothing, "2026-05", [](Sheet&) { return std::vector<PayInput>{}; }, "الكشف فاضي"},
      // The second occurrence is refused before its own amounts are looked at.
      {"twice", nothing, "2026-05",
       [](Sheet& b) {
         PayInput bad = pay(b.sami);
         bad.extra = -1;
         return std::vector{pay(b.sami), b.mona_in(), bad};
       },
       "فيه موظف متكرر في الكشف"},
      {"unknown", nothing, "2026-05", [](Sheet& b) { return std::vector{pay(b.sami), pay(999)}; },
       "الموظف مش موجود"},
      {"negative", nothing, "2026-05",
       [](Sheet& b) {
         PayInput in = b.mona_in();
         in.other = -5;
         return std::vector{pay(b.sami), in};
       },
       "منى: المبالغ مابتبقاش سالبة"},
      {"posted", [](Sheet& b) { ASSERT_TRUE(payroll_sheet_post(b.c, "2026-04", {pay(b.sami)})); }, "2026-04",
       [](Sheet& b) { return std::vector{pay(b.mona), pay(b.sami)}; }, "سامي: مرتب شهر 2026-04 متسجل قبل كده"},
      {"net", nothing, "2026-05",
       [](Sheet& b) {
         PayInput in = pay(b.sami);
         // One more than Sami's net of 830250, so the line comes out at -1; the full 830250 would
         // leave 0, which is accepted.
         in.other = 830251;
         return std::vector{in};
       },
       "سامي: الخصومات أكبر من المستحق"},
      {"advance", nothing, "2026-05", [](Sheet& b) { return std::vector{pay(b.sami), b.mona_in(100001)}; },
       "منى: خصم السلفة (1,000.01) أكبر من رصيد السلف (1,000.00)"},
      // Within the month-end balance, but most of the advance was repaid since.
      {"repaid", [](Sheet& b) { b.cash_tx(EmployeeTxKind::AdvanceRepayment, b.mona, 60000, "2026-06-02"); },
       "2026-05", [](Sheet& b) { return std::vector{pay(b.sami), b.mona_in(100000)}; },
       "منى: المخصوم من السلف أكتر من السلف بـ 600.00"},
      {"locked", [](Sheet& b) { ASSERT_TRUE(settings_set(b.c, "lock_date", "2026-05-31")); }, "2026-05",
       [](Sheet& b) { return std::vector{pay(b.sami)}; },
       "الفترة مقفولة لحد 2026-05-31. التصحيح يكون بحركة بتاريخ بعده."},
      {"mapping",
       [](Sheet& b) { ASSERT_TRUE(sql_run(b.c, "DELETE FROM settings WHERE key = 'acc.payroll_deductions'")); },
       "2026-05", [](Sheet& b) { return std::vector{pay(b.sami)}; }, "ربط الحساب مش موجود"},
      {"zero", [](Sheet& b) { b.employee("متطوع", 0); }, "2026-05",
       [&](Sheet& b) { return last_employees(b, 1); }, "القيد لازم يكون فيه سطرين على الأقل بمبالغ"},
      // Each line is within the bounds, their sum is not.
      {"sum",
       [](Sheet& b) {
         // Together they reach 1'200'000'000'000'000, which the check of the sheet's sums refuses.
         b.employee("كبير", 600'000'000'000'000);
         b.employee("أكبر", 600'000'000'000'000);
       },
       "2026-05", [&](Sheet& b) { return last_employees(b, 2); }, "الرقم ده أكبر من المسموح بيه"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Sheet b;
    k.setup(b);
    // Counted after the setup, since some setups post documents of their own.
    const std::int64_t before = b.written();
    auto r = payroll_sheet_post(b.c, k.month, k.lines(b));
    ASSERT_FALSE(r);
    EXPECT_EQ(error_text(r.error()), k.text);
    EXPECT_EQ(b.written(), before);
    // A refusal must also close the transaction it opened, or the connection would be stuck in it
    // for the next posting.
    EXPECT_FALSE(b.c.in_transaction());
  }
}

TEST(PayrollSheetPost, TheLimitOfTheBoundsPosts) {
  Sheet b;
  const auto big = b.employee("كبير", 500'000'000'000'000);
  PayInput in = pay(big);
  // With the tax typed as 0 the martyrs stamp of 250'000'000'000 is the only deduction, and the
  // document's total equals the gross because there is no employer share.
  in.tax = 0;
  auto r = payroll_sheet_post(b.c, "2026-05", {in});
  ASSERT_TRUE(r) << text_of(r);
  EXPECT_EQ(b.count("SELECT total FROM docs WHERE voucher_type = 'payroll'"), 500'000'000'000'000);
}

TEST(PayrollDraftBuild, ListsWhoIsDueAndNotPostedInCodeOrder) {
  PayrollBooks b;
  // The employees are created in the order of their codes, so the expected lists below follow the
  // order of these declarations. The hire dates sit around the end of March: inside the month, the
  // day after it, none given, and its last day.
  const auto mid = b.employee("منتصف الشهر", 300000, 0, 0, "2025-03-15");
  const auto next = b.employee("الشهر الجاي", 300000, 0, 0, "2025-04-01");
  const auto unknown = b.employee("من غير تاريخ", 300000);
  const auto gone = b.employee("ساب الشغل", 300000, 0, 0, "", false);
  const auto last = b.employee("آخر يوم", 300000, 0, 0, "2025-03-31");
  const auto posted = b.employee("اتصرف", 400000, 50000, 400000);
  (void)next;
  (void)gone;
  b.cash_tx(EmployeeTxKind::Advance, posted, 20000, "2025-03-05");

  auto ids = [&](const std::vector<PayrollLine>& lines) {
    std::vector<std::int64_t> out;
    for (const auto& l : lines) out.push_back(l.employee_id);
    return out;
  };
  auto draft = payroll_draft_build(b.c, "2025-03");
  ASSERT_TRUE(draft) << text_of(draft);
  // The one hired on 1 April and the inactive one are left out; a hire on 31 March counts, and so
  // does an employee with no hire date.
  EXPECT_EQ(ids(*draft), (std::vector<std::int64_t>{mid, unknown, last, posted}));
  // Each line is the computed line of the employee alone, no deduction
  // proposed, the advances shown.
  EXPECT_EQ(draft->back(), *payroll_lines_compute(b.c, "2025-03", pay(posted)));
  EXPECT_EQ(draft->back().advance, 0);
  EXPECT_EQ(draft->back().advance_balance, 20000);
  EXPECT_FALSE(draft->back().doc_id);

  auto doc = payroll_sheet_post(b.c, "2025-03", {pay(posted)});
  ASSERT_TRUE(doc) << text_of(doc);
  EXPECT_TRUE(*payslip_exists(b.c, posted, "2025-03"));
  EXPECT_FALSE(*payslip_exists(b.c, posted, "2025-04"));
  EXPECT_EQ(ids(*payroll_draft_build(b.c, "2025-03")), (std::vector<std::int64_t>{mid, unknown, last}));
  // Another month is not affected.
  EXPECT_EQ(ids(*payroll_draft_build(b.c, "2025-04")), (std::vector<std::int64_t>{mid, next, unknown, last, posted}));

  // Voided: proposed again, and it posts again.
  b.reverse(doc->id, "2025-04-02");
  // The reversal does not need the payslip to be gone: what counts is whether its document is
  // voided.
  EXPECT_FALSE(*payslip_exists(b.c, posted, "2025-03"));
  EXPECT_EQ(ids(*payroll_draft_build(b.c, "2025-03")), (std::vector<std::int64_t>{mid, unknown, last, posted}));
  auto again = payroll_sheet_post(b.c, "2025-03", {pay(posted)});
  ASSERT_TRUE(again) << text_of(again);
  EXPECT_EQ(again->number, doc->number + 2);  // after the reversal, in the journal sequence
  auto slips = payslips_query(b.c, "2025-03", std::nullopt, std::nullopt);
  // March was posted twice for this employee, but only the payslip of the standing document is
  // returned.
  ASSERT_EQ(slips->size(), 1u);
  EXPECT_EQ((*slips)[0].doc_id, again->id);
}

TEST(PayrollDraftBuild, TheFirstErrorEndsIt) {
  PayrollBooks b;
  b.employee("سامي", 300000);
  EXPECT_EQ(text_of(payroll_draft_build(b.c, "2025-13")), "التاريخ \"2025-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  // The same call works before the mapping is deleted, so the failure that follows can only come
  // from the deletion.
  EXPECT_TRUE(payroll_draft_build(b.c, "2025-12"));
  // A draft posts nothing, yet it needs this account: each line works out the employee's
  // outstanding advances.
  ASSERT_TRUE(sql_run(b.c, "DELETE FROM settings WHERE key = 'acc.advances'"));
  EXPECT_EQ(text_of(payroll_draft_build(b.c, "2025-12")), "ربط الحساب مش موجود");
  // With nobody due there is nothing to compute, and nothing to fail.
  PayrollBooks empty;
  EXPECT_EQ(payroll_draft_build(empty.c, "2025-12")->size(), 0u);
}

TEST(PayslipsQuery, FiltersOrdersAndLeavesVoidedPayrollsOut) {
  PayrollBooks b;
  const auto a = b.employee("أحمد", 300000, 0, 300000);
  const auto x = b.employee("خالد", 400000);
  const auto z = b.employee("زياد", 500000);
  // Ziad is put before Ahmed so that the code order expected below cannot come from the order of
  // insertion.
  auto march = payroll_sheet_post(b.c, "2025-03", {pay(z), pay(a)});
  auto april = payroll_sheet_post(b.c, "2025-04", {pay(a)});
  // A month can hold several payroll documents as long as no employee is paid twice. This one is
  // reversed, and it is Khaled's only payslip, so a query for him must come back empty.
  auto voided = payroll_sheet_post(b.c, "2025-03", {pay(x)});
  ASSERT_TRUE(march && april && voided);
  b.reverse(voided->id, "2025-04-30");

  auto key = [](const std::vector<PayrollLine>& lines) {
    std::vector<std::string> out;
    // Reading doc_id directly relies on the query setting it on every line it returns.
    for (const auto& l : lines) out.push_back(l.month + " " + l.code + " " + std::to_string(*l.doc_id));
    return out;
  };
  // An absent filter does not restrict the result, and the filters that are given apply together.
  // On an error the helper records a failure and returns an empty list, so the test runs on.
  auto q = [&](std::optional<std::string> month, std::optional<std::int64_t> emp, std::optional<std::int64_t> doc) {
    auto r = payslips_query(b.c, month, emp, doc);
    EXPECT_TRUE(r) << text_of(r);
    return r ? key(*r) : std::vector<std::string>{};
  };
  const std::string m = std::to_string(march->id), p = std::to_string(april->id);
  using V = std::vector<std::string>;
  // The later month comes first, and within a month the lines go by employee code.
  EXPECT_EQ(q(std::nullopt, std::nullopt, std::nullopt), (V{"2025-04 E001 " + p, "2025-03 E001 " + m, "2025-03 E003 " + m}));
  EXPECT_EQ(q("2025-03", std::nullopt, std::nullopt), (V{"2025-03 E001 " + m, "2025-03 E003 " + m}));
  EXPECT_EQ(q(std::nullopt, a, std::nullopt), (V{"2025-04 E001 " + p, "2025-03 E001 " + m}));
  EXPECT_EQ(q("2025-03", z, march->id), (V{"2025-03 E003 " + m}));
  EXPECT_EQ(q(std::nullopt, std::nullopt, voided->id), V{});
  EXPECT_EQ(q(std::nullopt, x, std::nullopt), V{});
  EXPECT_EQ(q("", std::nullopt, std::nullopt), V{});

  auto all = *payslips_query(b.c, std::nullopt, std::nullopt, std::nullopt);
  for (const auto& l : all) EXPECT_EQ(l.advance_balance, 0);
  EXPECT_EQ(all[0].name, "أحمد");
  EXPECT_EQ(all[0].insured_wage, 300000);
  // 300000 x 11%: the wage lies between the year's limits, so it is insured as it stands.
  EXPECT_EQ(all[0].employee_ins, 33000);
}

}  // namespace
