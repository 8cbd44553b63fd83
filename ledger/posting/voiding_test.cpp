/*
 * Exercises doc_void against books filled through the ledger's own posting calls, then compares
 * the whole state of those books rather than single rows. A table of document kinds supplies a
 * setup and a post step; the main test snapshots the state between the two, voids the posted
 * document and expects the snapshot back. A second table lists voids that must be refused without
 * a trace. The remaining tests cover what a mirror image alone can't settle: value left over by
 * average costing, the order of dependent voids, freed invoices and the period lock. The cases
 * build their own VoidBooks, so queries that look up "the" sale or receipt rely on the setup
 * having posted just one.
 */
#include "ledger/posting/voiding.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ledger/assets/asset_disposal.h"
#include "ledger/assets/depreciation.h"
#include "ledger/assets/fixed_assets.h"
#include "ledger/master/employee_balances.h"
#include "ledger/payroll/employee_tx.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/doc_queries.h"
#include "ledger/posting/employee_books_test.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/opening_balances.h"
#include "ledger/posting/vouchers.h"

namespace {

using K = TradeKind;
using P = Payment;
using T = VoucherType;
using B = PostingBooks;

// Later than the documents voided with it, so the date rule doesn't interfere. The stock move
// count in the first test repeats this date as a literal inside its SQL, and the two must change
// together.
constexpr const char* kVoidDate = "2025-03-01";

// What a void must give back: every balance by account, party and
// employee, every item's stock figures, every allocation.
struct BooksState {
  // Account, party, employee, then debit minus credit. A missing party or employee is stored as 0.
  std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t, Money>> balances;
  // Item, quantity on hand in thousandths, stock value.
  std::vector<std::tuple<std::int64_t, std::int64_t, Money>> items;
  // Payment document, invoice, amount.
  std::vector<std::tuple<std::int64_t, std::int64_t, Money>> allocations;
  // Vectors compare element by element, so state() has to read its rows in a fixed order.
  bool operator==(const BooksState&) const = default;
};

// Adds short posting helpers to the employee books. A helper that returns an id reports a refused
// posting as a test failure and then yields 0, so callers that need the document check for 0 or
// fail later on.
struct VoidBooks : EmployeeBooks {
  // Reads the three parts straight from the tables. Two calls give equal results when the books
  // stand the same, even though a void has added documents, entries and moves in between.
  BooksState state() {
    BooksState s;
    // HAVING drops groups that net to zero. Without it, an account touched by a sale and its
    // reversal would appear with balance 0 where the earlier snapshot had no row, and the
    // comparison would fail.
    auto b = c.prepare(
        "SELECT account_id, coalesce(party_id, 0), coalesce(employee_id, 0), sum(debit) - sum(credit) "
        "FROM journal_lines GROUP BY 1, 2, 3 HAVING sum(debit) <> sum(credit) ORDER BY 1, 2, 3");
    while (*b->step()) s.balances.emplace_back(*b->i64(0), *b->i64(1), *b->i64(2), *b->i64(3));
    // Items with nothing on hand are listed too, so a quantity that returns to 0 is still
    // compared.
    auto i = c.prepare("SELECT id, on_hand_milli, stock_value FROM items ORDER BY id");
    while (*i->step()) s.items.emplace_back(*i->i64(0), *i->i64(1), *i->i64(2));
    auto a = c.prepare("SELECT payment_id, invoice_id, amount FROM allocations ORDER BY 1, 2");
    while (*a->step()) s.allocations.emplace_back(*a->i64(0), *a->i64(1), *a->i64(2));
    return s;
  }

  // Only a credit sale names the customer; a cash sale is posted without a party.
  std::int64_t sale(Payment pay, std::vector<TradeLine> lines, const std::string& date = "2025-01-20") {
    return post(doc(K::Sale, pay, pay == P::Credit ? std::optional(customer) : std::nullopt, std::move(lines), date))
        .id;
  }

  // Dated 2025-01-25, after the default sale date of 2025-01-20. ref_doc_id ties the return to its
  // source, which is what later blocks voiding that source.
  std::int64_t trade_return(K kind, std::int64_t source, std::int64_t party_id, std::vector<TradeLine> lines) {
    TradeDoc d = doc(kind, P::Credit, party_id, std::move(lines), "2025-01-25");
    d.ref_doc_id = source;
    return post(d).id;
  }

  std::int64_t voucher(T t, Money amount, std::optional<std::int64_t> party = std::nullopt,
                       std::optional<std::int64_t> account = std::nullopt, const std::string& date = "2025-01-20") {
    Voucher v;
    v.vtype = t;
    v.date = date;
    v.amount = amount;
    v.party_id = party;
    v.account_id = account;
    auto r = voucher_doc_post(c, v);
    EXPECT_TRUE(r) << err(r.error());
    return r ? r->id : 0;
  }

