// A long random run of postings (fixed seed) against the invariants of the
// books: stock equals the sum of its moves, every entry balances, the
// inventory account holds the value of the stock, returns and allocations
// stay within what they settle, and a refused posting leaves no trace.
#include <gtest/gtest.h>

#include <random>

#include "ledger/core/read_aids_checks_test.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/posting_books_test.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/voiding.h"
#include "ledger/posting/vouchers.h"

namespace {

using K = TradeKind;
using P = Payment;
using T = VoucherType;
using B = PostingBooks;

// Every random choice draws from one engine with a constant seed, so a given build repeats the
// same run. Adding, removing or reordering a draw changes everything drawn after it, and with that
// the counts the test requires at the end. Some draws sit side by side as function arguments,
// whose evaluation order C++ leaves to the compiler, so another compiler may produce a different
// but equally valid run.
struct RandomBooks {
  B& b;
  std::mt19937_64 rng{20250107};
  std::vector<std::int64_t> stock_items, customers, suppliers;
  // Filled by the test loop after a successful posting; cash invoices are left out, so returns
  // with a reference and allocations aim at credit invoices.
  std::vector<std::int64_t> sales, purchases;    // credit invoices
  // The voucher rule's kind decides the list: "receipt" goes to receipts, anything else to
  // payments.
  std::vector<std::int64_t> receipts, payments;  // vouchers with a party
  std::int64_t transport = 0, bank = 0, rent = 0, other_revenue = 0;

  explicit RandomBooks(B& books) : b(books) {
    stock_items = {b.item, b.item2, b.new_item("سكر", false)};
    customers = {b.customer, b.customer2};
    suppliers = {b.supplier, b.supplier2};
    transport = b.acct("5206");
    bank = b.acct("1102");
    rent = b.acct("5202");
    other_revenue = b.acct("4201");
  }

  // The list must not be empty, since a modulus of zero is undefined; callers with lists that
  // start empty test them first.
  std::int64_t pick(const std::vector<std::int64_t>& v) { return v[rng() % v.size()]; }
  // Both ends are included: between(-2000, 2000) takes the draw modulo 4001, giving 0 to 4000, and
  // shifts it down by 2000. It needs hi >= lo, because hi = lo - 1 would divide by zero.
  std::int64_t between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(rng() % (hi - lo + 1));
  }
  // The draw modulo 100 lies in 0 to 99, so chance(15) holds for the 15 values 0 to 14.
  bool chance(int percent) { return static_cast<int>(rng() % 100) < percent; }
  std::string date() {
    // Days stop at 28 so that every month has the day drawn, February included. Month 3 and day 7
    // become 2025-03-07. Dates are not drawn in rising order, so later operations are often dated
    // before earlier ones.
    std::string m = std::to_string(between(1, 12)), d = std::to_string(between(1, 28));
    return "2025-" + std::string(m.size() < 2 ? "0" : "") + m + "-" + std::string(d.size() < 2 ? "0" : "") + d;
  }

  // One to three lines, each a service line with a chance of 15 in 100 and otherwise a stock item.
  // The same item may appear on several lines of one document. max_qty limits stock lines only;
  // service lines stay within 3000 thousandths.
  std::vector<TradeLine> lines(bool purchase_kind, std::int64_t max_qty) {
    std::vector<TradeLine> out;
    const std::int64_t n = between(1, 3);
    for (std::int64_t i = 0; i < n; ++i) {
      if (chance(15)) {
        TradeLine l = B::line(b.service, between(1, 3000), between(0, 5000), chance(20) ? between(0, 10000) : 0);
        // Service lines on the purchase side also name an account; return_of sets the same one
        // when it rebuilds such a line.
        if (purchase_kind) l.account_id = transport;
        out.push_back(l);
      } else {
        out.push_back(
            B::line(pick(stock_items), between(1, max_qty), between(0, 5000), chance(20) ? between(0, 10000) : 0));
      }
    }
    return out;
  }

