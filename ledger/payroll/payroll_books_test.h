/*
 * Lets payroll tests set up their books in a few calls on top of the Books fixture. The
 * constructor resolves the account ids once; employee, cash_tx and reverse then work on the
 * connection c and turn a refusal into a test failure. Create the employee first, since pay and
 * cash_tx take the id it returns.
 */
#pragma once
// Test helper: a company with employees, the payroll accounts resolved, the
// employee cash movements and voiding.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ledger/core/books_fixture.h"
#include "ledger/core/settings.h"
#include "ledger/master/employees.h"
#include "ledger/payroll/employee_tx.h"
#include "ledger/payroll/payroll_lines.h"
#include "ledger/posting/voiding.h"

template <class T>
std::string text_of(const Result<T>& r) {
  return r ? "" : error_text(r.error());
}

// Voids a posted document the way a user does.
inline void reverse_doc(Conn& c, std::int64_t doc_id, const std::string& date) {
  auto r = doc_void(c, doc_id, date, "تصحيح");
  // A failure leaves only this function; the calling test goes on.
  ASSERT_TRUE(r) << text_of(r);
}

struct PayrollBooks : Books {
  std::int64_t salaries = 0, employer_ins = 0, payable = 0, deductions = 0, advances = 0, cash = 0;

  PayrollBooks() {
    // Dereferenced unchecked, so each key must be mapped in new books.
    salaries = *account_by_key(c, "acc.salaries");
    employer_ins = *account_by_key(c, "acc.employer_ins");
    payable = *account_by_key(c, "acc.salaries_payable");
    deductions = *account_by_key(c, "acc.payroll_deductions");
    advances = *account_by_key(c, "acc.advances");
    cash = *account_by_key(c, "acc.cash");
  }

  std::int64_t employee(const std::string& name, Money basic, Money allowances = 0, Money insured = 0,
                        std::string hired = "", bool active = true) {
    NewEmployee e;
    e.name = name;
    e.basic = basic;
    e.allowances = allowances;
    e.insured_wage = insured;
    e.hired = std::move(hired);
    e.active = active;
    auto id = employee_create(c, e);
    EXPECT_TRUE(id) << text_of(id);
    // After a refusal the test continues with id 0; cash_tx likewise returns an empty PostedDoc.
    return id.value_or(0);
  }

  PostedDoc cash_tx(EmployeeTxKind kind, std::int64_t emp, Money amount, const std::string& date) {
    auto r = employee_tx_post(c, EmployeeTx{kind, emp, date, amount, std::nullopt, ""});
    EXPECT_TRUE(r) << text_of(r);
    return r.value_or(PostedDoc{});
  }

  void reverse(std::int64_t doc_id, const std::string& date) { reverse_doc(c, doc_id, date); }
};

// Sets the employee alone; the other inputs keep the defaults of PayInput.
inline PayInput pay(std::int64_t employee_id) {
  PayInput in;
  in.employee_id = employee_id;
  return in;
}
