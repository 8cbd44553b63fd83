/*
 * Checks what doc_get answers for invoices, returns and vouchers posted through the commands. The
 * first test compares the whole JSON text of a partly settled invoice, the second which documents
 * carry a status or an unallocated amount. Each test has its own fresh books, so ids start at 1
 * and the order of the postings decides the ids in the expected text.
 */
#include "app/doc_view.h"

#include <gtest/gtest.h>

#include "app/testing_books.h"

namespace {

TEST(DocGet, AnInvoiceWithItsSettlementAllocationsAndEntry) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  // The sale gets id 1 and the receipt id 2, yet both carry number 1, as sales and receipts are
  // numbered apart.
  const auto sale = b.credit_sale(acme, "2024-03-10", 43860, "first");
  const auto receipt = b.receipt("customer_receipt", "2024-03-11", 30000, acme);
  // Leaves both sides partly open: the invoice keeps 50000 - 20000 = 30000 outstanding, the
  // receipt 30000 - 20000 = 10000 unallocated.
  ASSERT_EQ(b.call("allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 20000}}).json, "null");

  // One expected row serves both documents: the allocation reads the same from the invoice and
  // from the receipt.
  const std::string allocation =
      R"([{"payment_id":2,"invoice_id":1,"payment_number":1,"invoice_number":1,"amount":20000}])";
  // Compared as text, so key order and explicit nulls count too. The entry balances: 50000 debit
  // against 43860 + 6140 credit.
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
  EXPECT_TRUE(voucher["status"].is_null());
  EXPECT_EQ(voucher["unallocated"], 10000);
  EXPECT_EQ(voucher["allocations"], Json::parse(allocation));
  EXPECT_EQ(voucher["doc"]["voucher_type"], "customer_receipt");
  EXPECT_EQ(voucher["doc"]["lines"], Json::array());
}

TEST(DocGet, StatusAndUnallocatedOnlyWhereTheyBelong) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto sale = b.credit_sale(acme, "2024-03-10", 10000);
  Json ret = b.trade("sale_return", "2024-03-12", acme, "credit", Json::array({TestBooks::free_line(1000)}));
  // This link makes the return count against the sale: 1000 + 140 VAT = 1140 returned out of 10000
  // + 1400 = 11400.
  ret["ref_doc_id"] = sale;
  const auto sale_return = b.post_trade(ret)["id"].get<std::int64_t>();
  // A voucher without a party, whose `unallocated` is expected to be null rather than 500.
  const auto revenue = b.receipt("other_revenue", "2024-03-12", 500, std::nullopt, b.account("4201"));
  const auto cash_sale =
      b.post_trade(b.trade("sale", "2024-03-13", std::nullopt, "cash", Json::array({TestBooks::free_line(100)})))["id"]
          .get<std::int64_t>();

  Json got = b.ok("doc_get", {{"id", sale}});
  EXPECT_EQ(got["status"]["returned"], 1140);
  EXPECT_EQ(got["status"]["outstanding"], 11400 - 1140);
  EXPECT_EQ(got["status"]["status"], "partial");
  EXPECT_TRUE(b.ok("doc_get", {{"id", sale_return}})["status"].is_null());
  EXPECT_EQ(b.ok("doc_get", {{"id", sale_return}})["doc"]["ref_doc_id"], sale);
  Json other = b.ok("doc_get", {{"id", revenue}});
  EXPECT_TRUE(other["unallocated"].is_null());
  EXPECT_TRUE(other["status"].is_null());
  // No receipt was posted for the cash sale; it counts as paid on its own date.
  Json cash = b.ok("doc_get", {{"id", cash_sale}})["status"];
  EXPECT_EQ(cash["status"], "paid");
  EXPECT_EQ(cash["paid_date"], "2024-03-13");

  // Two failures at different stages: 999 passes the reader and no document is found, while the
  // empty object stops at the reader.
  EXPECT_EQ(b.err("doc_get", {{"id", 999}}), "المستند مش موجود");
  EXPECT_EQ(b.err("doc_get", Json::object()),
            "invalid args `id` for command `doc_get`: command doc_get missing required key id");
}

}  // namespace
