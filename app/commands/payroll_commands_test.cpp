/*
 * Drives the payroll commands through the test application's dispatcher and compares their JSON or
 * error text with fixed answers. The main scenario follows one month from draft through compute
 * and post to payslips, then reverses the posted document and runs the month again. Amounts are
 * integers in hundredths, and the expected figures follow from the default settings text, so
 * changing a default rate or bracket breaks the payroll figures as well. Expected document ids
 * depend on a fresh database and on the order in which the fixture and the test write, so an extra
 * document in the setup shifts them.
 */
#include "app/commands/payroll_commands.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"
#include "ledger/payroll/payroll_books_test.h"

namespace {

// Worked tax: the year's gross is 12000000; less insurance of 1320000 and the exemption of 2000000
// it leaves 8680000. The brackets give 0 up to 4000000, then 150000, 225000 and 336000, together
// 711000, and a twelfth of that is 59250. The net is 1000000 - 110000 - 500 - 59250 = 830250. The
// employer's 187500 does not reduce it.
const char* const kSamiMay =
    R"({"employee_id":1,"code":"E001","name":"سامي","job":"سواق","month":"2026-05","basic":800000,)"
    R"("allowances":200000,"extra":0,"gross":1000000,"insured_wage":1000000,"employee_ins":110000,"martyrs":500,)"
    R"("tax":59250,"advance":0,"other":0,"net":830250,"employer_ins":187500,"advance_balance":0,"doc_id":null})";

// Sami has the first worked line of the default settings; Mona holds an
// advance of 1000.00.
struct PayrollApp : TestApp {
  // The order matters: the employees get ids 1 and 2 and codes E001 and E002, which the tests
  // write out literally. The advance becomes document 1, so the first payroll a test posts is
  // document 2.
  PayrollApp() {
    ok("employee_save", {{"employee",
                          {{"name", "سامي"}, {"job", "سواق"}, {"basic", 800000}, {"allowances", 200000},
                           {"insured_wage", 1000000}}}});
    ok("employee_save", {{"employee", {{"name", "منى"}, {"basic", 2000000}, {"allowances", 500000},
                                       {"insured_wage", 2500000}}}});
    ok("employee_tx",
       {{"t", {{"kind", "advance"}, {"employee_id", 2}, {"date", "2026-05-10"}, {"amount", 100000}}}});
  }
};

TEST(PayrollCommands, DraftComputePostPayslipsThenVoidAndDraftAgain) {
  PayrollApp t;
  Reply draft = t.call("payroll_draft", {{"month", "2026-05"}});
  ASSERT_TRUE(draft.ok()) << draft.error();
  Json lines = Json::parse(draft.json);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].dump(), Json::parse(kSamiMay).dump());
  // The offset of 1 skips the opening bracket of the array.
  EXPECT_EQ(draft.json.substr(1, std::string(kSamiMay).size()), kSamiMay);  // the exact text, key order included
  // The draft shows the outstanding advance as a balance but proposes no deduction; taking it back
  // is the user's choice.
  EXPECT_EQ(lines[1]["advance"], 0);
  EXPECT_EQ(lines[1]["advance_balance"], 100000);

  // The user deducts the advance and other deductions; the grid recomputes.
  Json sheet = {{{"employee_id", 2}, {"advance", 100000}, {"other", 5000}}, {{"employee_id", 1}}};
  Json computed = t.ok("payroll_compute", {{"month", "2026-05"}, {"lines", sheet}});
  ASSERT_EQ(computed.size(), 2u);
  EXPECT_EQ(computed[0]["employee_id"], 2);  // input order, not code order
  // Mona's gross is 2500000. Her insured wage is capped at the 2026 maximum of 1670000, so
  // insurance is 183700, and martyrs is 1250. The net is 2500000 - 183700 - 1250 - 356584 - 100000
  // - 5000 = 1853466.
  EXPECT_EQ(computed[0]["net"], 1853466);
  // The yearly base is 30000000 - 2204400 - 2000000 = 25795600, which the brackets tax at 4279010.
  // A twelfth is 356584.17, stored as 356584. The advance and the other deduction do not lower the
  // base.
  EXPECT_EQ(computed[0]["tax"], 356584);
  EXPECT_EQ(computed[1], lines[0]);  // only the id given: the draft's line

  EXPECT_EQ(t.call("payroll_post", {{"month", "2026-05"}, {"lines", sheet}}).json, R"({"id":2,"number":1})");
  // Both employees now have a payslip for May, so the draft has nobody left to propose.
  EXPECT_EQ(t.call("payroll_draft", {{"month", "2026-05"}}).json, "[]");
  // The draft merely leaves out the employees already paid; posting has to refuse them itself,
  // because a client can send any list.
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", Json::array({{{"employee_id", 1}}})}}),
            "سامي: مرتب شهر 2026-05 متسجل قبل كده");

  Json slips = t.ok("payslips");
  ASSERT_EQ(slips.size(), 2u);
  Json sami = Json::parse(kSamiMay);
  // A payslip has the same shape as a computed line, and for Sami the document id is the one value
  // that posting changes.
  sami["doc_id"] = 2;
  // Sami comes first although the posted sheet listed Mona first: payslips are ordered by code
  // within a month.
  EXPECT_EQ(slips[0], sami);
  EXPECT_EQ(slips[1]["code"], "E002");
  EXPECT_EQ(slips[1]["advance"], 100000);
  // The balance is what remains after this payroll's deduction: 100000 - 100000 = 0.
  EXPECT_EQ(slips[1]["advance_balance"], 0);
  EXPECT_EQ(slips[1]["doc_id"], 2);
  Json listed = t.ok("employees_list");
  // Posting makes the net of each payslip a debt to the employee, so the dues equal the two nets
  // above.
  EXPECT_EQ(listed[0]["salary_due"], 830250);
  EXPECT_EQ(listed[1]["salary_due"], 1853466);
  EXPECT_EQ(listed[1]["advances"], 0);

  // Voided on the month's last day, so that the advance it took back is
  // outstanding again at the month's end: its payslips no longer count and
  // the month can be posted again.
  reverse_doc(t.conn(), 2, "2026-05-31");
  EXPECT_EQ(t.call("payslips").json, "[]");
  // Naming the voided document explicitly does not bring its payslips back either.
  EXPECT_EQ(t.call("payslips", {{"docId", 2}}).json, "[]");
  Json again = t.ok("payroll_draft", {{"month", "2026-05"}});
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0], Json::parse(kSamiMay));
  EXPECT_EQ(again[1]["advance_balance"], 100000);
  // The reversal took id 3 and number 2, so the second payroll is document 4 with number 3.
  EXPECT_EQ(t.call("payroll_post", {{"month", "2026-05"}, {"lines", sheet}}).json, R"({"id":4,"number":3})");
  // A null filter counts as absent, so it can be sent next to real ones.
  EXPECT_EQ(t.ok("payslips", {{"month", "2026-05"}, {"employeeId", 1}, {"docId", nullptr}})[0]["doc_id"], 4);
}