  TradeDoc trade(K kind) {
    const bool purchase_kind = kind == K::Purchase || kind == K::PurchaseReturn;
    // Purchases draw up to 8000 thousandths a line and the other kinds up to 3000, so stock tends
    // to build up and sales find something to take, while some still ask for more than there is.
    TradeDoc d = B::doc(kind, chance(50) ? P::Credit : P::Cash, std::nullopt,
                        lines(purchase_kind, kind == K::Purchase ? 8000 : 3000), date());
    // The purchase side gets a supplier here every time, but a sale misses its customer in 5 of
    // 100 cases. The next step clears the party in another 10 of 100, so a sale ends without one
    // in about 0.05 + 0.95 * 0.10 = 14.5 percent of cases.
    if (!chance(5) || purchase_kind) d.party_id = purchase_kind ? pick(suppliers) : pick(customers);
    if (chance(10)) d.party_id = std::nullopt;  // credit ones are refused
    // Drawn without looking at the lines, so the discount can be greater than what they are worth.
    if (chance(30)) d.discount = between(0, 3000);
    if (chance(20)) d.cash_account_id = bank;
    return d;
  }

  // A return against a random invoice of its kind, for that invoice's party
  // and payment, of a part of one of its lines.
  TradeDoc return_of(K kind, const std::vector<std::int64_t>& invoices) {
    TradeDoc d = trade(kind);
    // Without an invoice to refer to, or in 30 of 100 other cases, the return goes out with no
    // reference and its random lines. The empty test comes first and keeps pick away from an empty
    // list.
    if (invoices.empty() || chance(30)) return d;
    const std::int64_t inv = pick(invoices);
    d.ref_doc_id = inv;
    // The party is replaced by the invoice's own, while the payment stays as trade drew it, so a
    // cash return can refer to a credit invoice.
    d.party_id = *sql_opt_i64(b.c, "SELECT party_id FROM docs WHERE id = ?1", inv);
    std::vector<TradeLine> source_lines;
    auto st = b.c.prepare("SELECT item_id, qty_milli, price FROM doc_lines WHERE doc_id = ?1 AND item_id IS NOT NULL");
    st->bind_all(inv);
    while (*st->step()) source_lines.push_back(B::line(*st->i64(0), *st->i64(1), *st->i64(2)));
    // If no line with an item is found, the random lines stay on the document together with the
    // reference.
    if (!source_lines.empty()) {
      TradeLine l = source_lines[rng() % source_lines.size()];
      // The upper bound is the quantity invoiced, not what earlier returns have left. Two returns
      // of 2000 from a line of 3000 can both be drawn, and the second then has to be refused for
      // the invariant on returned quantities to hold.
      l.qty_milli = between(1, l.qty_milli);
      if (kind == K::PurchaseReturn && l.item_id == b.service) l.account_id = transport;
      d.lines = {l};
      // The discount was drawn for the lines just replaced, so it goes with them.
      d.discount = 0;
    }
    return d;
  }

  Voucher voucher() {
    // Customer receipts and supplier payments stand twice among the twelve entries, so each comes
    // up in 2 of 12 draws; they feed the lists that allocate draws from.
    static const T types[] = {T::CustomerReceipt, T::CustomerReceipt, T::SupplierPayment, T::SupplierPayment,
                              T::DiscountAllowed, T::BadDebt,         T::DiscountEarned,  T::Expense,
                              T::OtherRevenue,    T::Transfer,        T::PartnerDeposit,  T::LoanRepayment};
    Voucher v;
    v.vtype = types[rng() % std::size(types)];
    v.date = date();
    v.amount = chance(3) ? 0 : between(1, 200000);
    const VoucherParty party = voucher_rule(v.vtype).party;
    if (party == VoucherParty::Customer) v.party_id = pick(customers);
    if (party == VoucherParty::Supplier) v.party_id = pick(suppliers);
    // This overrides whatever was set above, so a supplier payment may name a customer, and a type
    // without a party may get one. For customer types it only draws again.
    if (chance(5)) v.party_id = pick(customers);  // sometimes the wrong kind
    if (v.vtype == T::Expense) v.account_id = rent;
    if (v.vtype == T::OtherRevenue) v.account_id = other_revenue;
    if (v.vtype == T::Transfer) v.account_id = bank;
    return v;
  }

