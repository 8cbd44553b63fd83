/*
 * Runs `doc_get` through the command layer on books filled by real postings. The first test
 * compares one whole answer as text, the second follows returns, cash sales and voiding, and the
 * third walks a table of document kinds to see which carry a status or an unallocated amount.
 * Expected ids and numbers depend on the order of posting, so a document inserted earlier in a
 * test can shift them.
 */
#include "app/commands/doc_view.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_books.h"

namespace {

TEST(DocGet, AnInvoiceWithItsSettlementAllocationsAndEntry) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  // 43860 before tax carries 6140 of VAT, which makes the round total of 50000 used below.
  const auto sale = b.credit_sale(acme, "2024-03-10", 43860, "first");
  const auto receipt = b.receipt("customer_receipt", "2024-03-11", 30000, acme);
  // Only 20000 of the receipt's 30000 is allocated, so both sides stay open: the invoice keeps
  // 50000 - 20000 = 30000 outstanding and the receipt keeps 10000 unallocated.
  ASSERT_EQ(b.call("allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 20000}}).json, "null");

  // Kept apart because the invoice and the receipt must both show this same allocation. The ids
  // differ, 2 and 1, while both numbers are 1, since each kind is numbered on its own.
  const std::string allocation =
      R"([{"payment_id":2,"invoice_id":1,"payment_number":1,"invoice_number":1,"amount":20000}])";
  // Compared as text rather than parsed, so the order of the keys and the explicit nulls are
  // checked along with the values.
  EXPECT_EQ(
      b.call("doc_get", {{"id", sale}}).json,
      R"({"doc":{"id":1,"kind":"sale","number":1,"date":"2024-03-10","party_id":1,"party":"Acme","payment":"credit",)"
      R"("voucher_type":null,"ref_doc_id":null,"note":"first","voided_by":null,"discount":0,"subtotal":43860,)"
      R"("vat":6140,"total":50000,"lines":[{"item_id":null,"account_id":null,"description":"service",)"
      R"("qty_milli":1000,"price":43860,"discount_bp":0,"amount":43860,"vat":6140,"cost":0,"doc_discount":0}]},)"
      R"("status":{"total":50000,"returned":0,"allocated":20000,"outstanding":30000,"status":"partial",)"
      R"("paid_date":null},"allocations":)" + allocation + R"(,"unallocated":null,)"
      R"("entry":[{"account_code":"1201","account_name":"العملاء","party_name":"Acme","debit":50000,"credit":0,)"
      R"("memo":""},{"account_code":"4101","account_name":"إيرادات المبيعات","party_name":null,"debit":0,)"
      R"("credit":43860,"memo":""},{"account_code":"2102","account_name":"ضريبة القيمة المضافة - مخرجات",)"
      R"("party_name":null,"debit":0,"credit":6140,"memo":""}]})");

  Json voucher = b.ok("doc_get", {{"id", receipt}});
  // The reverse of the invoice's answer: a voucher has an unallocated amount and no status.
  EXPECT_TRUE(voucher["status"].is_null());
  EXPECT_EQ(voucher["unallocated"], 10000);
  EXPECT_EQ(voucher["allocations"], Json::parse(allocation));
  EXPECT_EQ(voucher["doc"]["voucher_type"], "customer_receipt");
  // A voucher has no lines, and the answer gives an empty array for them, not null.
  EXPECT_EQ(voucher["doc"]["lines"], Json::array());
}

TEST(DocGet, StatusAndUnallocatedOnlyWhereTheyBelong) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto sale = b.credit_sale(acme, "2024-03-10", 10000);
  // The return is posted on credit for 1000 before tax, a tenth of the sale, and is tied to it
  // through `ref_doc_id`, which has to be set before posting.
  Json ret = b.trade("sale_return", "2024-03-12", acme, "credit", Json::array({TestBooks::free_line(1000)}));
  ret["ref_doc_id"] = sale;
  const auto sale_return = b.post_trade(ret)["id"].get<std::int64_t>();
  // A receipt without a party, the case in which the kind alone would wrongly suggest an
  // unallocated amount.
  const auto revenue = b.receipt("other_revenue", "2024-03-12", 500, std::nullopt, b.account("4201"));
  const auto cash_sale =
      b.post_trade(b.trade("sale", "2024-03-13", std::nullopt, "cash", Json::array({TestBooks::free_line(100)})))["id"]
          .get<std::int64_t>();

  Json got = b.ok("doc_get", {{"id", sale}});
  // The return counts with its tax, 1000 + 140 = 1140, and lowers what is owed from 11400 to
  // 10260. No payment is involved, yet the status is already "partial".
  EXPECT_EQ(got["status"]["returned"], 1140);
  EXPECT_EQ(got["status"]["outstanding"], 11400 - 1140);
  EXPECT_EQ(got["status"]["status"], "partial");
  // A return has no status of its own; its effect shows on the sale it refers to.
  EXPECT_TRUE(b.ok("doc_get", {{"id", sale_return}})["status"].is_null());
  EXPECT_EQ(b.ok("doc_get", {{"id", sale_return}})["doc"]["ref_doc_id"], sale);
  Json other = b.ok("doc_get", {{"id", revenue}});
  EXPECT_TRUE(other["unallocated"].is_null());
  EXPECT_TRUE(other["status"].is_null());
  Json cash = b.ok("doc_get", {{"id", cash_sale}})["status"];
  // Nothing was allocated to the cash sale: it is paid by its own posting, so the paid date is the
  // sale's date.
  EXPECT_EQ(cash["status"], "paid");
  EXPECT_EQ(cash["paid_date"], "2024-03-13");

  // Voided: the reversing document is named, and the list shows the flag.
  const auto reversal = b.ok("doc_void", {{"id", cash_sale}, {"date", "2024-03-14"}, {"reason", "wrong"}})["id"];
  Json voided = b.ok("doc_get", {{"id", cash_sale}});
  EXPECT_EQ(voided["doc"]["voided_by"], reversal);
  // Voiding takes precedence over the "paid" this same document answered before.
  EXPECT_EQ(voided["status"]["status"], "voided");
  Json rev = b.ok("doc_get", {{"id", reversal}});
  // The link runs both ways: `voided_by` on the sale names the reversal, and `ref_doc_id` on the
  // reversal names the sale.
  EXPECT_EQ(rev["doc"]["voucher_type"], "reversal");
  EXPECT_EQ(rev["doc"]["ref_doc_id"], cash_sale);
  Json listed = b.ok("docs_list", {{"kind", "sale"}, {"search", ""}, {"offset", 0}, {"limit", 10}});
  // The list puts the highest number first, so the voided cash sale, posted second, is row 0 and
  // the credit sale is row 1.
  ASSERT_EQ(listed["rows"].size(), 2u);
  EXPECT_EQ(listed["rows"][0]["voided"], true);
  EXPECT_EQ(listed["rows"][1]["voided"], false);

  // An id that is well formed but unknown fails in the load, whereas a missing one is refused
  // while the arguments are read.
  EXPECT_EQ(b.err("doc_get", {{"id", 999}}), "المستند مش موجود");
  EXPECT_EQ(b.err("doc_get", Json::object()),
            "invalid args `id` for command `doc_get`: command doc_get missing required key id");
}

TEST(DocGet, EveryKindCarriesStatusAndUnallocatedOnlyWhereTheyBelong) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto bolt = b.supplier("Bolt");
  const auto widget = b.item("Widget");
  // One debit and one credit of 5000, so the opening entry balances by itself.
  const Json opening = {{"date", "2024-01-01"},
                        {"accounts", {{{"account_id", b.account("1101")}, {"debit", 5000}},
                                      {{"account_id", b.account("3101")}, {"credit", 5000}}}}};
  const auto opening_id = b.ok("opening_post", {{"opening", opening}})["id"].get<std::int64_t>();
  // Quantities are in thousandths: 4000 is four widgets at 100 each. The return below sends one of
  // them back.
  const auto purchase =
      b.post_trade(b.trade("purchase", "2024-02-01", bolt, "credit", Json::array({TestBooks::item_line(widget, 4000, 100)})))["id"]
          .get<std::int64_t>();
  Json pr = b.trade("purchase_return", "2024-02-02", bolt, "credit", Json::array({TestBooks::item_line(widget, 1000, 100)}));
  pr["ref_doc_id"] = purchase;
  const auto purchase_return = b.post_trade(pr)["id"].get<std::int64_t>();
  // A free line with no item, so this sale and its return leave the widget's stock alone.
  const auto sale = b.credit_sale(acme, "2024-02-03", 1000);
  Json sr = b.trade("sale_return", "2024-02-04", acme, "credit", Json::array({TestBooks::free_line(100)}));
  sr["ref_doc_id"] = sale;
  const auto sale_return = b.post_trade(sr)["id"].get<std::int64_t>();
  // The two receipts share kind, date and amount and differ in the party, which alone decides
  // whether 300 or null is expected.
  const auto customer_receipt = b.receipt("customer_receipt", "2024-02-05", 300, acme);
  const auto other_revenue = b.receipt("other_revenue", "2024-02-05", 300, std::nullopt, b.account("4201"));
  // The payments repeat the pair: the supplier payment names a party, the expense names an account
  // instead.
  Json sp = TestBooks::voucher("supplier_payment", "2024-02-05", 200);
  sp["party_id"] = bolt;
  sp["cash_account_id"] = b.account("1101");
  const auto supplier_payment = b.ok("voucher_post", {{"voucher", sp}})["id"].get<std::int64_t>();
  Json ex = TestBooks::voucher("expense", "2024-02-05", 200);
  ex["account_id"] = b.account("5202");
  ex["cash_account_id"] = b.account("1101");
  const auto expense = b.ok("voucher_post", {{"voucher", ex}})["id"].get<std::int64_t>();
  // Takes half a widget, 500 thousandths, out of what the purchase brought in and its return left.
  const auto adjustment =
      b.ok("adjustment_post", {{"date", "2024-02-06"}, {"note", ""}, {"lines", {{{"item_id", widget}, {"qty_milli", -500}}}}})["id"]
          .get<std::int64_t>();
  const auto journal = b.ok("journal_post", {{"date", "2024-02-07"},
                                             {"memo", "m"},
                                             {"lines", {{{"account_id", b.account("5202")}, {"debit", 10}},
                                                        {{"account_id", b.account("1101")}, {"credit", 10}}}}})["id"]
                           .get<std::int64_t>();

