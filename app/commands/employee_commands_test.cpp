/*
 * Runs the employee commands by name on a fresh TestApp per test and compares the exact JSON or
 * error text. Employees are made through employee_save, so ids start at 1 and later calls can name
 * them as literals. Direct SQL on the same connection is kept for what the commands do not show,
 * such as the cash account of a document, and for breaking a setting.
 */
#include "app/commands/employee_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"
#include "ledger/core/settings.h"
#include "ledger/payroll/payroll_post.h"

namespace {

// Just the two fields these tests vary. The others may be left out: the list below shows them as
// empty text, 0 and active true.
Json employee(const std::string& name, Money basic) { return {{"name", name}, {"basic", basic}}; }

TEST(EmployeesList, ListsEveryEmployeeWithBalancesInCodeOrder) {
  TestApp t;
  EXPECT_EQ(t.call("employees_list").json, "[]");
  EXPECT_EQ(t.call("employee_save", {{"employee", employee("سامي", 500000)}}).json, "1");
  Json full = {{"name", "منى"},        {"job", "محاسبة"},      {"hired", "2025-01-15"}, {"national_id", "2990"},
               {"basic", 700000},      {"allowances", 50000}, {"insured_wage", 600000}, {"active", false},
               {"unknown", "ignored"}};
  // An explicit null id creates just as a missing one does, and the key "unknown" is dropped
  // without an error.
  EXPECT_EQ(t.call("employee_save", {{"id", nullptr}, {"employee", full}}).json, "2");
  t.ok("employee_tx", {{"t", {{"kind", "advance"}, {"employee_id", 1}, {"date", "2025-02-01"}, {"amount", 25000}}}});
  // The comparison is on text, so it pins the order of the keys as well as the values. The advance
  // of 25000 shows under advances and leaves salary_due at 0.
  EXPECT_EQ(t.call("employees_list").json,
            R"([{"id":1,"code":"E001","name":"سامي","job":"","hired":"","national_id":"","basic":500000,)"
            R"("allowances":0,"insured_wage":0,"active":true,"salary_due":0,"advances":25000},)"
            R"({"id":2,"code":"E002","name":"منى","job":"محاسبة","hired":"2025-01-15","national_id":"2990",)"
            R"("basic":700000,"allowances":50000,"insured_wage":600000,"active":false,"salary_due":0,"advances":0}])");

  // A missing mapping fails the whole list.
  ASSERT_TRUE(sql_run(t.conn(), "DELETE FROM settings WHERE key = 'acc.advances'"));
  EXPECT_EQ(t.err("employees_list"), "ربط الحساب مش موجود");
}

TEST(EmployeeSave, CreatesUpdatesAndRefuses) {
  TestApp t;
  t.ok("employee_save", {{"employee", employee("سامي", 500000)}});
  // The input carries no code, and the update must leave E001 as it was given at creation.
  Json changed = employee("سامي علي", 550000);
  changed["active"] = false;
  EXPECT_EQ(t.call("employee_save", {{"id", 1}, {"employee", changed}}).json, "1");
  Json listed = t.ok("employees_list")[0];
  EXPECT_EQ(listed["code"], "E001");
  EXPECT_EQ(listed["name"], "سامي علي");
  EXPECT_EQ(listed["basic"], 550000);
  EXPECT_EQ(listed["active"], false);

  struct Case {
    Json args;
    std::string text;
  };
  // Leaving active out means true, but an explicit null is a type error, so the two must not be
  // treated alike.
  Json null_active = employee("x", 1);
  null_active["active"] = nullptr;
  // The first four cases fail while the arguments are decoded, the last four in the ledger's own
  // checks. The duplicate name in the last case exists because the update above renamed employee 1
  // to it.
  const Case cases[] = {
      {{{"id", 5}, {"employee", {{"name", "x"}}}},
       "invalid args `employee` for command `employee_save`: missing field `basic`"},
      {{{"employee", null_active}},
       "invalid args `employee` for command `employee_save`: invalid type: null, expected a boolean"},
      {{{"id", "1"}, {"employee", employee("x", 1)}},
       "invalid args `id` for command `employee_save`: invalid type: string \"1\", expected i64"},
      {{{"id", 1}}, "invalid args `employee` for command `employee_save`: command employee_save missing required key employee"},
      {{{"id", 99}, {"employee", employee("x", 1)}}, "الموظف مش موجود"},
      {{{"employee", employee("  ", 1)}}, "اسم الموظف مطلوب"},
      {{{"employee", employee("y", -1)}}, "الأجر مايبقاش سالب"},
      {{{"employee", employee("سامي علي", 1)}}, "فيه موظف بنفس الاسم"},
  };
  for (const auto& k : cases) EXPECT_EQ(t.err("employee_save", k.args), k.text) << k.args.dump();
  // None of the refused saves may have added a row.
  EXPECT_EQ(t.ok("employees_list").size(), 1u);
}

TEST(EmployeeTx, PostsTheCashMovementsOfAnEmployee) {
  TestApp t;
  t.ok("employee_save", {{"employee", employee("سامي", 500000)}});
  const std::int64_t cash = *account_by_key(t.conn(), "acc.cash");
  Json advance = {{"kind", "advance"}, {"employee_id", 1}, {"date", "2025-02-01"}, {"amount", 30000}};
  EXPECT_EQ(t.call("employee_tx", {{"t", advance}}).json, R"({"id":1,"number":1})");
  // The advance named no cash account, so the document falls back to the one mapped under
  // acc.cash.
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT cash_account_id FROM docs WHERE id = 1"), cash);
  // The kind as a one-member object with a null value.
  Json repay = {{"kind", {{"advance_repayment", nullptr}}}, {"employee_id", 1}, {"date", "2025-02-05"},
                {"amount", 10000}, {"cash_account_id", cash}, {"note", "قسط"}};
  // Document ids run on across kinds while numbers do not: the repayment is document 2 but number
  // 1 of its own series.
  EXPECT_EQ(t.call("employee_tx", {{"t", repay}}).json, R"({"id":2,"number":1})");
  // 30000 advanced less 10000 repaid leaves 20000, the limit the last refusal below is measured
  // against.
  EXPECT_EQ(t.ok("employees_list")[0]["advances"], 20000);

  Json bad = advance;
  bad["kind"] = "bonus";
  EXPECT_EQ(t.err("employee_tx", {{"t", bad}}),
            "invalid args `t` for command `employee_tx`: unknown variant `bonus`, expected one of `salary_payment`, "
            "`advance`, `advance_repayment`");
  // Starts again from the good advance, so that the amount is the one thing wrong with it.
  bad = advance;
  bad["amount"] = 0;
  EXPECT_EQ(t.err("employee_tx", {{"t", bad}}), "المبلغ لازم أكبر من صفر");
  bad = repay;
  bad["kind"] = "advance_repayment";
  // One unit above the 20000 still owed. The message gives the excess as 0.01, so amounts are
  // whole hundredths.
  bad["amount"] = 20001;
  EXPECT_EQ(t.err("employee_tx", {{"t", bad}}), "سامي: المخصوم من السلف أكتر من السلف بـ 0.01");
  EXPECT_EQ(t.err("employee_tx"), "invalid args `t` for command `employee_tx`: command employee_tx missing required key t");
  // The advance and the repayment; the refused movements left no document behind.
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM docs"), 2);
}

TEST(EmployeeStatement, AnswersTheMovementsOfOneEmployee) {
  TestApp t;
  t.ok("employee_save", {{"employee", employee("سامي", 300000)}});
  EXPECT_EQ(t.call("employee_statement", {{"id", 1}}).json, "[]");
  EXPECT_EQ(t.call("employee_statement", {{"id", 42}}).json, "[]");
  t.ok("employee_tx", {{"t", {{"kind", "advance"}, {"employee_id", 1}, {"date", "2025-02-01"}, {"amount", 10000}}}});
  PayInput in;
  in.employee_id = 1;
  // The payroll takes back the whole advance paid above, which brings that balance to 0.
  in.advance = 10000;
  auto payroll = payroll_sheet_post(t.conn(), "2025-02", {in});
  ASSERT_TRUE(payroll);
  // Read from the payslip and not worked out here, so the test does not depend on how payroll
  // arrives at the net.
  const Money net = *sql_i64(t.conn(), "SELECT net FROM payslips");
  t.ok("employee_tx", {{"t", {{"kind", "salary_payment"}, {"employee_id", 1}, {"date", "2025-03-01"}, {"amount", net}}}});
  const std::string n = std::to_string(net);
  // Each balance closes at zero: salary gains the net on payroll and loses it on payment, and
  // advance goes +10000 then -10000. Payroll for 2025-02 is dated on the last day of the month.
  // Payments are numbered 1 and 2, with the journal between them numbered 1 in its own series.
  EXPECT_EQ(t.call("employee_statement", {{"id", 1}}).json,
            R"([{"doc_id":1,"date":"2025-02-01","kind":"payment","voucher_type":"employee_advance","number":1,)"
            R"("memo":"سلفة: سامي","salary":0,"advance":10000},)"
            R"({"doc_id":2,"date":"2025-02-28","kind":"journal","voucher_type":"payroll","number":1,)"
            R"("memo":"صافي مرتب سامي","salary":)" + n + R"(,"advance":-10000},)"
            R"({"doc_id":3,"date":"2025-03-01","kind":"payment","voucher_type":"salary_payment","number":2,)"
            R"("memo":"صرف مرتب: سامي","salary":-)" + n + R"(,"advance":0}])");
  EXPECT_EQ(t.err("employee_statement"),
            "invalid args `id` for command `employee_statement`: command employee_statement missing required key id");
}

}  // namespace
