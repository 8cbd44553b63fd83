#pragma once
// One small company's books built through the postings themselves, for the
// tests that check the statements against each other: purchases on credit
// and in cash, a cash and a credit sale with line and document discounts and
// VAT, a return, a receipt allocated to the invoice, an expense voucher, a
// supplier payment, a stock count, a manual journal and sales in a second
// month.
#include <gtest/gtest.h>

#include "ledger/adjustments.h"
#include "ledger/allocation.h"
#include "ledger/manual_journal.h"
#include "ledger/posting_books_test.h"
#include "ledger/vouchers.h"

struct PostedBook : PostingBooks {
  PostedDoc purchase, cash_purchase, cash_sale, credit_sale, sale_return, receipt, expense, payment, count, journal,
      later_sale;

  PostedBook() {
    TradeDoc p = doc(TradeKind::Purchase, Payment::Credit, supplier, {line(item, 10000, 5000), line(item2, 5000, 2000)},
                     "2025-01-02");
    purchase = post(p);
    cash_purchase = post(doc(TradeKind::Purchase, Payment::Cash, supplier2, {line(item2, 2000, 2500)}, "2025-01-03"));

    TradeDoc cs = doc(TradeKind::Sale, Payment::Cash, std::nullopt, {line(item, 2000, 8000, 1000)}, "2025-01-05");
    cs.discount = 500;
    cash_sale = post(cs);
    TradeDoc cr = doc(TradeKind::Sale, Payment::Credit, customer, {line(item, 4000, 8000), line(service, 1000, 3000)},
                      "2025-01-06");
    cr.discount = 1000;
    credit_sale = post(cr);
    TradeDoc ret = doc(TradeKind::SaleReturn, Payment::Credit, customer, {line(item, 1000, 8000)}, "2025-01-08");
    ret.ref_doc_id = credit_sale.id;
    sale_return = post(ret);

    receipt = voucher(VoucherType::CustomerReceipt, "2025-01-10", 20000, customer, std::nullopt);
    auto tx = Tx::begin(c);
    EXPECT_TRUE(tx);
    EXPECT_TRUE(payment_allocate(c, receipt.id, credit_sale.id, 20000));
    EXPECT_TRUE(tx->commit());
    expense = voucher(VoucherType::Expense, "2025-01-12", 15000, std::nullopt, acct("5202"));
    payment = voucher(VoucherType::SupplierPayment, "2025-01-15", 30000, supplier, std::nullopt);

    auto counted = adjustment_doc_post(c, "2025-01-20", "جرد", {{item, -1000, std::nullopt}, {item2, 1000, std::nullopt}});
    EXPECT_TRUE(counted) << error_text(counted.error());
    count = counted ? *counted : PostedDoc{};
    auto j = journal_doc_post(c, "2025-01-25", "زيادة رأس المال",
                              {{acct("1102"), std::nullopt, std::nullopt, 50000, 0, ""},
                               {acct("3101"), std::nullopt, std::nullopt, 0, 50000, ""}});
    EXPECT_TRUE(j) << error_text(j.error());
    journal = j ? *j : PostedDoc{};

    later_sale = post(doc(TradeKind::Sale, Payment::Credit, customer2, {line(item2, 1000, 4000)}, "2025-02-03"));
  }

  PostedDoc voucher(VoucherType t, const std::string& date, std::int64_t amount, std::optional<std::int64_t> party,
                    std::optional<std::int64_t> account) {
    Voucher v;
    v.vtype = t;
    v.date = date;
    v.amount = amount;
    v.party_id = party;
    v.account_id = account;
    auto r = voucher_doc_post(c, v);
    EXPECT_TRUE(r) << error_text(r.error());
    return r ? *r : PostedDoc{};
  }
};