  void allocate(std::int64_t payment, std::int64_t invoice, Money amount) {
    auto r = payment_allocate(c, payment, invoice, amount);
    EXPECT_TRUE(r) << err(r.error());
  }

  std::int64_t count_doc(const std::string& date, std::vector<AdjustLine> lines) {
    auto r = adjustment_doc_post(c, date, "جرد", lines);
    EXPECT_TRUE(r) << err(r.error());
    return r ? r->id : 0;
  }

  std::int64_t employee_tx(EmployeeTxKind kind, std::int64_t employee_id, Money amount,
                           const std::string& date = "2025-01-20") {
    EmployeeTx t;
    t.kind = kind;
    t.employee_id = employee_id;
    t.date = date;
    t.amount = amount;
    auto r = employee_tx_post(c, t);
    EXPECT_TRUE(r) << err(r.error());
    return r ? r->id : 0;
  }

  // The month's payroll of one employee, as the payroll sheet posts it.
  std::int64_t payroll(std::int64_t employee_id, const char* month = "2025-01") {
    PayInput in;
    in.employee_id = employee_id;
    auto r = payroll_sheet_post(c, month, {in});
    EXPECT_TRUE(r) << err(r.error());
    return r ? r->id : 0;
  }

  std::int64_t asset(Money cost) {
    auto id = asset_create(c, NewAsset{"سيارة", "", "2025-01-10", cost, 0, 10});
    EXPECT_TRUE(id) << err(id.error());
    return id ? *id : 0;
  }

  // One call can post several documents; the id is that of the last one. It is 0 when the call
  // failed and also when nothing was left to post, and the second case isn't reported here.
  std::int64_t depreciate(const char* through) {
    auto r = depreciation_post_through(c, through);
    EXPECT_TRUE(r) << err(r.error());
    return r && !r->empty() ? r->back().id : 0;
  }

  std::int64_t dispose(std::int64_t asset_id, const std::string& date) {
    Disposal d;
    d.asset_id = asset_id;
    d.date = date;
    d.proceeds = 50000;
    auto r = asset_dispose_post(c, d);
    EXPECT_TRUE(r) << err(r.error());
    return r ? r->id : 0;
  }

  // Journal lines of a document's entry: account, party, employee, debit, credit.
  std::vector<std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>, Money, Money>>
  lines_of(std::int64_t doc_id) {
    std::vector<std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<std::int64_t>, Money, Money>> out;
    // Ordered by line id, so a reversal can be compared with its original position by position.
    // Party and employee stay optional to tell a null from an id.
    auto st = c.prepare(
        "SELECT l.account_id, l.party_id, l.employee_id, l.debit, l.credit FROM journal_lines l "
        "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?1 ORDER BY l.id");
    st->bind_all(doc_id);
    while (*st->step()) out.emplace_back(*st->i64(0), *st->opt_i64(1), *st->opt_i64(2), *st->i64(3), *st->i64(4));
    return out;
  }

  // Net stock moved by a document, per item.
  std::map<std::int64_t, std::pair<std::int64_t, Money>> moves_of(std::int64_t doc_id) {
    std::map<std::int64_t, std::pair<std::int64_t, Money>> out;
    auto st = c.prepare("SELECT item_id, qty_milli, value FROM stock_moves WHERE doc_id = ?1");
    st->bind_all(doc_id);
    while (*st->step()) {
      // A new key starts at {0, 0}, so several moves of one item add up to a single net figure.
      auto& m = out[*st->i64(0)];
      m.first += *st->i64(1);
      m.second += *st->i64(2);
    }
    return out;
  }

