/*
 * Exercises the posting commands through the dispatcher, on books filled with a few parties, items
 * and documents. Successful posts are checked against the stored document row and not just the
 * reply. Refusals are checked by their text and by row counts taken before and after. The
 * permission tests switch between logged-in users, so the user at each call is whoever logged in
 * last, and moving a login changes what the following lines prove.
 */
#include "app/commands/posting_commands.h"

#include <gtest/gtest.h>

#include <regex>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_books.h"

namespace {

// Exactly {"id":N,"number":M}, and N names the document of that kind and number.
void expect_posted(TestBooks& b, const Reply& r, const char* kind) {
  // A failed ASSERT leaves this helper only; the calling test goes on with its next post.
  ASSERT_TRUE(r.ok()) << kind << ": " << r.error();
  std::smatch m;
  // regex_match has to cover the whole reply, so an extra key or a space fails. The captures point
  // into `r.json`, which outlives them here.
  ASSERT_TRUE(std::regex_match(r.json, m, std::regex(R"(\{"id":([0-9]+),"number":([0-9]+)\})"))) << r.json;
  auto stored = sql_opt_text(b.conn(), "SELECT kind || ' ' || number FROM docs WHERE id = ?1", static_cast<std::int64_t>(std::stoll(m[1])));
  ASSERT_TRUE(stored.has_value());
  // The kind is the stored one, which may differ from the command's word: a customer receipt is
  // stored as "receipt".
  EXPECT_EQ(*stored, std::optional<std::string>(std::string(kind) + " " + m[2].str()));
}

TEST(PostingCommands, EachAnswersTheIdAndNumberOfWhatItWrote) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto widget = b.item("Widget");
  // The entry balances at 100000 on both sides, and Acme's opening balance equals the debit on
  // account 1201.
  const Json opening = {{"date", "2024-01-01"},
                        {"accounts", {{{"account_id", b.account("1201")}, {"debit", 100000}},
                                      {{"account_id", b.account("3101")}, {"credit", 100000}}}},
                        {"parties", {{{"party_id", acme}, {"balance", 100000}}}}};
  expect_posted(b, b.call("opening_post", {{"opening", opening}}), "opening");
  // Opening balances can be posted once; the identical second call is refused.
  EXPECT_EQ(b.err("opening_post", {{"opening", opening}}), "الأرصدة الافتتاحية متسجلة بالفعل");

  const auto sale = b.credit_sale(acme, "2024-02-01", 1000);
  expect_posted(b, b.call("trade_post", {{"doc", b.trade("sale", "2024-02-02", acme, "credit",
                                                         Json::array({TestBooks::free_line(2000)}))}}),
                "sale");
  Json v = TestBooks::voucher("customer_receipt", "2024-02-03", 500);
  v["party_id"] = acme;
  v["cash_account_id"] = b.account("1101");
  expect_posted(b, b.call("voucher_post", {{"voucher", v}}), "receipt");
  expect_posted(b,
                b.call("adjustment_post", {{"date", "2024-02-04"},
                                           {"note", "count"},
                                           {"lines", {{{"item_id", widget}, {"qty_milli", 2000}, {"unit_cost", 300}}}}}),
                "adjustment");
  expect_posted(b,
                b.call("journal_post", {{"date", "2024-02-05"},
                                        {"memo", "rent"},
                                        {"lines", {{{"account_id", b.account("5202")}, {"debit", 700}},
                                                   {{"account_id", b.account("1101")}, {"credit", 700}}}}}),
                "journal");
  // The id in the answer belongs to the new reversing document, a journal entry, not to the voided
  // sale.
  const Reply reversal = b.call("doc_void", {{"id", sale}, {"date", "2024-02-06"}, {"reason", "entered twice"}});
  expect_posted(b, reversal, "journal");
  EXPECT_EQ(b.err("doc_void", {{"id", sale}, {"date", "2024-02-06"}, {"reason", "again"}}), "المستند ده ملغي بالفعل");
  // The sale is already void, yet the missing argument is what gets reported, because arguments
  // are read before the ledger is asked.
  EXPECT_EQ(b.err("doc_void", {{"id", sale}, {"date", "2024-02-06"}}),
            "invalid args `reason` for command `doc_void`: command doc_void missing required key reason");
}

TEST(PostingCommands, RefusalsAreTheLedgersTextsAndWriteNothing) {
  TestBooks b;
  const auto docs_before = b.count("SELECT count(*) FROM docs");
  // The document has neither a party nor lines, and the answer is the text about the lines.
  EXPECT_EQ(b.err("trade_post", {{"doc", b.trade("sale", "2024-02-01", std::nullopt, "credit", Json::array())}}),
            "المستند لازم يكون فيه سطر واحد على الأقل");
  EXPECT_EQ(b.err("journal_post", {{"date", "2024-02-05"}, {"memo", ""}, {"lines", Json::array()}}),
            "القيد لازم يكون فيه سطرين على الأقل بمبالغ");
  EXPECT_EQ(b.err("adjustment_post", {{"date", "2024-02-05"}, {"note", ""}, {"lines", Json::array()}}),
            "محضر الجرد لازم يكون فيه سطر واحد على الأقل بفرق مش صفر");
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), docs_before);
}