TEST(PayrollCommands, ComputeKeepsTheOrderAndStopsAtTheFirstError) {
  PayrollApp t;
  // Computing an empty sheet is a valid request, unlike posting one.
  EXPECT_EQ(t.call("payroll_compute", {{"month", "2026-05"}, {"lines", Json::array()}}).json, "[]");
  // A typed tax of 0 is an override and must survive, while null asks for the calculated or stored
  // value. Treating 0 as "not given" would put 59250 back.
  Json typed = {{"employee_id", 1}, {"tax", 0}, {"basic", nullptr}, {"martyrs", nullptr}};
  Json computed = t.ok("payroll_compute", {{"month", "2026-05"}, {"lines", {typed, {{"employee_id", 1}, {"tax", nullptr}}}}});
  EXPECT_EQ(computed[0]["tax"], 0);
  EXPECT_EQ(computed[0]["martyrs"], 500);
  EXPECT_EQ(computed[1]["tax"], 59250);
  // The first line is valid, yet the answer is the second line's error alone.
  EXPECT_EQ(t.err("payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}, {{"employee_id", 9}}}}}),
            "الموظف مش موجود");
  // The month is checked by appending "-01" and parsing the result as a date, which is why the
  // text shows a day that the caller never sent.
  EXPECT_EQ(t.err("payroll_compute", {{"month", "2026-5"}, {"lines", {{{"employee_id", 1}}}}}),
            "التاريخ \"2026-5-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(t.err("payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}, {"other", -1}}}}}),
            "سامي: المبالغ مابتبقاش سالبة");
}

