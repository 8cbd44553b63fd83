/*
 * Posts small sets of documents through the test books and compares the exact JSON of the three
 * open-item commands. The cases cover a partly allocated receipt, a partial return, and the
 * rounding remainder left on an invoice's last unit. Amounts are whole hundredths, and quantities
 * are thousandths of a unit.
 */
#include "app/commands/open_items.h"

#include <gtest/gtest.h>

#include "app/dispatch/testing_books.h"

namespace {

TEST(OpenItems, InvoicesAndVouchersWithSomethingLeft) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto first = b.credit_sale(acme, "2024-02-01", 10000);   // 11400
  const auto second = b.credit_sale(acme, "2024-02-03", 20000);  // 22800
  const auto receipt = b.receipt("customer_receipt", "2024-02-04", 15000, acme);
  // Settles the first invoice in full, so it drops out of the list, and leaves 15000 - 11400 =
  // 3600 on the receipt.
  b.ok("allocate", {{"paymentId", receipt}, {"invoiceId", first}, {"amount", 11400}});

  EXPECT_EQ(b.call("open_invoices", {{"partyId", acme}}).json,
            R"([{"id":)" + std::to_string(second) + R"(,"number":2,"date":"2024-02-03","total":22800,"outstanding":22800}])");
  EXPECT_EQ(b.call("open_payments", {{"partyId", acme}}).json,
            R"([{"id":)" + std::to_string(receipt) +
                R"(,"kind":"receipt","number":1,"date":"2024-02-04","voucher_type":"customer_receipt","total":15000,)"
                R"("unallocated":3600}])");
  // An unknown party gives an empty list, whereas an unknown invoice below gives an error.
  EXPECT_EQ(b.call("open_invoices", {{"partyId", 999}}).json, "[]");
  EXPECT_EQ(b.call("open_payments", {{"partyId", 999}}).json, "[]");
  EXPECT_EQ(b.err("open_invoices", {{"party_id", acme}}),
            "invalid args `partyId` for command `open_invoices`: command open_invoices missing required key partyId");
}

TEST(OpenItems, ReturnableLinesLessWhatWasReturned) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto bolt = b.supplier("Bolt");
  const auto widget = b.item("Widget");
  // Buys 5 units first, so the sale of 3 has stock behind it.
  b.post_trade(b.trade("purchase", "2024-02-01", bolt, "credit", Json::array({TestBooks::item_line(widget, 5000, 100)})));
  const auto sale = b.post_trade(b.trade("sale", "2024-02-02", acme, "credit",
                                         Json::array({TestBooks::item_line(widget, 3000, 200),
                                                      TestBooks::free_line(50)})))["id"]
                        .get<std::int64_t>();
  Json ret = b.trade("sale_return", "2024-02-03", acme, "credit", Json::array({TestBooks::item_line(widget, 1000, 200)}));
  // Ties the return to the sale, whose returnable quantity it reduces.
  ret["ref_doc_id"] = sale;
  b.post_trade(ret);

  // One of three units came back, so 3000 - 1000 = 2000 remain, while the free line keeps its full
  // 1000. That line has no item, yet is_service is still false.
  EXPECT_EQ(b.call("returnable_lines", {{"id", sale}}).json,
            R"([{"item_id":)" + std::to_string(widget) +
                R"(,"account_id":null,"description":"Widget","qty_milli":2000,"price":200,"discount_bp":0,)"
                R"("is_service":false,"rest":null},{"item_id":null,"account_id":null,"description":"service",)"
                R"("qty_milli":1000,"price":50,"discount_bp":0,"is_service":false,"rest":null}])");
  const auto receipt = b.receipt("customer_receipt", "2024-02-04", 100, acme);
  // A document of the wrong kind and a missing one are refused with different messages.
  EXPECT_EQ(b.err("returnable_lines", {{"id", receipt}}), "المرتجع بيكون من فاتورة بيع أو شراء");
  EXPECT_EQ(b.err("returnable_lines", {{"id", 999}}), "الفاتورة مش موجود");
}

TEST(OpenItems, ReturnableLinesCarryWhatTheRestOfTheInvoiceTakes) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto bolt = b.supplier("Bolt");
  const auto widget = b.item("Widget");
  b.post_trade(b.trade("purchase", "2024-02-01", bolt, "credit", Json::array({TestBooks::item_line(widget, 5000, 10)})));
  // 0.75 with VAT of 0.11; each unit returned alone takes 0.04 of it.
  const auto sale = b.post_trade(b.trade("sale", "2024-02-02", acme, "credit",
                                         Json::array({TestBooks::item_line(widget, 3000, 25)})))["id"]
                        .get<std::int64_t>();
  Json ret = b.trade("sale_return", "2024-02-03", acme, "credit", Json::array({TestBooks::item_line(widget, 1000, 25)}));
  ret["ref_doc_id"] = sale;
  b.post_trade(ret);
  // The same body posted again makes a second return, leaving 3000 - 2000 = 1000.
  b.post_trade(ret);

  // The sale's VAT is 14% of 75, rounded to 11, and each returned unit took 4 (3.5 rounded up).
  // The last unit therefore carries 11 - 4 - 4 = 3; working it out afresh from 25 would give 4 and
  // return more VAT than was charged.
  EXPECT_EQ(b.call("returnable_lines", {{"id", sale}}).json,
            R"([{"item_id":)" + std::to_string(widget) +
                R"(,"account_id":null,"description":"Widget","qty_milli":1000,"price":25,"discount_bp":0,)"
                R"("is_service":false,"rest":{"amount":25,"doc_discount":0,"vat":3}}])");
}

}  // namespace