TEST(PostingCommands, ThePermissionFollowsTheKindOfWhatIsPosted) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto bolt = b.supplier("Bolt");
  b.make_admin("boss");
  b.make_user("cash", "cashier");
  b.make_user("view", "viewer");
  b.login("cash");
  const auto docs_before = b.count("SELECT count(*) FROM docs");

  // A malformed document is reported before the permission, to anyone.
  b.login("view");
  // A viewer gets the text about the missing field instead of the permission refusal, because the
  // document must be parsed before its kind can select a permission.
  EXPECT_EQ(b.err("trade_post", {{"doc", {{"kind", "purchase"}, {"date", "2024-02-01"}}}}),
            "invalid args `doc` for command `trade_post`: missing field `payment`");
  b.login("cash");

  // The same command serves sales and purchases, so the cashier is refused here by the document's
  // kind and allowed for the sale further down.
  EXPECT_EQ(b.err("trade_post", {{"doc", b.trade("purchase", "2024-02-01", bolt, "credit",
                                                 Json::array({TestBooks::free_line(100, b.account("5202"))}))}}),
            kNotAllowed);
  EXPECT_EQ(b.err("trade_post", {{"doc", b.trade("purchase_return", "2024-02-01", bolt, "credit",
                                                 Json::array({TestBooks::free_line(100, b.account("5202"))}))}}),
            kNotAllowed);
  // Taken before the cashier's first successful post, so an unchanged count means that both
  // refusals wrote nothing.
  EXPECT_EQ(b.count("SELECT count(*) FROM docs"), docs_before);
  const auto sale = b.credit_sale(acme, "2024-02-01", 1000);
  Json ret = b.trade("sale_return", "2024-02-02", acme, "credit", Json::array({TestBooks::free_line(100)}));
  ret["ref_doc_id"] = sale;
  EXPECT_TRUE(b.call("trade_post", {{"doc", ret}}).ok());

  // Vouchers split in the same way: the cashier may post a customer receipt but not an expense.
  EXPECT_GT(b.receipt("customer_receipt", "2024-02-03", 100, acme), 0);
  Json expense = TestBooks::voucher("expense", "2024-02-03", 100);
  expense["account_id"] = b.account("5202");
  expense["cash_account_id"] = b.account("1101");
  EXPECT_EQ(b.err("voucher_post", {{"voucher", expense}}), kNotAllowed);
  b.login("boss");
  // The identical voucher passes for the admin, which shows that the earlier refusal came from the
  // permission and not from the voucher's contents.
  EXPECT_TRUE(b.call("voucher_post", {{"voucher", expense}}).ok());
}

TEST(Allocate, AsksWhatPostingTheVoucherAsked) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto bolt = b.supplier("Bolt");
  const auto sale = b.credit_sale(acme, "2024-02-01", 10000);
  const auto purchase = b.credit_purchase(bolt, "2024-02-01", 10000);
  const auto receipt = b.receipt("customer_receipt", "2024-02-02", 3000, acme);
  Json pay = TestBooks::voucher("supplier_payment", "2024-02-02", 3000);
  pay["party_id"] = bolt;
  pay["cash_account_id"] = b.account("1101");
  // The payment is posted before the users are created; its id is needed to test an allocation the
  // cashier may not make.
  const auto payment = b.ok("voucher_post", {{"voucher", pay}})["id"].get<std::int64_t>();
  b.make_admin("boss");
  b.make_user("cash", "cashier");
  b.make_user("acc", "accountant");

  auto allocate = [&](std::int64_t p, std::int64_t i, std::int64_t amount) {
    return b.call("allocate", {{"paymentId", p}, {"invoiceId", i}, {"amount", amount}});
  };
  b.login("cash");
  EXPECT_EQ(allocate(receipt, sale, 1000).json, "null");
  // The amount and the invoice would be acceptable, as the accountant's identical call below
  // shows; the type of the voucher is what stops the cashier.
  EXPECT_EQ(allocate(payment, purchase, 1000).error(), kNotAllowed);
  // An id that is no voucher: the allocation itself refuses it.
  EXPECT_EQ(allocate(999, sale, 1000).error(), "السند مش موجود");
  b.login("acc");
  EXPECT_EQ(allocate(payment, purchase, 1000).json, "null");
  EXPECT_EQ(allocate(receipt, sale, 500).json, "null");
  // Three allocations succeeded but two rows exist: the second one between the same receipt and
  // sale was added to the first, giving 1500, beside 1000 for the payment.
  EXPECT_EQ(b.count("SELECT count(*) FROM allocations"), 2);
  EXPECT_EQ(b.count("SELECT sum(amount) FROM allocations"), 2500);
}

TEST(Allocate, ARefusedAllocationLeavesNoTrace) {
  TestBooks b;
  const auto acme = b.customer("Acme");
  const auto sale = b.credit_sale(acme, "2024-02-01", 1000);  // total 1140
  const auto receipt = b.receipt("customer_receipt", "2024-02-02", 5000, acme);
  // Read after the setup, which may write audit rows of its own, so that later differences come
  // from the allocations.
  const auto audit = b.count("SELECT count(*) FROM audit_log");
  // The receipt of 5000 could cover 1141, so the limit reached is the invoice's remaining 1140, by
  // the smallest possible excess.
  EXPECT_EQ(b.err("allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 1141}}),
            "المتبقي على الفاتورة 11.40 بس");
  EXPECT_EQ(b.err("allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 0}}), "المبلغ لازم أكبر من صفر");
  EXPECT_EQ(b.count("SELECT count(*) FROM allocations"), 0);
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), audit);
  // A transaction left open by a refusal would make later writes on this connection part of it.
  EXPECT_FALSE(b.conn().in_transaction());

  // Exactly the remaining amount is accepted. It adds one audit row and turns the sale's status to
  // paid.
  EXPECT_EQ(b.call("allocate", {{"paymentId", receipt}, {"invoiceId", sale}, {"amount", 1140}}).json, "null");
  EXPECT_EQ(b.count("SELECT count(*) FROM audit_log"), audit + 1);
  EXPECT_EQ(b.ok("doc_get", {{"id", sale}})["status"]["status"], "paid");
}

}  // namespace