  // Mostly a voucher and an invoice of the same party that pair up, so that
  // the caps are what refuses; sometimes any two documents.
  Status allocate() {
    std::vector<std::int64_t> vouchers = receipts;
    vouchers.insert(vouchers.end(), payments.begin(), payments.end());
    std::vector<std::int64_t> invoices = sales;
    invoices.insert(invoices.end(), purchases.begin(), purchases.end());
    // Leaves before a transaction starts; the test counts this as a refusal and expects unchanged
    // rows.
    if (vouchers.empty() || invoices.empty()) return invalid("nothing to allocate");
    const std::int64_t voucher = pick(vouchers);
    std::int64_t invoice = pick(invoices);
    // A receipt looks among the sales and any other voucher among the purchases, keeping invoices
    // of the same party. With no match, the invoice drawn above stands, whatever its party or
    // kind.
    if (chance(85)) {
      const auto party = *sql_opt_i64(b.c, "SELECT party_id FROM docs WHERE id = ?1", voucher);
      const auto kind = *sql_opt_text(b.c, "SELECT kind FROM docs WHERE id = ?1", voucher);
      std::vector<std::int64_t> same;
      for (std::int64_t id : kind == std::optional<std::string>("receipt") ? sales : purchases)
        if (*sql_opt_i64(b.c, "SELECT party_id FROM docs WHERE id = ?1", id) == party) same.push_back(id);
      if (!same.empty()) invoice = pick(same);
    }
    // The allocation runs inside a transaction opened here. When it is refused, the early return
    // destroys the guard before any commit, which rolls back what was written.
    auto tx = Tx::begin(b.c);
    if (!tx) return std::unexpected(tx.error());
    auto r = payment_allocate(b.c, voucher, invoice, between(1, 12000));
    if (!r) return r;
    return tx->commit();
  }
};

}  // namespace