TEST(PayrollCommands, ArgumentRefusals) {
  PayrollApp t;
  struct Case {
    const char* cmd;
    Json args;
    std::string text;
  };
  // Brace depth decides the JSON shape here: three opening braces after "lines" make an array
  // holding an object, and two make a bare object, which is what the "expected a sequence" case
  // needs. A missing key, a null and a wrong type each have their own text, and the argument is
  // named as the client spells it.
  const Case cases[] = {
      {"payroll_draft", Json::object(), "invalid args `month` for command `payroll_draft`: command payroll_draft missing required key month"},
      {"payroll_draft", {{"month", nullptr}}, "invalid args `month` for command `payroll_draft`: invalid type: null, expected a string"},
      {"payroll_compute", {{"month", "2026-05"}}, "invalid args `lines` for command `payroll_compute`: command payroll_compute missing required key lines"},
      {"payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}, {"extra", nullptr}}}}},
       "invalid args `lines` for command `payroll_compute`: invalid type: null, expected i64"},
      {"payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}, {"extra", 1500.5}}}}},
       "invalid args `lines` for command `payroll_compute`: invalid type: floating point `1500.5`, expected i64"},
      {"payroll_compute", {{"month", "2026-05"}, {"lines", {{{"basic", 1}}}}},
       "invalid args `lines` for command `payroll_compute`: missing field `employee_id`"},
      {"payroll_post", {{"month", "2026-05"}, {"lines", {{"employee_id", 1}}}},
       "invalid args `lines` for command `payroll_post`: invalid type: map, expected a sequence"},
      {"payslips", {{"employeeId", "1"}}, "invalid args `employeeId` for command `payslips`: invalid type: string \"1\", expected i64"},
      {"set_payroll_settings", Json::object(),
       "invalid args `settings` for command `set_payroll_settings`: command set_payroll_settings missing required key settings"},
  };
  for (const auto& k : cases) EXPECT_EQ(t.err(k.cmd, k.args), k.text) << k.cmd << " " << k.args.dump();
  // Absent amounts count as 0.
  EXPECT_EQ(t.ok("payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}}}})[0]["extra"], 0);
}

TEST(PayrollCommands, PostRefusalsLeaveNothing) {
  PayrollApp t;
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", Json::array()}}), "الكشف فاضي");
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}, {{"employee_id", 1}}}}}),
            "فيه موظف متكرر في الكشف");
  // The balance is 100000, so 100001 is the smallest deduction that has to fail; the text prints
  // both in whole units with two decimals.
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", {{{"employee_id", 2}, {"advance", 100001}}}}}),
            "منى: خصم السلفة (1,000.01) أكبر من رصيد السلف (1,000.00)");
  // Without other deductions the net is 830250, so 830251 would take it one below zero.
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}, {"other", 830251}}}}}),
            "سامي: الخصومات أكبر من المستحق");
  // A lock up to the last day of May is enough to stop May's payroll. It is set after the other
  // refusals so that they are not answered with the lock's text instead.
  t.ok("lock_period", {{"until", "2026-05-31"}});
  EXPECT_EQ(t.err("payroll_post", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}}}}),
            "الفترة مقفولة لحد 2026-05-31. التصحيح يكون بحركة بتاريخ بعده.");
  // Counting rows directly shows that none of the refused posts left a payslip or a document
  // behind.
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM payslips"), 0);
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM docs"), 1);  // the advance
}

TEST(PayslipsCommand, FiltersAndOrder) {
  PayrollApp t;
  // April becomes document 2 and May document 3, after the fixture's advance. Mona is listed first
  // on purpose, so that posting order and code order differ.
  t.ok("payroll_post", {{"month", "2026-04"}, {"lines", {{{"employee_id", 2}}, {{"employee_id", 1}}}}});
  t.ok("payroll_post", {{"month", "2026-05"}, {"lines", {{{"employee_id", 2}}}}});
  // Reduces each payslip to "month code", so one comparison checks both which payslips came back
  // and their order.
  auto keys = [&](Json args) {
    std::vector<std::string> out;
    for (const auto& l : t.ok("payslips", std::move(args))) out.push_back(l["month"].get<std::string>() + " " + l["code"].get<std::string>());
    return out;
  };
  using V = std::vector<std::string>;
  // The latest month comes first, and codes ascend within a month.
  EXPECT_EQ(keys(Json::object()), (V{"2026-05 E002", "2026-04 E001", "2026-04 E002"}));
  EXPECT_EQ(keys({{"month", nullptr}, {"employeeId", nullptr}, {"docId", nullptr}}), keys(Json::object()));
  EXPECT_EQ(keys({{"month", "2026-04"}}), (V{"2026-04 E001", "2026-04 E002"}));
  EXPECT_EQ(keys({{"employeeId", 2}}), (V{"2026-05 E002", "2026-04 E002"}));
  EXPECT_EQ(keys({{"docId", 2}}), (V{"2026-04 E001", "2026-04 E002"}));
  EXPECT_EQ(keys({{"month", ""}}), V{});
}

