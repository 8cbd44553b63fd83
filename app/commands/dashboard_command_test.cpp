/*
 * Runs the dashboard command on a book of posted documents and checks the answer field by field:
 * first a closed February, then an open start, then arguments and permissions. BookApp posts the
 * same book for each test, so the expected amounts are fixed, while row ids are taken from the
 * book's own record. Amounts are in hundredths and quantities in thousandths, so a qty_milli of
 * 5000 is five units.
 */
#include "app/commands/dashboard_command.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_app.h"
#include "ledger/posting/posted_book_test.h"

namespace {

// Joins the names in the order they stand in the answer, so a moved key fails the comparison as
// well as a missing one.
std::string keys(const OJson& o) {
  std::string out;
  for (auto it = o.begin(); it != o.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
  return out;
}

struct BookApp : TestApp {
  // The base class is built before this member, so conn() can already be used here.
  StatementBook book = post_statement_book(conn());

  OJson answer(Json args) {
    Reply r = call("dashboard", std::move(args));
    EXPECT_TRUE(r.ok()) << r.error();
    // A failed call is not parsed; the error is reported above and the test goes on with an empty
    // value.
    return r.ok() ? OJson::parse(r.json) : OJson();
  }
};

}  // namespace

TEST(DashboardCommand, TheAnswerKeyByKey) {
  BookApp t;
  // The limit is set below this customer's balance of 9640, which is what puts the customer in
  // over_limit further down.
  ASSERT_TRUE(sql_run(t.conn(), "UPDATE parties SET credit_limit = 9000 WHERE id = ?1", t.book.customer));
  const auto id = [](std::int64_t v) { return std::to_string(v); };

  OJson d = t.answer({{"from", "2025-02-01"}, {"to", "2025-02-28"}});
  EXPECT_EQ(keys(d),
            "to,net_sales,gross_profit,net_profit,prev,cash,receivables,payables,inventory,months,costs,"
            "top_customers,top_items,reorder,over_limit,unallocated_count,unallocated_total,recent,payroll");
  EXPECT_EQ(d["to"], "2025-02-28");
  // February's two sales; the one voided in March still counts here.
  EXPECT_EQ(d["net_sales"], 10000);
  // Net sales of 10000 less the 6364 listed under costs.
  EXPECT_EQ(d["gross_profit"], 3636);
  EXPECT_EQ(d["net_profit"], 3636);
  // February 1 to 28 is set against the same days one month earlier, not against the whole of
  // January.
  EXPECT_EQ(d["prev"].dump(),
            R"({"from":"2025-01-01","to":"2025-01-28","net_sales":39900,"gross_profit":9900,"net_profit":-1918})");
  EXPECT_EQ(d["cash"], 141986);
  EXPECT_EQ(d["receivables"], 29200);
  EXPECT_EQ(d["payables"], 50400);
  EXPECT_EQ(d["inventory"], 51818);
  // Twelve months ending with the month of the end date: index 0 is March 2024 and index 11 is
  // February 2025.
  ASSERT_EQ(d["months"].size(), 12u);
  EXPECT_EQ(d["months"][0].dump(), R"({"month":"2024-03","net_sales":0,"gross_profit":0})");
  EXPECT_EQ(d["months"][10].dump(), R"({"month":"2025-01","net_sales":39900,"gross_profit":9900})");
  EXPECT_EQ(d["months"][11].dump(), R"({"month":"2025-02","net_sales":10000,"gross_profit":3636})");
  EXPECT_EQ(d["costs"].dump(), R"([{"name":"تكلفة المبيعات","amount":6364}])");
  // The other 6000 of February's net sales belongs to the voided sale, which has no party, so no
  // customer row carries it.
  EXPECT_EQ(d["top_customers"].dump(),
            R"([{"id":)" + id(t.book.customer2) + R"(,"name":"محل الأمل","net_sales":4000}])");
  // The voided sale is left out of this ranking, although its 6000 is still part of net_sales.
  EXPECT_EQ(d["top_items"].dump(),
            R"([{"id":)" + id(t.book.item2) + R"(,"name":"زيت","unit":"قطعة","qty_milli":1000,"net_sales":4000}])");
  EXPECT_EQ(d["reorder"].dump(),
            R"([{"id":)" + id(t.book.item) + R"(,"name":"صابون","on_hand_milli":4000,"reorder_milli":5000}])");
  EXPECT_EQ(d["over_limit"].dump(),
            R"([{"id":)" + id(t.book.customer) + R"(,"name":"شركة النور","balance":9640,"credit_limit":9000}])");
  EXPECT_EQ(d["unallocated_count"], 1);
  EXPECT_EQ(d["unallocated_total"], 30000);
  ASSERT_EQ(d["recent"].size(), 4u);
  EXPECT_EQ(d["recent"][0].dump(), R"({"id":)" + id(t.book.voided_sale.id) +
                                       R"(,"number":4,"date":"2025-02-10","party":null,"total":6840,"status":"voided"})");
  EXPECT_EQ(keys(d["recent"][1]), "id,number,date,party,total,status");
  EXPECT_EQ(d["recent"][1]["status"], "unpaid");
  EXPECT_EQ(d["recent"][2]["status"], "partial");
  EXPECT_EQ(d["recent"][3].dump(), R"({"id":)" + id(t.book.cash_sale.id) +
                                       R"(,"number":1,"date":"2025-01-05","party":null,"total":15846,"status":"paid"})");
  EXPECT_EQ(d["payroll"].dump(), R"({"late_total":0,"late_count":0,"missing_month":null})");
}

TEST(DashboardCommand, AnOpenStartAndTheRowsOfTheLists) {
  BookApp t;
  const std::string whole = t.call("dashboard", {{"to", "2025-02-28"}}).json;
  EXPECT_EQ(t.call("dashboard", {{"from", nullptr}, {"to", "2025-02-28"}}).json, whole);
  EXPECT_EQ(t.call("dashboard", {{"from", ""}, {"to", "2025-02-28"}}).json, whole);
  OJson d = OJson::parse(whole);
  // With no start there is no period before it to compare with.
  EXPECT_EQ(d["prev"], nullptr);
  // January's 39900 and February's 10000.
  EXPECT_EQ(d["net_sales"], 49900);
  // The cost of 36364 is January's 30000 (39900 less 9900) and February's 6364.
  EXPECT_EQ(d["costs"].dump(), R"([{"name":"تكلفة المبيعات","amount":36364},{"name":"مصروفات تشغيلية","amount":15000}])");
  const auto id = [](std::int64_t v) { return std::to_string(v); };
  EXPECT_EQ(d["top_customers"].dump(), R"([{"id":)" + id(t.book.customer) + R"(,"name":"شركة النور","net_sales":26000},)" +
                                           R"({"id":)" + id(t.book.customer2) + R"(,"name":"محل الأمل","net_sales":4000}])");
  ASSERT_EQ(d["top_items"].size(), 3u);
  EXPECT_EQ(d["top_items"][0].dump(), R"({"id":)" + id(t.book.item) +
                                          R"(,"name":"صابون","unit":"قطعة","qty_milli":5000,"net_sales":36986})");
  // The total includes VAT: net sales of 4000 at 14 percent give 4560.
  EXPECT_EQ(d["recent"][1].dump(), R"({"id":)" + id(t.book.later_sale.id) +
                                       R"(,"number":3,"date":"2025-02-03","party":"محل الأمل","total":4560,"status":"unpaid"})");
}

TEST(DashboardCommand, ArgumentsAndWhoMayRunIt) {
  BookApp t;
  EXPECT_EQ(t.err("dashboard"), "invalid args `to` for command `dashboard`: command dashboard missing required key to");
  EXPECT_EQ(t.err("dashboard", {{"from", 5}, {"to", "2025-02-28"}}),
            "invalid args `from` for command `dashboard`: invalid type: integer `5`, expected a string");
  // The end date is a plain string, so null is refused here, while the start date may be null.
  EXPECT_EQ(t.err("dashboard", {{"to", nullptr}}),
            "invalid args `to` for command `dashboard`: invalid type: null, expected a string");
  // The shape is right, but February has no day 30.
  EXPECT_EQ(t.err("dashboard", {{"to", "2025-02-30"}}), "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(t.err("dashboard", {{"from", "1-1-2025"}, {"to", "2025-02-28"}}),
            "التاريخ \"1-1-2025\" غير صحيح. الشكل المطلوب YYYY-MM-DD");

  t.make_admin("boss");
  t.make_user("vera", "viewer");
  t.make_user("cash", "cashier");
  t.ok("logout");
  EXPECT_EQ(t.err("dashboard", {{"to", "2025-02-28"}}), kSignInFirst);
  // The argument error comes before the sign-in check.
  EXPECT_EQ(t.err("dashboard").rfind("invalid args `to`", 0), 0u);
  t.login("vera");
  EXPECT_TRUE(t.call("dashboard", {{"to", "2025-02-28"}}).ok());
  // The table asks for the reports permission, which a cashier does not have and a viewer does.
  t.login("cash");
  EXPECT_EQ(t.err("dashboard", {{"to", "2025-02-28"}}), kNotAllowed);

  // A broken mapping fails the whole answer.
  t.login("boss");
  // Only the mapping is removed. The command then answers an error, not a dashboard with an
  // inventory of zero.
  ASSERT_TRUE(t.conn().exec("DELETE FROM settings WHERE key = 'acc.inventory'"));
  EXPECT_EQ(t.err("dashboard", {{"to", "2025-02-28"}}), "ربط الحساب مش موجود");
}