  // One row per posted document. `unallocated` is empty where null is expected, and otherwise
  // holds the voucher's full amount, as nothing here is allocated.
  struct Case {
    const char* label;
    std::int64_t id;
    const char* kind;
    bool status;
    std::optional<std::int64_t> unallocated;
  } cases[] = {
      {"opening", opening_id, "opening", false, std::nullopt},
      {"purchase", purchase, "purchase", true, std::nullopt},
      {"purchase return", purchase_return, "purchase_return", false, std::nullopt},
      {"sale", sale, "sale", true, std::nullopt},
      {"sale return", sale_return, "sale_return", false, std::nullopt},
      {"customer receipt", customer_receipt, "receipt", false, 300},
      {"other revenue", other_revenue, "receipt", false, std::nullopt},
      {"supplier payment", supplier_payment, "payment", false, 200},
      {"expense", expense, "payment", false, std::nullopt},
      {"stock count", adjustment, "adjustment", false, std::nullopt},
      {"journal", journal, "journal", false, std::nullopt},
  };
  // The label goes with each check because several rows share a kind, such as "customer receipt"
  // and "other revenue".
  for (const auto& c : cases) {
    Json got = b.ok("doc_get", {{"id", c.id}});
    EXPECT_EQ(got["doc"]["kind"], c.kind) << c.label;
    // Checked as an object and, separately, as null, so a value of some other type fails whichever
    // way the row expects it.
    EXPECT_EQ(got["status"].is_object(), c.status) << c.label;
    EXPECT_EQ(got["status"].is_null(), !c.status) << c.label;
    if (c.unallocated) {
      EXPECT_EQ(got["unallocated"], *c.unallocated) << c.label;
    } else {
      EXPECT_TRUE(got["unallocated"].is_null()) << c.label;
    }
    // Even a document that no allocation touches answers with an array.
    EXPECT_TRUE(got["allocations"].is_array()) << c.label;
    // Without this check an empty entry would pass the balance below as 0 = 0.
    EXPECT_FALSE(got["entry"].empty()) << c.label;
    // The entry balances.
    std::int64_t debit = 0, credit = 0;
    for (const auto& e : got["entry"]) {
      debit += e["debit"].get<std::int64_t>();
      credit += e["credit"].get<std::int64_t>();
    }
    EXPECT_EQ(debit, credit) << c.label;
  }
}

}  // namespace
