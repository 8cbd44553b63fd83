/*
 * Builds the same set of books on each call by running real postings in a fixed order and hands
 * back their ids. post_statement_book creates parties and items first, then the opening, then
 * trades, vouchers, a count and a journal, since later documents refer to earlier ones. Results
 * pass through must, which records a failure and goes on with a default value. The ledger must not
 * hold an opening yet, because a second one is refused.
 */
#pragma once
// One small company's books built through the postings themselves, shared by
// the tests that check the statements against each other and by the tests of
// the report commands: purchases on credit and in cash, a cash and a credit
// sale with line and document discounts and VAT, opening balances of
// accounts, a customer, a supplier and stock, a return, a receipt
// allocated to the invoice, an expense voucher, a supplier payment, a stock
// count, a manual journal, a sale in a second month and a cash sale of that
// month voided in the month after.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ledger/core/records.h"
#include "ledger/core/settings.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/opening_balances.h"
#include "ledger/posting/posted_doc.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/voiding.h"
#include "ledger/posting/vouchers.h"

// A party or item id still at 0 means that the step creating it failed.
struct StatementBook {
  std::int64_t customer = 0, customer2 = 0, supplier = 0, supplier2 = 0;
  std::int64_t item = 0, item2 = 0, service = 0;
  PostedDoc opening, purchase, cash_purchase, cash_sale, credit_sale, sale_return, receipt, expense, payment, count, journal,
      later_sale, voided_sale, reversal;
};

namespace statement_book_detail {

// Uses EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
// function that owes one. T needs a default constructor for the failed case; what names the step
// in the message.
template <class T>
T must(Result<T> r, const char* what) {
  EXPECT_TRUE(r) << what << ": " << (r ? "" : error_text(r.error()));
  return r ? std::move(*r) : T{};
}

inline TradeLine line(std::optional<std::int64_t> item_id, std::int64_t qty_milli, std::int64_t price,
                      std::int64_t discount_bp = 0) {
  TradeLine l;
  l.item_id = item_id;
  l.qty_milli = qty_milli;
  l.price = price;
  l.discount_bp = discount_bp;
  return l;
}

// Has no parameter for the referenced document, so a return sets ref_doc_id afterwards.
inline TradeDoc trade(TradeKind kind, Payment payment, std::optional<std::int64_t> party, std::vector<TradeLine> lines,
                      const std::string& date, std::int64_t discount = 0) {
  TradeDoc d;
  d.kind = kind;
  d.payment = payment;
  d.party_id = party;
  d.lines = std::move(lines);
  d.date = date;
  d.discount = discount;
  return d;
}

// Callers here give either a party or an account: the receipt and the supplier payment name a
// party, the expense an account.
inline Voucher voucher(VoucherType t, const std::string& date, std::int64_t amount, std::optional<std::int64_t> party,
                       std::optional<std::int64_t> account) {
  Voucher v;
  v.vtype = t;
  v.date = date;
  v.amount = amount;
  v.party_id = party;
  v.account_id = account;
  return v;
}

}  // namespace statement_book_detail