  bool voided(std::int64_t doc_id) { return *doc_is_voided(c, doc_id); }
};

// Holds its own strings because doc_void takes views, which must stay valid until the call
// returns.
struct VoidCall {
  std::int64_t doc_id = 0;
  std::string date;
  std::string reason;
};

// One way of producing a document. Whatever belongs to the document itself, including its
// allocations, goes into post; whatever must survive the void goes into setup, because the
// reference state is taken between the two.
struct KindCase {
  const char* name;
  const char* label;  // the Arabic label of the document's kind
  std::function<void(VoidBooks&)> setup;
  std::function<std::int64_t(VoidBooks&)> post;
};

// Built once, on first use. The lambdas keep no state and receive their books as an argument, so
// the table can be walked again with other books.
const std::vector<KindCase>& kind_cases() {
  static const std::vector<KindCase> cases{
      {"credit sale of two items with a payment allocated", "فاتورة بيع",
       [](VoidBooks& b) {
         b.buy(b.item, 10000, 1000);
         b.buy(b.item2, 3000, 2000);
         // The receipt stands before the snapshot, yet its allocation is made in the post step.
         // The void must therefore delete the allocation and leave the receipt's own balance
         // alone.
         b.voucher(T::CustomerReceipt, 2000, b.customer, std::nullopt, "2025-01-15");
       },
       [](VoidBooks& b) {
         // Two units at 15.00 and one at 30.00 from two items, so that the reversal has to put
         // back stock for more than one item.
         const std::int64_t sale = b.sale(P::Credit, {B::line(b.item, 2000, 1500), B::line(b.item2, 1000, 3000)});
         b.allocate(*sql_i64(b.c, "SELECT id FROM docs WHERE kind = 'receipt'"), sale, 2000);
         return sale;
       }},
      {"cash sale", "فاتورة بيع", [](VoidBooks& b) { b.buy(b.item, 3000, 1000); },
       [](VoidBooks& b) { return b.sale(P::Cash, {B::line(b.item, 3000, 1200), B::line(b.service, 1000, 500)}); }},
      {"sale return", "مرتجع بيع",
       [](VoidBooks& b) {
         b.buy(b.item, 5000, 1000);
         // Sells four units of which one comes back, so the sale stays in the books when the
         // return is voided.
         b.sale(P::Credit, {B::line(b.item, 4000, 1500)});
       },
       [](VoidBooks& b) {
         return b.trade_return(K::SaleReturn, *sql_i64(b.c, "SELECT id FROM docs WHERE kind = 'sale'"), b.customer,
                               {B::line(b.item, 1000, 1500)});
       }},
      {"credit purchase", "فاتورة شراء", [](VoidBooks& b) { b.buy(b.item, 2000, 900); },
       [](VoidBooks& b) { return b.buy(b.item, 10000, 1000, "2025-01-20").id; }},
      {"purchase return", "مرتجع شراء", [](VoidBooks& b) { b.buy(b.item, 10000, 1000); },
       [](VoidBooks& b) {
         return b.trade_return(K::PurchaseReturn, *sql_i64(b.c, "SELECT id FROM docs WHERE kind = 'purchase'"),
                               b.supplier, {B::line(b.item, 3000, 1000)});
       }},
      {"receipt allocated to two invoices", "سند قبض",
       [](VoidBooks& b) {
         b.sale(P::Credit, {B::line(b.service, 1000, 10000)});
         b.sale(P::Credit, {B::line(b.service, 1000, 5000)});
       },
       [](VoidBooks& b) {
         // 120.00 split as 100.00 and 20.00 uses up the receipt exactly; voiding it must remove
         // both rows, not just the first.
         const std::int64_t r = b.voucher(T::CustomerReceipt, 12000, b.customer);
         auto sales = b.c.prepare("SELECT id FROM docs WHERE kind = 'sale' ORDER BY id");
         std::vector<std::int64_t> ids;
         while (*sales->step()) ids.push_back(*sales->i64(0));
         b.allocate(r, ids[0], 10000);
         b.allocate(r, ids[1], 2000);
         return r;
       }},
      {"supplier payment allocated", "سند دفع", [](VoidBooks& b) { b.buy(b.item, 1000, 8000); },
       [](VoidBooks& b) {
         const std::int64_t p = b.voucher(T::SupplierPayment, 5000, b.supplier);
         // Pays 50.00 against a purchase of 80.00 before tax, so the invoice is only partly
         // settled when the payment is voided.
         b.allocate(p, *sql_i64(b.c, "SELECT id FROM docs WHERE kind = 'purchase'"), 5000);
         return p;
       }},
      {"expense", "سند دفع", [](VoidBooks&) {},
       [](VoidBooks& b) { return b.voucher(T::Expense, 3000, std::nullopt, b.acct("5202")); }},
      {"fixed asset purchase", "سند دفع", [](VoidBooks&) {},
       [](VoidBooks& b) { return b.voucher(T::FixedAssetPurchase, 90000); }},
      {"stock count of shortages and surpluses", "تسوية مخزون", [](VoidBooks& b) { b.buy(b.item, 10000, 500); },
       [](VoidBooks& b) { return b.count_doc("2025-01-20", {{b.item, -2000, {}}, {b.item2, 1500, 400}}); }},
      {"stock count that moved no value", "تسوية مخزون", [](VoidBooks&) {},
       [](VoidBooks& b) { return b.count_doc("2025-01-20", {{b.item, 2000, 0}}); }},
      {"manual journal", "قيد يومية", [](VoidBooks&) {},
       [](VoidBooks& b) {
         // The only case here with a text on one of its lines. Line texts aren't compared
         // afterwards, only accounts, party, employee and amounts.
         auto r = journal_doc_post(b.c, "2025-01-20", "إيجار",
                                   {JLine{b.acct("5202"), {}, {}, 4000, 0, "يناير"},
                                    JLine{b.acct("1101"), {}, {}, 0, 4000, ""}});
         EXPECT_TRUE(r) << err(r.error());
         return r->id;
       }},
      {"employee advance", "سند دفع", [](VoidBooks&) {},
       [](VoidBooks& b) { return b.employee_tx(EmployeeTxKind::Advance, b.samy, 20000); }},
      {"advance repayment", "سند قبض",
       [](VoidBooks& b) { b.employee_tx(EmployeeTxKind::Advance, b.samy, 20000, "2025-01-15"); },
       [](VoidBooks& b) { return b.employee_tx(EmployeeTxKind::AdvanceRepayment, b.samy, 5000); }},
      {"salary payment on opening balances", "سند دفع",
       [](VoidBooks& b) {
         // Gives Mona 300.00 due to her, matched by the same amount on account 2104 and in cash.
         // The salary payment then draws on that opening figure, with no payroll posted.
         Opening o;
         o.date = "2025-01-01";
         o.accounts = {{b.acct("1101"), 30000, 0}, {b.acct("2104"), 0, 30000}};
         o.employees = {{b.mona, 30000, 0}};
         auto r = opening_doc_post(b.c, o);
         EXPECT_TRUE(r) << err(r.error());
       },
       [](VoidBooks& b) { return b.employee_tx(EmployeeTxKind::SalaryPayment, b.mona, 30000); }},
      {"payroll", "قيد يومية", [](VoidBooks&) {}, [](VoidBooks& b) { return b.payroll(b.samy); }},
      {"depreciation", "قيد يومية",
       [](VoidBooks& b) {
         b.asset(120000);
         // January is posted during setup so that the document under test is February's; voiding
         // it must leave January's depreciation in place.
         b.depreciate("2025-01");
       },
       [](VoidBooks& b) { return b.depreciate("2025-02"); }},
      {"asset disposal", "قيد يومية",
       [](VoidBooks& b) {
         b.asset(120000);
         b.depreciate("2025-01");
       },
       [](VoidBooks& b) {
         // The disposal touches cost, earlier depreciation and proceeds in one entry, and setup
         // registers just one asset, so the query finds its id.
         return b.dispose(*sql_i64(b.c, "SELECT id FROM fixed_assets"), "2025-02-15");
       }},
  };
  return cases;
}

}  // namespace

