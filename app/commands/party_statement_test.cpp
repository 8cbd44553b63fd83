/*
 * Checks statements over books in which a customer starts with an opening balance of 100000. The
 * tests post sales, purchases, journals and voids, then follow the running balance from opening to
 * closing, including open-ended periods, the supplier's reversed sign and row order. The last one
 * covers refused arguments and user roles.
 */
#include "app/commands/party_statement.h"

#include <gtest/gtest.h>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_books.h"

namespace {

// A customer with 1000.00 brought in by the opening balances.
struct StatementBooks : TestBooks {
  // Initialized before the constructor body runs, which needs the id to post the opening balance.
  std::int64_t acme = customer("Acme");
  StatementBooks() {
    // The two account lines balance each other, and the party's balance matches the debit on 1201.
    const Json opening = {{"date", "2024-01-01"},
                          {"accounts", {{{"account_id", account("1201")}, {"debit", 100000}},
                                        {{"account_id", account("3101")}, {"credit", 100000}}}},
                          {"parties", {{{"party_id", acme}, {"balance", 100000}}}}};
    ok("opening_post", {{"opening", opening}});
  }
  // A discarded value leaves the key out altogether, while a null is sent as null, so the tests
  // can tell an absent end from a null one.
  Json statement(std::int64_t id, Json from, Json to) {
    Json args = {{"id", id}};
    if (!from.is_discarded()) args["from"] = std::move(from);
    if (!to.is_discarded()) args["to"] = std::move(to);
    return ok("party_statement", args);
  }
};

const Json kAbsent = Json(Json::value_t::discarded);

TEST(PartyStatement, OpeningRowsAndClosingOfACustomer) {
  StatementBooks b;
  // 43860 plus 14% VAT is 50000.4, rounded to 50000, which takes the balance from 100000 to
  // 150000.
  const auto sale = b.credit_sale(b.acme, "2024-03-10", 43860);  // 50000
  EXPECT_EQ(b.call("party_statement", {{"id", b.acme}, {"from", "2024-02-01"}, {"to", "2024-12-31"}}).json,
            R"({"opening":100000,"rows":[{"date":"2024-03-10","doc_id":)" + std::to_string(sale) +
                R"(,"kind":"sale","number":1,"memo":"فاتورة بيع رقم 1","debit":50000,"credit":0,"balance":150000}],)"
                R"("closing":150000})");

  // A period without lines: no rows, the closing is the opening.
  Json quiet = b.statement(b.acme, "2024-04-01", "2024-04-30");
  EXPECT_EQ(quiet["rows"], Json::array());
  EXPECT_EQ(quiet["opening"], 150000);
  EXPECT_EQ(quiet["closing"], 150000);
  // Lines after the end count nowhere.
  Json early = b.statement(b.acme, "2024-02-01", "2024-03-09");
  EXPECT_EQ(early["rows"], Json::array());
  EXPECT_EQ(early["closing"], 100000);

  // Open ends, absent, null or empty alike: the whole history, and the
  // opening document alone brought in.
  for (const auto& [from, to] : {std::pair{kAbsent, kAbsent}, {Json(nullptr), Json(nullptr)}, {Json(""), Json("")}}) {
    Json all = b.statement(b.acme, from, to);
    // With no start date the opening document lies inside the period, yet its 100000 still counts
    // as brought in and only the sale is a row.
    EXPECT_EQ(all["opening"], 100000);
    EXPECT_EQ(all["rows"].size(), 1u);
    EXPECT_EQ(all["closing"], 150000);
  }
}

TEST(PartyStatement, ASuppliersBalanceIsWhatIsOwedToIt) {
  StatementBooks b;
  const auto bolt = b.supplier("Bolt");
  // 17544 plus 14% is 20000.16, rounded to 20000.
  b.credit_purchase(bolt, "2024-03-11", 17544);  // 20000
  Json s = b.statement(bolt, kAbsent, kAbsent);
  EXPECT_EQ(s["opening"], 0);
  ASSERT_EQ(s["rows"].size(), 1u);
  EXPECT_EQ(s["rows"][0]["credit"], 20000);
  // A credit raises a supplier's balance, so what is owed shows as a positive figure.
  EXPECT_EQ(s["rows"][0]["balance"], 20000);
  EXPECT_EQ(s["closing"], 20000);
}

TEST(PartyStatement, RowsFollowDateDocumentAndLine) {
  StatementBooks b;
  const auto later = b.credit_sale(b.acme, "2024-03-10", 1000);  // 1140
  // An earlier date posted afterwards, with two lines of the party in one entry.
  const auto journal =
      b.ok("journal_post", {{"date", "2024-03-05"},
                            {"memo", "fix"},
                            {"lines", {{{"account_id", b.account("1201")}, {"party_id", b.acme}, {"debit", 700}},
                                       {{"account_id", b.account("1201")}, {"party_id", b.acme}, {"credit", 200}},
                                       {{"account_id", b.account("4201")}, {"credit", 500}}}}})["id"]
          .get<std::int64_t>();
  // The journal comes first by its date although it was posted second. The balance goes 100000 +
  // 700 = 100700, then - 200 = 100500, then + 1140 = 101640. The 4201 line has no party and so
  // gives no row.
  Json s = b.statement(b.acme, "2024-03-01", kAbsent);
  ASSERT_EQ(s["rows"].size(), 3u);
  EXPECT_EQ(s["rows"][0]["doc_id"], journal);
  EXPECT_EQ(s["rows"][0]["debit"], 700);
  EXPECT_EQ(s["rows"][0]["balance"], 100700);
  EXPECT_EQ(s["rows"][1]["credit"], 200);
  EXPECT_EQ(s["rows"][1]["balance"], 100500);
  EXPECT_EQ(s["rows"][1]["memo"], "fix");
  EXPECT_EQ(s["rows"][2]["doc_id"], later);
  EXPECT_EQ(s["closing"], 101640);
}

TEST(PartyStatement, AVoidedInvoiceAndItsReversalBothShow) {
  StatementBooks b;
  const auto sale = b.credit_sale(b.acme, "2024-03-10", 1000);  // 1140
  // Voiding posts a separate journal document on its own date; the invoice stays in the statement,
  // and the reversal's credit of 1140 cancels its debit.
  Json reversal = b.ok("doc_void", {{"id", sale}, {"date", "2024-03-12"}, {"reason", "duplicate"}});
  Json s = b.statement(b.acme, "2024-03-01", "2024-03-31");
  ASSERT_EQ(s["rows"].size(), 2u);
  EXPECT_EQ(s["rows"][0]["doc_id"], sale);
  EXPECT_EQ(s["rows"][1]["doc_id"], reversal["id"]);
  EXPECT_EQ(s["rows"][1]["kind"], "journal");
  EXPECT_EQ(s["rows"][1]["credit"], 1140);
  EXPECT_EQ(s["closing"], 100000);
}

TEST(PartyStatement, RefusalsNeedReportsAPartyAndRealDates) {
  StatementBooks b;
  EXPECT_EQ(b.err("party_statement", {{"id", 999}}), "العميل/المورد مش موجود");
  // A string that is no real date passes argument reading and is refused when the period is built,
  // while the number below already fails as an argument, hence the different messages.
  EXPECT_EQ(b.err("party_statement", {{"id", b.acme}, {"from", "2024-13-01"}}),
            "التاريخ \"2024-13-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(b.err("party_statement", {{"id", b.acme}, {"to", 20240101}}),
            "invalid args `to` for command `party_statement`: invalid type: integer `20240101`, expected a string");
  b.make_admin("boss");
  b.make_user("cash", "cashier");
  b.make_user("view", "viewer");
  b.login("cash");
  // The same request is refused for a cashier and answered for a viewer, so it is the role that
  // decides.
  EXPECT_EQ(b.err("party_statement", {{"id", b.acme}}), kNotAllowed);
  b.login("view");
  EXPECT_EQ(b.ok("party_statement", {{"id", b.acme}})["opening"], 100000);
}

}  // namespace