inline StatementBook post_statement_book(Conn& c) {
  using namespace statement_book_detail;
  StatementBook b;
  auto party = [&](PartyKind kind, const char* name) {
    NewParty p;
    p.name = name;
    return must(party_create(c, kind, p), name);
  };
  auto item = [&](const char* name, bool service, std::int64_t reorder) {
    NewItem it;
    it.name = name;
    it.unit = "قطعة";
    it.is_service = service;
    it.reorder_milli = reorder;
    return must(item_create(c, it), name);
  };
  auto acct = [&](const char* code) { return must(account_id_by_code(c, code), code); };
  b.customer = party(PartyKind::Customer, "شركة النور");
  b.customer2 = party(PartyKind::Customer, "محل الأمل");
  b.supplier = party(PartyKind::Supplier, "مورد الدلتا");
  b.supplier2 = party(PartyKind::Supplier, "مورد الصعيد");
  b.item = item("صابون", false, 5000);
  b.item2 = item("زيت", false, 0);
  b.service = item("تركيب", true, 0);

  // Debits 100000 + 15000 + 20000 equal credits 3000 + 12000 + 120000. The customer's 15000 and
  // the supplier's 12000 match their control accounts, and 4000 thousandths of item2 at 5000 are
  // worth the 20000 on the inventory account. Changing one figure means changing its counterpart.
  Opening o;
  o.date = "2024-12-31";
  o.accounts = {{acct("1101"), 100000, 0}, {acct("1201"), 15000, 0}, {acct("1301"), 20000, 0},
                {acct("2102"), 0, 3000},   {acct("2101"), 0, 12000}, {acct("3101"), 0, 120000}};
  o.parties = {{b.customer2, 15000}, {b.supplier2, 12000}};
  o.items = {{b.item2, 4000, 5000}};
  b.opening = must(opening_doc_post(c, o), "opening");

  // item has no opening stock, so this purchase of 10000 thousandths comes before its sales.
  b.purchase = must(trade_doc_post(c, trade(TradeKind::Purchase, Payment::Credit, b.supplier,
                                            {line(b.item, 10000, 5000), line(b.item2, 5000, 2000)}, "2025-01-02")),
                    "purchase");
  b.cash_purchase = must(
      trade_doc_post(c, trade(TradeKind::Purchase, Payment::Cash, b.supplier2, {line(b.item2, 2000, 2500)}, "2025-01-03")),
      "cash purchase");
  b.cash_sale = must(trade_doc_post(c, trade(TradeKind::Sale, Payment::Cash, std::nullopt,
                                             {line(b.item, 2000, 8000, 1000)}, "2025-01-05", 500)),
                     "cash sale");
  b.credit_sale = must(trade_doc_post(c, trade(TradeKind::Sale, Payment::Credit, b.customer,
                                               {line(b.item, 4000, 8000), line(b.service, 1000, 3000)}, "2025-01-06",
                                               1000)),
                       "credit sale");
  TradeDoc ret = trade(TradeKind::SaleReturn, Payment::Credit, b.customer, {line(b.item, 1000, 8000)}, "2025-01-08");
  // One unit of the four sold on the credit sale comes back, so that sale must be posted already.
  ret.ref_doc_id = b.credit_sale.id;
  b.sale_return = must(trade_doc_post(c, ret), "return");

  b.receipt = must(voucher_doc_post(c, voucher(VoucherType::CustomerReceipt, "2025-01-10", 20000, b.customer, {})),
                   "receipt");
  {
    // The allocation runs on a transaction opened here and committed at once; the braces end it
    // before later postings such as journal_doc_post, which need none open.
    auto tx = Tx::begin(c);
    EXPECT_TRUE(tx);
    EXPECT_TRUE(payment_allocate(c, b.receipt.id, b.credit_sale.id, 20000));
    EXPECT_TRUE(tx->commit());
  }
  b.expense =
      must(voucher_doc_post(c, voucher(VoucherType::Expense, "2025-01-12", 15000, std::nullopt, acct("5202"))), "expense");
  b.payment = must(voucher_doc_post(c, voucher(VoucherType::SupplierPayment, "2025-01-15", 30000, b.supplier, {})),
                   "payment");
  // The quantities are differences, not counted totals. item then stands at 10000 - 2000 - 4000 +
  // 1000 - 1000 = 4000, under its reorder level of 5000, and a changed quantity above can lift it
  // over that level.
  b.count = must(adjustment_doc_post(c, "2025-01-20", "جرد", {{b.item, -1000, std::nullopt}, {b.item2, 1000, std::nullopt}}),
                 "count");
  // Neither account is a control account, so the lines need no party; the same 50000 stands on
  // both sides.
  b.journal = must(journal_doc_post(c, "2025-01-25", "زيادة رأس المال",
                                    {{acct("1102"), std::nullopt, std::nullopt, 50000, 0, ""},
                                     {acct("3101"), std::nullopt, std::nullopt, 0, 50000, ""}}),
                   "journal");
  b.later_sale = must(
      trade_doc_post(c, trade(TradeKind::Sale, Payment::Credit, b.customer2, {line(b.item2, 1000, 4000)}, "2025-02-03")),
      "later sale");
  b.voided_sale = must(
      trade_doc_post(c, trade(TradeKind::Sale, Payment::Cash, std::nullopt, {line(b.item2, 1000, 6000)}, "2025-02-10")),
      "voided sale");
  // The void needs the id of the posted sale and carries its own date, which puts the reversal in
  // a later month than the sale it undoes.
  b.reversal = must(doc_void(c, b.voided_sale.id, "2025-03-02", "فاتورة مكررة"), "void");
  return b;
}