// Rates are parts of 10000: 1100 on an insured wage of 1000000 gives 110000. Tax brackets and the
// exemption are yearly amounts, while the limits apply to the monthly insured wage. The text is
// compared byte for byte, so key order counts.
const char* const kDefaults =
    R"({"employee_ins_bp":1100,"employer_ins_bp":1875,"limits":[{"year":2026,"min":270000,"max":1670000},)"
    R"({"year":2027,"min":320000,"max":1930000}],"martyrs_bp":5,"exemption":2000000,"brackets":[)"
    R"({"upto":4000000,"bp":0},{"upto":5500000,"bp":1000},{"upto":7000000,"bp":1500},{"upto":20000000,"bp":2000},)"
    R"({"upto":40000000,"bp":2250},{"upto":120000000,"bp":2500},{"upto":null,"bp":2750}],"phase_out":[)"
    R"({"above":60000000,"from_bracket":1},{"above":70000000,"from_bracket":2},{"above":80000000,"from_bracket":3},)"
    R"({"above":90000000,"from_bracket":4},{"above":120000000,"from_bracket":5}]})";

TEST(PayrollSettingsCommands, ReadAndReplace) {
  TestApp t;
  EXPECT_EQ(t.call("payroll_settings").json, kDefaults);

  Json s = Json::parse(kDefaults);
  // The list may be empty but not absent, as the next steps show.
  s.erase("phase_out");
  EXPECT_EQ(t.err("set_payroll_settings", {{"settings", s}}),
            "invalid args `settings` for command `set_payroll_settings`: missing field `phase_out`");
  s["phase_out"] = Json::array();
  s["martyrs_bp"] = 0;
  s["brackets"] = {{{"bp", 1000}}};  // no upto: unbounded
  EXPECT_EQ(t.call("set_payroll_settings", {{"settings", s}}).json, "null");
  // The omitted upper limit is written back as an explicit null, and the keys return in their
  // fixed order whatever order the client sent.
  const std::string stored =
      R"({"employee_ins_bp":1100,"employer_ins_bp":1875,"limits":[{"year":2026,"min":270000,"max":1670000},)"
      R"({"year":2027,"min":320000,"max":1930000}],"martyrs_bp":0,"exemption":2000000,)"
      R"("brackets":[{"upto":null,"bp":1000}],"phase_out":[]})";
  EXPECT_EQ(t.call("payroll_settings").json, stored);

  // A last bracket that ends at 100 would leave income above it without a rate, so the settings
  // are refused.
  Json bounded_last = s;
  bounded_last["brackets"] = {{{"upto", 100}, {"bp", 1000}}};
  EXPECT_EQ(t.err("set_payroll_settings", {{"settings", bounded_last}}), "آخر شريحة بس اللي مالهاش حد أعلى");
  // The refused replacement leaves the previously saved settings in force, not the defaults.
  EXPECT_EQ(t.call("payroll_settings").json, stored);

  // The stored settings take effect on the next computation.
  t.ok("employee_save", {{"employee", {{"name", "سامي"}, {"basic", 1000000}}}});
  // This employee was saved without an insured wage, so no insurance is taken off the taxable
  // base.
  Json line = t.ok("payroll_compute", {{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}}}})[0];
  EXPECT_EQ(line["martyrs"], 0);
  // (1000000 x 12 - 2000000) x 10% / 12
  EXPECT_EQ(line["tax"], 83333);
}

// An amount beyond the ledger's bound would be stored, and every payroll
// after it refused: it is refused when saved, and the payroll computes.
TEST(PayrollSettingsCommands, AmountsBeyondTheBoundAreRefusedWhenSaved) {
  TestApp t;
  t.ok("employee_save", {{"employee", {{"name", "سامي"}, {"basic", 1000000}}}});
  const Json month{{"month", "2026-05"}, {"lines", {{{"employee_id", 1}}}}};
  const Json before = t.ok("payroll_compute", month);
  // Each path points at one amount inside the settings, covering the exemption and the three
  // lists. INT64_MIN shows that the bound holds on the negative side too.
  const std::pair<const char*, Json> edits[] = {
      {"/exemption", INT64_MAX},
      {"/limits/0/max", INT64_MAX},
      {"/brackets/0/upto", INT64_MIN},
      {"/phase_out/0/above", INT64_MAX},
  };
  for (const auto& [where, value] : edits) {
    // Starting from the defaults each time keeps the edits apart, so a refusal can come only from
    // the amount under test.
    Json s = Json::parse(kDefaults);
    s[Json::json_pointer(where)] = value;
    EXPECT_EQ(t.err("set_payroll_settings", {{"settings", s}}), "الرقم ده أكبر من المسموح بيه") << where;
    EXPECT_EQ(t.call("payroll_settings").json, kDefaults) << where;
    EXPECT_EQ(t.ok("payroll_compute", month), before) << where;
  }
}

}  // namespace