// Runs the full contract of a successful void for each kind in the table. An ASSERT that fails
// returns from the whole test, so the kinds after it don't run.
TEST(DocVoid, EveryKindReturnsTheBooksToWhereTheyWere) {
  for (const KindCase& k : kind_cases()) {
    SCOPED_TRACE(k.name);
    VoidBooks b;
    k.setup(b);
    // Taken after setup and before the document exists; this is the state the void has to restore.
    const BooksState before = b.state();
    const std::int64_t id = k.post(b);
    ASSERT_NE(id, 0);
    const BooksState posted = b.state();
    // Guards against an empty proof: if posting had changed nothing, the later comparison with the
    // earlier state would pass without the void doing anything.
    ASSERT_NE(posted, before);
    // Lines, moves, number and total are read before the void, so the expectations rest on the
    // document as it was posted.
    const auto original_lines = b.lines_of(id);
    const auto original_moves = b.moves_of(id);
    const auto number = *sql_i64(b.c, "SELECT number FROM docs WHERE id = ?1", id);
    const auto total = *sql_i64(b.c, "SELECT total FROM docs WHERE id = ?1", id);
    // Reversals share the number sequence of journal documents. With no journal yet the next
    // number is 1; when the voided document is itself a journal, such as a payroll, its number
    // counts as well.
    const auto next_journal = *sql_i64(b.c, "SELECT coalesce(max(number), 0) + 1 FROM docs WHERE kind = 'journal'");

    // The spaces and the newline around the reason must be trimmed: the expected memo has the bare
    // text.
    auto r = doc_void(b.c, id, kVoidDate, "  خطأ في الإدخال \n");
    ASSERT_TRUE(r) << err(r.error());
    EXPECT_EQ(b.state(), before);
    EXPECT_TRUE(b.voided(id));
    // The link works in both directions: the reversal names the document through ref_doc_id, and
    // loading the document names the reversal.
    EXPECT_EQ(doc_load(b.c, id)->header.voided_by, r->id);
    EXPECT_EQ(r->number, next_journal);

    // The same text is expected as the note of the reversing document, the memo of its entry and
    // the audit detail.
    const std::string memo = std::string("إلغاء ") + k.label + " رقم " + std::to_string(number) + ": خطأ في الإدخال";
    // The final column folds four null checks into one 1 or 0. The reversal's header carries no
    // party, payment, cash account or employee, even when the cancelled document had them; the
    // party and employee remain on the journal lines.
    auto head = b.c.prepare(
        "SELECT kind, date, voucher_type, ref_doc_id, note, subtotal, vat, total, party_id IS NULL AND payment IS "
        "NULL AND cash_account_id IS NULL AND employee_id IS NULL FROM docs WHERE id = ?1");
    head->bind_all(r->id);
    ASSERT_TRUE(*head->step());
    EXPECT_EQ(*head->text(0), "journal");
    EXPECT_EQ(*head->text(1), kVoidDate);
    EXPECT_EQ(*head->text(2), "reversal");
    EXPECT_EQ(*head->i64(3), id);
    EXPECT_EQ(*head->text(4), memo);
    // The cancelled total, tax included, becomes the subtotal, with VAT at 0. A cancelled total of
    // 114.00 would give 114.00, 0 and 114.00.
    EXPECT_EQ(*head->i64(5), total);
    EXPECT_EQ(*head->i64(6), 0);
    EXPECT_EQ(*head->i64(7), total);
    EXPECT_EQ(*head->i64(8), 1);

    // The entry mirrors the cancelled one line by line; the stock moves
    // undo its moves item by item.
    auto mirrored = original_lines;
    // Only debit and credit trade places. Amounts aren't negated, and account, party, employee and
    // line order must stay the same.
    for (auto& l : mirrored) std::swap(std::get<3>(l), std::get<4>(l));
    EXPECT_EQ(b.lines_of(r->id), mirrored);
    // A stock count at zero cost moves quantity but has no journal lines, so there is no memo to
    // look for. Such a document can still be voided through its stock moves.
    if (!mirrored.empty()) {
      EXPECT_EQ(b.entry_memo(r->id), memo);
    }
    auto undone = original_moves;
    // Quantity and value both change sign: a sale that took out 2000 thousandths must bring 2000
    // back.
    for (auto& [item, m] : undone) m = {-m.first, -m.second};
    EXPECT_EQ(b.moves_of(r->id), undone);
    // Nothing else in these books is dated on the void date, so this counts the reversal's own
    // moves and requires one per item.
    EXPECT_EQ(b.count("SELECT count(*) FROM stock_moves WHERE date = '2025-03-01'"),
              static_cast<std::int64_t>(undone.size()));

    // The audit row points at the cancelled document, not at the reversal. The last step makes
    // sure there is only one such row.
    auto audit = b.c.prepare("SELECT doc_id, detail FROM audit_log WHERE action = 'void'");
    ASSERT_TRUE(*audit->step());
    EXPECT_EQ(*audit->i64(0), id);
    EXPECT_EQ(*audit->text(1), memo);
    EXPECT_FALSE(*audit->step());

    const auto kind = *sql_opt_text(b.c, "SELECT kind FROM docs WHERE id = ?1", id);
    // Only sales and purchases are asked for an invoice status; the other kinds skip this check.
    if (*kind == "sale" || *kind == "purchase") {
      EXPECT_EQ(invoice_status(b.c, id)->status, "voided");
    }

    // Voiding is final.
    const auto footprint = b.footprint();
    auto again = doc_void(b.c, id, kVoidDate, "تاني");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), error_from_text("المستند ده ملغي بالفعل"));
    auto of_reversal = doc_void(b.c, r->id, kVoidDate, "تاني");
    ASSERT_FALSE(of_reversal);
    EXPECT_EQ(of_reversal.error(), error_from_text("ده قيد إلغاء، ومينفعش يتلغي"));
    EXPECT_EQ(b.footprint(), footprint);
    EXPECT_FALSE(b.c.in_transaction());
  }
}