// Each of the 3000 operations is either counted in its group or must leave the footprint as it
// was. The invariants are checked after the whole run and again after a round of voids, so a
// failure there names the broken rule but not the operation that broke it.
TEST(BooksProperty, RandomPostingsKeepTheBooksConsistent) {
  B b;
  RandomBooks run(b);
  int posted[8] = {};
  for (int op = 0; op < 3000; ++op) {
    const int what = static_cast<int>(run.rng() % 11);
    const Footprint before = b.footprint();
    bool ok = false;
    switch (what) {
      case 0:
      case 1: {
        auto r = trade_doc_post(b.c, run.trade(K::Purchase));
        // The assignment inside the condition records success for cash and credit alike; the
        // payment is looked up only when r holds a document. It is read from the stored row, since
        // the random draft is not kept.
        if ((ok = r.has_value()) &&
            *sql_opt_text(b.c, "SELECT payment FROM docs WHERE id = ?1", r->id) == std::optional<std::string>("credit"))
          run.purchases.push_back(r->id);
        break;
      }
      case 2:
      case 3: {
        auto r = trade_doc_post(b.c, run.trade(K::Sale));
        if ((ok = r.has_value()) &&
            *sql_opt_text(b.c, "SELECT payment FROM docs WHERE id = ?1", r->id) == std::optional<std::string>("credit"))
          run.sales.push_back(r->id);
        break;
      }
      case 4:
        ok = trade_doc_post(b.c, run.return_of(K::SaleReturn, run.sales)).has_value();
        break;
      case 5:
        ok = trade_doc_post(b.c, run.return_of(K::PurchaseReturn, run.purchases)).has_value();
        break;
      case 6: {
        std::vector<AdjustLine> lines;
        // One or two lines, possibly for the same item. The quantity may be positive, negative or
        // zero, and the last field is left empty in 40 of 100 lines.
        for (std::int64_t i = 0, n = run.between(1, 2); i < n; ++i)
          lines.push_back(
              AdjustLine{run.pick(run.stock_items), run.between(-2000, 2000),
                         run.chance(60) ? std::optional<std::int64_t>(run.between(0, 3000)) : std::nullopt});
        ok = adjustment_doc_post(b.c, run.date(), "", lines).has_value();
        break;
      }
      case 7:
      case 8: {
        Voucher v = run.voucher();
        auto r = voucher_doc_post(b.c, v);
        // Vouchers without a party are posted but not remembered, because allocate pairs by party.
        if ((ok = r.has_value()) && v.party_id)
          (voucher_rule(v.vtype).kind == "receipt" ? run.receipts : run.payments).push_back(r->id);
        break;
      }
      case 9:
        ok = run.allocate().has_value();
        break;
      case 10: {
        JLine dr, cr;
        dr.account_id = run.rent;
        dr.debit = run.between(1, 5000);
        cr.account_id = run.bank;
        // One entry in ten is off by one, such as debit 500 against credit 501. It has to be
        // refused, or the invariant on balanced entries fails at the end.
        cr.credit = run.chance(90) ? dr.debit : dr.debit + 1;
        ok = journal_doc_post(b.c, run.date(), "", {dr, cr}).has_value();
        break;
      }
    }
    // Maps the eleven cases of the switch to eight groups, as purchases, sales and vouchers each
    // own two cases: 7 and 8 both count in group 5. A new case needs an entry here, and a new
    // group needs room in posted.
    static const int kGroup[] = {0, 0, 1, 1, 2, 3, 4, 5, 5, 6, 7};
    if (ok)
      ++posted[kGroup[what]];
    else
      ASSERT_EQ(b.footprint(), before) << "refused operation " << op << " left rows behind";
  }
  // The run must have exercised every kind of posting, not only refusals.
  for (int i = 0; i < 8; ++i) EXPECT_GT(posted[i], 20) << "operation group " << i;

  // Each query returns one number that must be 0: a count of offending rows or, for the inventory
  // account, a comparison that SQLite evaluates to 0 or 1. The array is used again after the
  // voids, so the strings behind the pointers must live until the test ends.
  struct Invariant {
    const char* name;
    const char* sql;  // counts the rows that break it
  } invariants[] = {
      {"stock equals the sum of its moves",
       "SELECT count(*) FROM items i WHERE on_hand_milli <> (SELECT coalesce(sum(qty_milli), 0) FROM stock_moves "
       "WHERE item_id = i.id) OR stock_value <> (SELECT coalesce(sum(value), 0) FROM stock_moves WHERE item_id = "
       "i.id)"},
      {"stock never below zero", "SELECT count(*) FROM items WHERE on_hand_milli < 0 OR stock_value < 0"},
      {"no value left without quantity", "SELECT count(*) FROM items WHERE on_hand_milli = 0 AND stock_value <> 0"},
      {"every entry balances",
       "SELECT count(*) FROM (SELECT entry_id FROM journal_lines GROUP BY entry_id "
       "HAVING sum(debit) <> sum(credit) OR count(*) < 2)"},
      {"inventory account holds the stock value",
       "SELECT (SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN accounts a ON a.id = "
       "l.account_id WHERE a.code = '1301') <> (SELECT coalesce(sum(stock_value), 0) FROM items)"},
      {"trade totals are the sums of their lines",
       "SELECT count(*) FROM docs d WHERE d.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') AND "
       "(d.subtotal <> (SELECT sum(amount) FROM doc_lines WHERE doc_id = d.id) OR d.vat <> (SELECT sum(vat) FROM "
       "doc_lines WHERE doc_id = d.id) OR d.total <> d.subtotal + d.vat OR d.discount <> (SELECT sum(doc_discount) "
       "FROM doc_lines WHERE doc_id = d.id))"},
      {"allocations within their invoice",
       "SELECT count(*) FROM docs d WHERE (SELECT coalesce(sum(amount), 0) FROM allocations WHERE invoice_id = d.id) "
       "> d.total - (SELECT coalesce(sum(r.total), 0) FROM docs r WHERE r.ref_doc_id = d.id AND r.payment = 'credit' "
       "AND r.kind IN ('sale_return', 'purchase_return') AND r.id < (SELECT max(a.id) FROM allocations a WHERE "
       "a.invoice_id = d.id)) AND EXISTS (SELECT 1 FROM allocations WHERE invoice_id = d.id)"},
      {"allocations within their voucher",
       "SELECT count(*) FROM docs d WHERE d.kind IN ('receipt', 'payment') AND (SELECT coalesce(sum(amount), 0) FROM "
       "allocations WHERE payment_id = d.id) > d.total"},
      {"returns within their invoice",
       "SELECT count(*) FROM docs s WHERE s.kind IN ('sale', 'purchase') AND (SELECT coalesce(sum(total), 0) FROM docs "
       "r WHERE r.ref_doc_id = s.id) > s.total"},
      {"the accounts' day totals are the sums of their lines", kDayTotalsWrong},
      {"the items' day totals are the sums of their moves", kItemTotalsWrong},
      {"the document counts are the documents of each kind", kDocCountsWrong},
      {"the party counts are the parties of each kind", kPartyCountsWrong},
      {"the parties' day totals are the sums of their lines", kPartyTotalsWrong.c_str()},
      {"the parties' net sales are those of their invoices", kPartySalesTotalsWrong.c_str()},
      {"the items' net sales are those of the invoices' lines", kItemSalesTotalsWrong.c_str()},
      {"the trade totals are those of the documents", kTradeTotalsWrong.c_str()},
      {"the cash totals are those of the cash lines", kCashTotalsWrong.c_str()},
      {"the vouchers' rests are their totals less their allocations", kVoucherRestsWrong.c_str()},
      {"the months and years of the totals are the sums of their days", kLevelsWrong.c_str()},
      {"returned quantities within the invoice",
       "SELECT count(*) FROM (SELECT d.ref_doc_id, l.item_id, sum(l.qty_milli) AS q FROM doc_lines l JOIN docs d ON "
       "d.id = l.doc_id WHERE d.ref_doc_id IS NOT NULL AND l.item_id IS NOT NULL GROUP BY 1, 2) r WHERE r.q > (SELECT "
       "sum(qty_milli) FROM doc_lines WHERE doc_id = r.ref_doc_id AND item_id = r.item_id)"},
  };
  // EXPECT lets the loop go on, so one broken rule does not hide the others.
  for (const auto& inv : invariants) EXPECT_EQ(b.count(inv.sql), 0) << inv.name;
  // With few allocations, the two rules that cap them would hold without having been put to the
  // test.
  EXPECT_GT(b.count("SELECT count(*) FROM allocations"), 20);

  // Then voids of any documents, on any dates: the totals that leave voided
  // documents out, or take them off at their reversal's date, follow.
  std::vector<std::int64_t> docs;
  {
    // The ids are copied before the first void, so the list stays fixed while documents are
    // voided, and the block closes the statement before writing begins.
    auto st = b.c.prepare("SELECT id FROM docs WHERE kind <> 'opening' ORDER BY id");
    while (*st->step()) docs.push_back(*st->i64(0));
  }
  int voided = 0;
  for (int i = 0; i < 300; ++i) {
    const Footprint before = b.footprint();
    // A document may be drawn again after it was voided, and the date may lie before the
    // document's own. Whatever is refused must leave the footprint unchanged, as in the main loop.
    auto r = doc_void(b.c, run.pick(docs), run.date(), "سبب");
    if (r)
      ++voided;
    else
      ASSERT_EQ(b.footprint(), before) << "refused void " << i << " left rows behind";
  }
  // Too few successful voids would make the second pass over the invariants a mere repeat of the
  // first.
  EXPECT_GT(voided, 50);
  for (const auto& inv : invariants) EXPECT_EQ(b.count(inv.sql), 0) << inv.name << " after the voids";
}
