#pragma once
// The posting books with two employees on the payroll, for the tests whose
// documents carry employee lines.
#include <gtest/gtest.h>

#include <string>

#include "ledger/master/employees.h"
#include "ledger/posting/posting_books_test.h"

struct EmployeeBooks : PostingBooks {
  std::int64_t samy = 0, mona = 0;

  EmployeeBooks() {
    samy = employee("سامي");
    mona = employee("منى");
  }

  std::int64_t employee(const std::string& name) {
    NewEmployee e;
    e.name = name;
    e.basic = 500000;
    auto id = employee_create(c, e);
    EXPECT_TRUE(id) << error_text(id.error());
    return id ? *id : 0;
  }
};