// The cases must fail with exactly the expected error and leave the books as they were. Comparing
// the error itself keeps a case from passing because some other rule refused it first.
TEST(DocVoid, ARefusedVoidWritesNothing) {
  struct Case {
    const char* name;
    // Posts what the case needs and names the void it tries.
    std::function<VoidCall(VoidBooks&)> prepare;
    LedgerError want;
  };
  const Case cases[] = {
      {"blank reason",
       [](VoidBooks& b) { return VoidCall{b.buy(b.item, 1000, 100).id, kVoidDate, " \t\n "}; },
       error_from_text("اكتب سبب الإلغاء")},
      {"no such document", [](VoidBooks&) { return VoidCall{9999, kVoidDate, "سبب"}; },
       error_not_found("المستند")},
      {"opening balances",
       [](VoidBooks& b) {
         // Opening balances without a single row are enough here: the refusal doesn't depend on
         // what they contain.
         auto o = opening_doc_post(b.c, Opening{"2025-01-01", {}, {}, {}, {}});
         return VoidCall{o->id, kVoidDate, "سبب"};
       },
       error_from_text("الأرصدة الافتتاحية مابتتلغيش. صحّحها بقيد يومية.")},
      {"a day before the document",
       [](VoidBooks& b) { return VoidCall{b.buy(b.item, 1000, 100, "2025-01-10").id, "2025-01-09", "سبب"}; },
       error_from_text("تاريخ الإلغاء لازم يكون من 2025-01-10 أو بعده")},
      {"invoice with a live return",
       [](VoidBooks& b) {
         b.buy(b.item, 5000, 1000);
         const std::int64_t sale = b.sale(P::Credit, {B::line(b.item, 2000, 1500)});
         // Returns one of the two units sold. A partial return is enough to block the void.
         b.trade_return(K::SaleReturn, sale, b.customer, {B::line(b.item, 1000, 1500)});
         return VoidCall{sale, kVoidDate, "سبب"};
       },
       error_from_text("الفاتورة دي عليها مرتجعات. ألغي المرتجعات الأول.")},
      {"purchase whose stock was sold since",
       [](VoidBooks& b) {
         const std::int64_t purchase = b.buy(b.item, 10000, 1000).id;
         // 10 units bought and 4 sold leave 6, too few to take back 10. The message quotes the 6.
         b.sale(P::Cash, {B::line(b.item, 4000, 1500)});
         return VoidCall{purchase, kVoidDate, "سبب"};
       },
       error_from_text("مينفعش تلغي المستند: الكمية من \"صابون\" اتصرفت بعده والرصيد الحالي 6")},
      {"part of an item sold since",
       [](VoidBooks& b) {
         const std::int64_t purchase = b.buy(b.item, 3000, 1000).id;
         // 3 units less 0.5 leave 2.5, which checks that the message prints thousandths as a
         // fraction without padding zeros.
         b.sale(P::Cash, {B::line(b.item, 500, 1500)});
         return VoidCall{purchase, kVoidDate, "سبب"};
       },
       error_from_text("مينفعش تلغي المستند: الكمية من \"صابون\" اتصرفت بعده والرصيد الحالي 2.5")},
      {"advance repaid since",
       [](VoidBooks& b) {
         const std::int64_t advance = b.employee_tx(EmployeeTxKind::Advance, b.mona, 10000);
         // Without the advance of 100.00 the repayment of 100.00 has nothing behind it, so the
         // message names the full amount.
         b.employee_tx(EmployeeTxKind::AdvanceRepayment, b.mona, 10000, "2025-01-25");
         return VoidCall{advance, kVoidDate, "سبب"};
       },
       error_from_text("منى: المخصوم من السلف أكتر من السلف بـ 100.00. ألغي الصرف أو الخصم اللي اتعمل بعده الأول.")},
      {"salary paid since",
       [](VoidBooks& b) {
         const std::int64_t sheet = b.payroll(b.samy);
         // With the payroll cancelled nothing is due any more, and the whole 3,000.00 paid out
         // would be in excess.
         b.employee_tx(EmployeeTxKind::SalaryPayment, b.samy, 300000, "2025-02-01");
         return VoidCall{sheet, kVoidDate, "سبب"};
       },
       error_from_text("سامي: المصروف له أكتر من المستحق بـ 3,000.00. ألغي الصرف أو الخصم اللي اتعمل بعده الأول.")},
      {"void date in the locked period",
       [](VoidBooks& b) {
         const std::int64_t purchase = b.buy(b.item, 1000, 100, "2025-01-10").id;
         // The lock date itself is still locked: a void dated on that very day is refused. The
         // dates test further down shows the next day being accepted.
         EXPECT_TRUE(settings_set(b.c, "lock_date", "2025-01-31"));
         return VoidCall{purchase, "2025-01-31", "سبب"};
       },
       error_period_locked("2025-01-31")},
      {"a document without entry or stock",
       [](VoidBooks& b) {
         // Inserts a bare header without going through a posting call, so there are no journal
         // lines and no stock moves to reverse.
         NewDoc d;
         d.kind = "journal";
         d.date = "2025-01-10";
         auto doc = doc_insert(b.c, d);
         return VoidCall{doc->id, kVoidDate, "سبب"};
       },
       error_from_text("المستند مالوش قيد يتعكس")},
      {"an account closed since, after the stock went back",
       [](VoidBooks& b) {
         b.buy(b.item, 5000, 1000);
         const std::int64_t sale = b.sale(P::Credit, {B::line(b.item, 2000, 1500)});
         // 4101 is closed after the sale used it, so the reversing entry can't be posted. Anything
         // written before that point must be rolled back, which the comparisons after the call
         // confirm.
         EXPECT_TRUE(sql_run(b.c, "UPDATE accounts SET active = 0 WHERE code = '4101'"));
         return VoidCall{sale, kVoidDate, "سبب"};
       },
       error_from_text("الحساب موقوف ومينفعش الترحيل عليه")},
      {"depreciation of an asset disposed of since",
       [](VoidBooks& b) {
         const std::int64_t asset = b.asset(120000);
         const std::int64_t january = b.depreciate("2025-01");
         // January's charge went into the figures the disposal was posted with, so it can't be
         // taken away while the disposal stands.
         b.dispose(asset, "2025-02-15");
         return VoidCall{january, kVoidDate, "سبب"};
       },
       error_from_text("القيد ده فيه إهلاك أصل اتستبعد بعد كده. ألغي الاستبعاد الأول.")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VoidBooks b;
    const VoidCall call = k.prepare(b);
    // Both snapshots follow prepare, which has already posted documents and may have changed
    // settings or accounts.
    const Footprint footprint = b.footprint();
    const BooksState state = b.state();
    auto r = doc_void(b.c, call.doc_id, call.date, call.reason);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), k.want) << err(r.error());
    EXPECT_EQ(b.footprint(), footprint);
    EXPECT_EQ(b.state(), state);
    // A transaction left open after a refusal would show up here.
    EXPECT_FALSE(b.c.in_transaction());
    // 9999 stands for a document that doesn't exist, so there is no voided flag to ask about.
    if (call.doc_id != 9999) {
      EXPECT_FALSE(b.voided(call.doc_id));
    }
  }
}

