/*
 * Compares the writers' output with exact JSON texts, so a changed key order, a lost escape or an
 * empty list left out makes a test fail.
 */
#include "app/json/statement_json.h"

#include <gtest/gtest.h>

TEST(StatementJson, WritersAndTheirKeyOrder) {
  JsonOut out;
  out.begin_object();
  // The line's initializer gives code, name, amount, account_id, while the JSON starts with
  // account_id: 18 is the account and 500 the amount.
  section_entry(out, "sales", Section{"صافي \"المبيعات\"", {{"4101", "إيرادات", 500, 18}}, 500});
  section_entry(out, "cost_of_sales", Section{"تكلفة المبيعات", {}, 0});
  sections_entry(out, "expenses", {});
  labeled_amounts_entry(out, "lines", {{"أ", -5}, {"ب", 0}});
  int_array_entry(out, "values", {1, -2, 3});
  out.end_object();
  EXPECT_EQ(out.text(),
            R"({"sales":{"title":"صافي \"المبيعات\"","lines":[{"account_id":18,"code":"4101","name":"إيرادات","amount":500}],)"
            R"("total":500},"cost_of_sales":{"title":"تكلفة المبيعات","lines":[],"total":0},"expenses":[],)"
            R"("lines":[{"label":"أ","amount":-5},{"label":"ب","amount":0}],"values":[1,-2,3]})");

  // The balance of 150 is given, not computed by the writer; the memo's line break must come out
  // escaped.
  LedgerStatement s{100, {{"2025-01-02", 7, "sale", 3, "م\n", 50, 0, 150}}, 150};
  EXPECT_EQ(ledger_statement_to_json(s),
            R"({"opening":100,"rows":[{"date":"2025-01-02","doc_id":7,"kind":"sale","number":3,"memo":"م\n",)"
            R"("debit":50,"credit":0,"balance":150}],"closing":150})");
  EXPECT_EQ(ledger_statement_to_json({}), R"({"opening":0,"rows":[],"closing":0})");
  EXPECT_EQ(ledger_statement_reply(fail(error_not_found("الحساب"))).error(), "الحساب مش موجود");
}

TEST(JsonOut, NestingAndValues) {
  JsonOut out;
  out.begin_array().value(true).null().begin_object().key("a").begin_array().end_array().key("b").value("x\ty").end_object();
  // The lowest 64-bit integer is written as a subtraction because 9223372036854775808 does not fit
  // the signed type before the minus applies.
  out.begin_array().value(std::int64_t{-9223372036854775807 - 1}).end_array().end_array();
  EXPECT_EQ(out.text(), R"([true,null,{"a":[],"b":"x\ty"},[-9223372036854775808]])");
}
