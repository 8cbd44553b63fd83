// The dashboard through the built varlo-ipc, on the posted book with one
// employee whose February salary is posted and paid in part.
#include <gtest/gtest.h>

#include "app/ipc/testing_ipc.h"
#include "ledger/core/json.h"
#include "ledger/core/schema.h"
#include "ledger/master/employees.h"
#include "ledger/payroll/employee_tx.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/posting/posted_book_test.h"

namespace {

using namespace testing_ipc;

TEST(DashboardIpc, ThePostedBookAgainstThePeriodBefore) {
  Sandbox s;
  // The database is a file on disk, since the process started below has to open the same one.
  const std::string db = (s.tmp.path / "company.db").string();
  Money net = 0;
  {
    // The connection belongs to this block, so it is gone before the other process opens the file.
    auto c = db_init(db);
    ASSERT_TRUE(c) << error_text(c.error());
    post_statement_book(*c);
    NewEmployee e;
    e.name = "سامي";
    // 3000.00 in hundredths. Posted for February, it turns that month's profit of 3636 into
    // -296364.
    e.basic = 300000;
    auto emp = employee_create(*c, e);
    ASSERT_TRUE(emp);
    PayInput in;
    in.employee_id = *emp;
    auto sheet = payroll_sheet_post(*c, "2025-02", {in});
    ASSERT_TRUE(sheet) << error_text(sheet.error());
    // Read from the payslip and not assumed equal to the basic pay, so the late amount expected
    // below follows what payroll computed.
    net = *sql_i64(*c, "SELECT net FROM payslips");
    // The posted book holds 141986 in cash at the end of February. This payment of 100000 and the
    // 6840 of the voided cash sale, reversed in March, leave the 35146 expected below.
    ASSERT_TRUE(employee_tx_post(*c, EmployeeTx{EmployeeTxKind::SalaryPayment, *emp, "2025-03-05", 100000,
                                                std::nullopt, ""}));
  }
  // The requests run in this order and share one session. The first three come before any user
  // exists, so no sign-in is asked for; the last one runs as the cashier.
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                     {req("dashboard", {{"from", "2025-03-01"}, {"to", "2025-03-31"}}),
                      req("dashboard", {{"from", "2025-04-01"}, {"to", "2025-04-15"}}),
                      req("dashboard", {{"from", "2025-03-01"}}),
                      req("user_create", {{"name", "boss"}, {"password", "secret1"}, {"role", "admin"}}),
                      req("user_create", {{"name", "cash"}, {"password", "secret1"}, {"role", "cashier"}}),
                      req("login", {{"name", "cash"}, {"password", "secret1"}}),
                      req("dashboard", {{"to", "2025-03-31"}})});
  // One line is expected for each request. The checks below index into lines, so a missing answer
  // has to stop the test here.
  ASSERT_EQ(r.lines.size(), 7u) << r.out << r.err;
  std::string months;
  // April to December 2024, nine months without sales; with the three written out below they make
  // the twelve.
  for (int m = 4; m <= 12; ++m)
    months += R"({"month":"2024-)" + std::string(m < 10 ? "0" : "") + std::to_string(m) +
              R"(","net_sales":0,"gross_profit":0},)";
  // March holds the reversal of February's voided cash sale; February's end
  // is held to the 28th, and its profit carries the 3000.00 salary. The
  // salary less the 1000.00 paid is late.
  EXPECT_EQ(r.lines[0],
            R"({"ok":{"to":"2025-03-31","net_sales":-6000,"gross_profit":-2818,"net_profit":-2818,)"
            R"("prev":{"from":"2025-02-01","to":"2025-02-28","net_sales":10000,"gross_profit":3636,"net_profit":-296364},)"
            R"("cash":35146,"receivables":29200,"payables":50400,"inventory":55000,"months":[)" + months +
            R"({"month":"2025-01","net_sales":39900,"gross_profit":9900},)"
            R"({"month":"2025-02","net_sales":10000,"gross_profit":3636},)"
            R"({"month":"2025-03","net_sales":-6000,"gross_profit":-2818}],)"
            R"("costs":[{"name":"تكلفة المبيعات","amount":-3182}],"top_customers":[],"top_items":[],)"
            R"("reorder":[{"id":1,"name":"صابون","on_hand_milli":4000,"reorder_milli":5000}],"over_limit":[],)"
            R"("unallocated_count":1,"unallocated_total":30000,"recent":[)"
            R"({"id":13,"number":4,"date":"2025-02-10","party":null,"total":6840,"status":"voided"},)"
            R"({"id":12,"number":3,"date":"2025-02-03","party":"محل الأمل","total":4560,"status":"unpaid"},)"
            R"({"id":5,"number":2,"date":"2025-01-06","party":"شركة النور","total":38760,"status":"partial"},)"
            R"({"id":4,"number":1,"date":"2025-01-05","party":null,"total":15846,"status":"paid"}],)"
            R"("payroll":{"late_total":)" + std::to_string(net - 100000) +
                R"(,"late_count":1,"missing_month":null}}})");
  // Half of April against half of March, with the reversal of the 2nd;
  // March's payroll is missing.
  OJson april = OJson::parse(r.lines[1])["ok"];
  EXPECT_EQ(april["prev"].dump(),
            R"({"from":"2025-03-01","to":"2025-03-15","net_sales":-6000,"gross_profit":-2818,"net_profit":-2818})");
  // One month further on than in March's answer, whose list starts at 2024-04.
  EXPECT_EQ(april["months"][0]["month"], "2024-05");
  // No payment followed, so the late amount is unchanged. March's answer has null for the missing
  // month because February's sheet is posted.
  EXPECT_EQ(april["payroll"].dump(),
            R"({"late_total":)" + std::to_string(net - 100000) + R"(,"late_count":1,"missing_month":"2025-03"})");
  // An error takes a line of its own and does not end the run: the requests after it are still
  // answered.
  EXPECT_EQ(r.lines[2],
            R"({"err":"invalid args `to` for command `dashboard`: command dashboard missing required key to"})");
  EXPECT_EQ(r.lines[6], R"({"err":"مش مسموح لك تعمل ده. كلم المدير."})");
}

}  // namespace