// Sales leave at the average cost, while voiding a purchase takes out the value it brought in. The
// difference can leave an impossible stock value, and the reversal moves it to cost of sales with
// two extra lines.
TEST(DocVoid, StockValueLeftByTheAveragesGoesToCostOfSales) {
  struct Case {
    const char* name;
    Money first, second;  // values of two purchases of 2 units each
    // At most 2000 of the 4000 bought: with fewer than 2 units left, the void would be refused for
    // lack of stock.
    std::int64_t sold;    // thousandths sold before the first purchase is voided
    std::pair<std::int64_t, Money> stock_after;
    std::vector<EntryRow> correction;  // the lines after the mirrored purchase lines
  } cases[] = {
      // 4 units worth 60.00, 1 sold at 15.00: 3 left worth 45.00, less the
      // 50.00 of the first purchase is −5.00.
      {"value below zero", 5000, 1000, 1000, {1000, 0}, {{"1301", {}, 500, 0}, {"5101", {}, 0, 500}}},
      // 4 units worth 26.00, 2 sold at 13.00: 2 left worth 13.00, less the
      // first purchase's 10.00 leaves 3.00 on no quantity.
      {"value without quantity", 1000, 1600, 2000, {0, 0}, {{"1301", {}, 0, 300}, {"5101", {}, 300, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    VoidBooks b;
    // The price is per unit and the quantity is 2 units, so half the wanted value is passed: 5000
    // becomes 2 at 2500.
    const std::int64_t first = b.buy(b.item, 2000, k.first / 2).id;
    b.buy(b.item, 2000, k.second / 2, "2025-01-06");
    b.sale(P::Cash, {B::line(b.item, k.sold, 2000)});
    const auto purchase_lines = b.entry(first);
    auto r = doc_void(b.c, first, kVoidDate, "سبب");
    ASSERT_TRUE(r) << err(r.error());
    EXPECT_EQ(b.stock(b.item), k.stock_after);
    std::vector<EntryRow> want;
    // Swaps debit and credit of the purchase lines; the correction must follow them in this order.
    for (auto [code, party, debit, credit] : purchase_lines) want.emplace_back(code, party, credit, debit);
    want.insert(want.end(), k.correction.begin(), k.correction.end());
    EXPECT_EQ(b.entry(r->id), want);
    // The move carries the correction, so the item stays the sum of its moves.
    EXPECT_EQ(b.count("SELECT sum(value) FROM stock_moves"), k.stock_after.second);
  }
}

// The same void is refused and later accepted, with only the return's own void in between. This
// shows that a voided return no longer counts as live.
TEST(DocVoid, ReturnsFirstThenTheInvoice) {
  VoidBooks b;
  b.buy(b.item, 5000, 1000);
  const BooksState before = b.state();
  const std::int64_t sale = b.sale(P::Credit, {B::line(b.item, 2000, 1500)});
  const std::int64_t ret = b.trade_return(K::SaleReturn, sale, b.customer, {B::line(b.item, 1000, 1500)});
  ASSERT_FALSE(doc_void(b.c, sale, kVoidDate, "سبب"));
  ASSERT_TRUE(doc_void(b.c, ret, kVoidDate, "سبب"));
  auto r = doc_void(b.c, sale, kVoidDate, "سبب");
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(b.state(), before);
}

// Settles one invoice in full and a second in part from one receipt, then checks that the void
// reopens both for their full amounts.
TEST(DocVoid, AVoidedReceiptFreesTheInvoicesItPaid) {
  VoidBooks b;
  const std::int64_t s1 = b.sale(P::Credit, {B::line(b.service, 1000, 10000)});
  const std::int64_t s2 = b.sale(P::Credit, {B::line(b.service, 1000, 5000)});
  const std::int64_t receipt = b.voucher(T::CustomerReceipt, 12000, b.customer);
  // 100.00 plus 14% is 114.00, which pays the first sale in full; the remaining 6.00 of the
  // receipt goes to the second, which totals 57.00.
  b.allocate(receipt, s1, 11400);
  b.allocate(receipt, s2, 600);
  EXPECT_EQ(invoice_status(b.c, s1)->status, "paid");
  ASSERT_TRUE(doc_void(b.c, receipt, kVoidDate, "سبب"));
  EXPECT_EQ(b.count("SELECT count(*) FROM allocations"), 0);
  // The sales carry 14% VAT.
  EXPECT_EQ(invoice_status(b.c, s1)->outstanding, 11400);
  EXPECT_EQ(invoice_status(b.c, s2)->outstanding, 5700);
  EXPECT_EQ(invoice_status(b.c, s1)->status, "unpaid");
  // A voided voucher takes no further allocation.
  EXPECT_FALSE(payment_allocate(b.c, receipt, s1, 100));
}

// The rules look at the date of the void, not at whether the document lies in the locked period:
// the first purchase is dated before the lock and is still voided.
TEST(DocVoid, DatesOnTheDocumentAndAfterTheLock) {
  VoidBooks b;
  const std::int64_t early = b.buy(b.item, 1000, 100, "2025-01-10").id;
  const std::int64_t late = b.buy(b.item2, 1000, 100, "2025-02-10").id;
  ASSERT_TRUE(settings_set(b.c, "lock_date", "2025-01-31"));
  // A document inside the locked period is voided by a reversal after it.
  auto r = doc_void(b.c, early, "2025-02-01", "سبب");
  ASSERT_TRUE(r) << err(r.error());
  EXPECT_EQ(*sql_opt_text(b.c, "SELECT date FROM docs WHERE id = ?1", r->id), "2025-02-01");
  // The document's own date is accepted.
  ASSERT_TRUE(doc_void(b.c, late, "2025-02-10", "سبب"));
  EXPECT_EQ(b.stock(b.item), std::make_pair(std::int64_t{0}, Money{0}));
  EXPECT_EQ(b.stock(b.item2), std::make_pair(std::int64_t{0}, Money{0}));
}

// The depreciation is refused while the disposal stands and accepted once that is voided, so the
// later document has to go first.
TEST(DocVoid, DepreciationOnceItsDisposalIsVoided) {
  VoidBooks b;
  const std::int64_t asset = b.asset(120000);
  const std::int64_t january = b.depreciate("2025-01");
  const std::int64_t disposal = b.dispose(asset, "2025-02-15");
  ASSERT_FALSE(doc_void(b.c, january, kVoidDate, "سبب"));
  ASSERT_TRUE(doc_void(b.c, disposal, kVoidDate, "سبب"));
  auto r = doc_void(b.c, january, kVoidDate, "سبب");
  ASSERT_TRUE(r) << err(r.error());
  // The depreciation rows stay; the view of voided documents tells them apart.
  EXPECT_EQ(b.count("SELECT count(*) FROM asset_depreciation WHERE doc_id = (SELECT id FROM docs WHERE "
                    "voucher_type = 'depreciation')"),
            1);
  // Both cancelled: no account keeps a balance.
  EXPECT_EQ(b.count("SELECT count(*) FROM (SELECT account_id FROM journal_lines GROUP BY account_id "
                    "HAVING sum(debit) <> sum(credit))"),
            0);
}
