#include "ledger/payroll/payroll_alerts.h"

#include <gtest/gtest.h>

#include "ledger/payroll/payroll_books_test.h"
#include "ledger/payroll/payroll_post.h"

namespace {

PayrollAlerts alerts(Conn& c, const std::string& date) {
  auto a = payroll_alerts(c, date);
  EXPECT_TRUE(a) << date << ": " << text_of(a);
  return a.value_or(PayrollAlerts{});
}

// Three employees with January paid as a sheet: Adel is paid in full after
// the month, Badr in part, Camal not at all.
struct AlertBooks : PayrollBooks {
  std::int64_t adel = 0, badr = 0, camal = 0;
  Money net_a = 0, net_b = 0, net_c = 0;
  PostedDoc january, paid_a, paid_b;
  AlertBooks() {
    adel = employee("عادل", 300000);
    badr = employee("بدر", 400000);
    camal = employee("كمال", 500000);
    auto posted = payroll_sheet_post(c, "2026-01", {pay(adel), pay(badr), pay(camal)});
    EXPECT_TRUE(posted) << text_of(posted);
    january = posted.value_or(PostedDoc{});
    net_a = payroll_net(adel);
    net_b = payroll_net(badr);
    net_c = payroll_net(camal);
    paid_a = cash_tx(EmployeeTxKind::SalaryPayment, adel, net_a, "2026-02-05");
    paid_b = cash_tx(EmployeeTxKind::SalaryPayment, badr, 100000, "2026-02-10");
  }
  Money payroll_net(std::int64_t emp) {
    return *sql_i64(c, "SELECT net FROM payslips WHERE employee_id = ?1 AND month = '2026-01'", emp);
  }
};

TEST(PayrollAlerts, SalaryDueByThePreviousMonthsEndAndUnpaidSince) {
  AlertBooks b;
  // Badr's part and Camal's whole salary; Adel paid in full after the month.
  EXPECT_EQ(alerts(b.c, "2026-02-20"), (PayrollAlerts{b.net_b - 100000 + b.net_c, 2, std::nullopt}));
  // A payment after the date does not count yet.
  EXPECT_EQ(alerts(b.c, "2026-02-07"), (PayrollAlerts{b.net_b + b.net_c, 2, std::nullopt}));
  EXPECT_EQ(alerts(b.c, "2026-02-04"), (PayrollAlerts{b.net_a + b.net_b + b.net_c, 3, std::nullopt}));
  // Within January itself nothing was due yet at the end of December.
  EXPECT_EQ(alerts(b.c, "2026-01-31"), (PayrollAlerts{0, 0, std::nullopt}));

  // An employee who left is still owed his salary.
  NewEmployee e;
  e.name = "كمال";
  e.basic = 500000;
  e.active = false;
  ASSERT_TRUE(employee_update(b.c, b.camal, e));
  EXPECT_EQ(alerts(b.c, "2026-02-20").late_count, 2);
}

TEST(PayrollAlerts, ThePreviousMonthWithoutPayroll) {
  AlertBooks b;
  // February has no payroll: shown from the day after its end until the
  // last day of March, which closes March and shows nothing.
  EXPECT_EQ(alerts(b.c, "2026-03-15").missing_month, std::optional<std::string>("2026-02"));
  EXPECT_EQ(alerts(b.c, "2026-03-30").missing_month, std::optional<std::string>("2026-02"));
  EXPECT_EQ(alerts(b.c, "2026-03-31").missing_month, std::nullopt);
  EXPECT_EQ(alerts(b.c, "2026-02-20").missing_month, std::nullopt);  // January is posted
  // January of a year looks at December of the year before.
  EXPECT_EQ(alerts(b.c, "2027-01-10").missing_month, std::optional<std::string>("2026-12"));
  // Salary due counts up to February's end, paid since the end of February.
  EXPECT_EQ(alerts(b.c, "2026-03-15").late_total, b.net_b - 100000 + b.net_c);

  // A voided January counts as missing (its salary payments voided first).
  b.reverse(b.paid_a.id, "2026-02-15");
  b.reverse(b.paid_b.id, "2026-02-15");
  b.reverse(b.january.id, "2026-02-15");
  EXPECT_EQ(alerts(b.c, "2026-02-20").missing_month, std::optional<std::string>("2026-01"));

  // No active employee: nothing is missing.
  for (std::int64_t id : {b.adel, b.badr, b.camal}) {
    auto emp = *employee_get(b.c, id);
    NewEmployee e;
    e.name = emp.name;
    e.basic = emp.basic;
    e.active = false;
    ASSERT_TRUE(employee_update(b.c, id, e));
  }
  EXPECT_EQ(alerts(b.c, "2026-03-15").missing_month, std::nullopt);
}

TEST(PayrollAlerts, NothingBeforeTheFirstPayrollAndRefusals) {
  PayrollBooks b;
  b.employee("سامي", 300000);
  EXPECT_EQ(alerts(b.c, "2026-03-15"), (PayrollAlerts{0, 0, std::nullopt}));
  EXPECT_EQ(alerts(b.c, "0000-01-15"), (PayrollAlerts{0, 0, std::nullopt}));
  EXPECT_EQ(text_of(payroll_alerts(b.c, "2026-02-30")), "التاريخ \"2026-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  ASSERT_TRUE(sql_run(b.c, "DELETE FROM settings WHERE key = 'acc.salaries_payable'"));
  EXPECT_EQ(text_of(payroll_alerts(b.c, "2026-03-15")), "ربط الحساب مش موجود");
}

}  // namespace
