/*
 * Sets up the starting books for payroll tests and shortens their common steps. Constructing
 * PayrollBooks looks up the payroll accounts on the connection inherited from Books, and its
 * helpers then post through the ledger's own functions on that same connection. Helpers that
 * return an id or a document record a failure with EXPECT and hand back an empty value, so the
 * test runs on after it.
 */
#pragma once
// Test helper: a company with employees, the payroll accounts resolved, the
// employee cash movements, and a plain reversal of a posted document so that
// the payroll can be seen voided.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ledger/books_fixture.h"
#include "ledger/doc_insert.h"
#include "ledger/employee_tx.h"
#include "ledger/employees.h"
#include "ledger/journal.h"
#include "ledger/payroll_lines.h"
#include "ledger/settings.h"

template <class T>
std::string text_of(const Result<T>& r) {
  // Gives empty text for a success, so a result can be streamed without first checking that it
  // holds an error.
  return r ? "" : error_text(r.error());
}

// What a void does to the books: a "reversal" journal referring to the
// document, with its lines' sides exchanged.
inline void reverse_doc(Conn& c, std::int64_t doc_id, const std::string& date) {
  NewDoc d;
  d.kind = "journal";
  d.date = date;
  d.voucher_type = "reversal";
  d.ref_doc_id = doc_id;
  d.note = "إلغاء";
  auto rev = doc_insert(c, d);
  // ASSERT needs a function that returns void and ends only this helper; the calling test carries
  // on.
  ASSERT_TRUE(rev) << text_of(rev);
  auto st = c.prepare(
      "SELECT l.account_id, l.party_id, l.employee_id, l.debit, l.credit FROM journal_lines l "
      "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
  ASSERT_TRUE(st);
  st->bind_all(doc_id);
  std::vector<JLine> lines;
  while (*st->step()) {
    JLine l;
    l.account_id = *st->i64(0);
    l.party_id = *st->opt_i64(1);
    l.employee_id = *st->opt_i64(2);
    // Column 3 is the debit and column 4 the credit, so a line that debited 1000 comes back
    // crediting 1000 to the same account, party and employee.
    l.debit = *st->i64(4);
    l.credit = *st->i64(3);
    lines.push_back(l);
  }
  auto j = journal_entry_post(c, rev->id, date, "إلغاء", lines);
  ASSERT_TRUE(j) << error_text(j.error());
}

struct PayrollBooks : Books {
  std::int64_t salaries = 0, employer_ins = 0, payable = 0, deductions = 0, advances = 0, cash = 0;

  PayrollBooks() {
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
    // An id of 0 stands for a creation that failed and was already reported above.
    return id.value_or(0);
  }

  PostedDoc cash_tx(EmployeeTxKind kind, std::int64_t emp, Money amount, const std::string& date) {
    auto r = employee_tx_post(c, EmployeeTx{kind, emp, date, amount, std::nullopt, ""});
    EXPECT_TRUE(r) << text_of(r);
    return r.value_or(PostedDoc{});
  }

  void reverse(std::int64_t doc_id, const std::string& date) { reverse_doc(c, doc_id, date); }
};

inline PayInput pay(std::int64_t employee_id) {
  // The other fields keep PayInput's defaults until the test sets them.
  PayInput in;
  in.employee_id = employee_id;
  return in;
}
