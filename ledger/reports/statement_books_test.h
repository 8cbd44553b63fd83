/*
 * Builds a small set of books in a temporary database, so that tests can check reports against
 * known figures. The constructor creates the database and adds parties, items and an employee. The
 * trade and voucher methods then write a document through doc, its journal lines through entry
 * and, where goods move, its stock through move. The id that doc returns ties these together, so
 * doc runs first. void_doc reads a written document back and posts its opposite. A failed
 * statement marks the test as failed but does not stop it.
 */
#pragma once
// Books for the statement tests, written straight into the tables the way
// the postings store them: documents with their totals, journal entries,
// stock moves kept equal to the items' running stock, allocations, and
// voiding by a reversing document. Accounts are named by their seed codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <ostream>

#include "ledger/core/schema.h"
#include "ledger/core/sqlite.h"
#include "ledger/core/testing.h"
#include "ledger/reports/section.h"

// GoogleTest finds PrintTo by the argument's type and uses it in failure messages, so a mismatch
// shows readable fields.
inline void PrintTo(const LabeledAmount& l, std::ostream* os) { *os << "{" << l.label << ", " << l.amount << "}"; }
inline void PrintTo(const SectionLine& l, std::ostream* os) {
  *os << "{" << l.code << ", " << l.name << ", " << l.amount << ", " << l.account_id << "}";
}

struct StatementBooks {
  // Declared before c, because members are destroyed in reverse order and the connection has to go
  // before its directory.
  TempDir dir;
  Conn c;
  std::int64_t customer = 0, customer2 = 0, supplier = 0, item = 0, item2 = 0, service = 0, employee = 0;

  // Lines are written by position as {code, debit, credit, party}, so the order of the members
  // matters.
  struct Line {
    std::string code;  // account code
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    std::optional<std::int64_t> party = std::nullopt;
    std::optional<std::int64_t> employee = std::nullopt;
  };

  // Filled by position too: {"journal", date} gives a document with zero amounts and no party,
  // payment, voucher type or reference.
  struct Doc {
    std::string kind;
    std::string date;
    std::optional<std::int64_t> party = std::nullopt;
    std::optional<std::string> payment = std::nullopt;
    std::optional<std::string> voucher_type = std::nullopt;
    std::optional<std::int64_t> ref = std::nullopt;
    std::int64_t subtotal = 0, vat = 0, total = 0;
  };

  StatementBooks() {
    auto db = db_init(dir.file("books.db"));
    if (!db) {
      // A constructor cannot use the ASSERT macros, so this marks the test as failed and returns
      // with the ids still 0.
      ADD_FAILURE() << "db_init failed";
      return;
    }
    c = std::move(*db);
    customer = insert("INSERT INTO parties (kind, code, name, credit_limit) VALUES ('customer', 'C0001', 'شركة النور', 100000)");
    customer2 = insert("INSERT INTO parties (kind, code, name) VALUES ('customer', 'C0002', 'محل الأمل')");
    supplier = insert("INSERT INTO parties (kind, code, name) VALUES ('supplier', 'S0001', 'مورد الدلتا')");
    // Only this item is given a reorder level; item2 and service take the column's default.
    item = insert("INSERT INTO items (code, name, unit, reorder_milli) VALUES ('P0001', 'صنف أ', 'قطعة', 5000)");
    item2 = insert("INSERT INTO items (code, name, unit) VALUES ('P0002', 'صنف ب', 'كرتونة')");
    service = insert("INSERT INTO items (code, name, unit, is_service) VALUES ('P0003', 'تركيب', 'مرة', 1)");
    employee = insert("INSERT INTO employees (code, name) VALUES ('E001', 'سامي')");
  }

  std::int64_t insert(const std::string& sql) {
    EXPECT_TRUE(c.exec(sql.c_str())) << sql;
    return c.last_insert_id();
  }

  // An unknown code fails the test and gives 0, so the empty result is not dereferenced.
  std::int64_t acct(const std::string& code) {
    auto id = sql_i64(c, "SELECT id FROM accounts WHERE code = ?1", code);
    EXPECT_TRUE(id) << code;
    return id ? *id : 0;
  }

  // Numbers run separately for each kind. coalesce turns the missing maximum of a new kind into 0,
  // so the first sale and the first purchase are both number 1.
  std::int64_t doc(const Doc& d) {
    EXPECT_TRUE(sql_run(c,
                        "INSERT INTO docs (kind, number, date, party_id, payment, voucher_type, ref_doc_id, "
                        "subtotal, vat, total) VALUES (?1, (SELECT coalesce(max(number), 0) + 1 FROM docs "
                        "WHERE kind = ?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                        d.kind, d.date, d.party, d.payment, d.voucher_type, d.ref, d.subtotal, d.vat, d.total));
    return c.last_insert_id();
  }

  void entry(std::int64_t doc_id, const std::string& date, const std::vector<Line>& lines) {
    EXPECT_TRUE(sql_run(c, "INSERT INTO journal_entries (doc_id, date) VALUES (?1, ?2)", doc_id, date));
    // Read before the loop, because each journal line inserted changes last_insert_id.
    auto entry_id = c.last_insert_id();
    for (const auto& l : lines) {
      // Lets callers pass lines that may come to nothing, such as the VAT of an untaxed sale or
      // the cost of a service.
      if (l.debit == 0 && l.credit == 0) continue;
      EXPECT_TRUE(sql_run(c,
                          "INSERT INTO journal_lines (entry_id, account_id, party_id, employee_id, debit, credit) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                          entry_id, acct(l.code), l.party, l.employee, l.debit, l.credit));
    }
  }

  // qty and value are signed, positive for stock coming in and negative for stock going out. Both
  // statements use the same amounts; changing only one table would part the items' running stock
  // from the sum of their moves.
  void move(std::int64_t doc_id, std::int64_t item_id, const std::string& date, std::int64_t qty, std::int64_t value) {
    EXPECT_TRUE(sql_run(c, "UPDATE items SET on_hand_milli = on_hand_milli + ?2, stock_value = stock_value + ?3 WHERE id = ?1",
                        item_id, qty, value));
    EXPECT_TRUE(sql_run(c, "INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) VALUES (?1, ?2, ?3, ?4, ?5)",
                        doc_id, item_id, date, qty, value));
  }

  // Writes no journal lines, since the payment document has already posted the money.
  void allocate(std::int64_t payment, std::int64_t invoice, std::int64_t amount) {
    EXPECT_TRUE(sql_run(c, "INSERT INTO allocations (payment_id, invoice_id, amount) VALUES (?1, ?2, ?3)", payment,
                        invoice, amount));
  }

  // The settlement line of a trade document: the cash account without a
  // party, or the party's control account with it.
  Line settle(const std::optional<std::int64_t>& party, bool cash, bool sale_side, std::int64_t debit,
              std::int64_t credit) {
    // The party is left off the journal line only; the docs row still names it.
    if (cash) return {"1101", debit, credit};
    return {sale_side ? "1201" : "2101", debit, credit, party};
  }

  // A sale of `qty` of `item_id` at a net amount (after discounts) and VAT,
  // taking `cost` out of stock. No item: a service sale.
  std::int64_t sale(const std::string& date, std::optional<std::int64_t> party, bool cash, std::int64_t net,
                    std::int64_t vat, std::optional<std::int64_t> item_id = std::nullopt, std::int64_t qty = 0,
                    std::int64_t cost = 0) {
    auto id = doc({"sale", date, party, cash ? "cash" : "credit", std::nullopt, std::nullopt, net, vat, net + vat});
    // With net 40000, VAT 5600 and cost 25000 on credit, 1201 is debited 45600 against 40000 in
    // 4101 and 5600 in 2102, and 25000 passes from 1301 to 5101.
    entry(id, date, {settle(party, cash, true, net + vat, 0), {"4101", 0, net}, {"2102", 0, vat},
                     {"5101", cost, 0}, {"1301", 0, cost}});
    // A call without an item has to leave cost at 0, or 1301 would be credited with no stock move
    // to match.
    if (item_id) move(id, *item_id, date, -qty, -cost);
    return id;
  }

  std::int64_t sale_return(const std::string& date, std::optional<std::int64_t> party, bool cash, std::int64_t net,
                           std::int64_t vat, std::optional<std::int64_t> ref = std::nullopt,
                           std::optional<std::int64_t> item_id = std::nullopt, std::int64_t qty = 0,
                           std::int64_t cost = 0) {
    auto id = doc({"sale_return", date, party, cash ? "cash" : "credit", std::nullopt, ref, net, vat, net + vat});
    // The returned net is debited to 4102 and not to 4101, so sales and returns stay apart, while
    // VAT and cost go back through the accounts the sale used.
    entry(id, date, {{"4102", net, 0}, {"2102", vat, 0}, settle(party, cash, true, 0, net + vat),
                     {"1301", cost, 0}, {"5101", 0, cost}});
    if (item_id) move(id, *item_id, date, qty, cost);
    return id;
  }

  std::int64_t purchase(const std::string& date, std::int64_t party, bool cash, std::int64_t net, std::int64_t vat,
                        std::int64_t item_id, std::int64_t qty) {
    auto id = doc({"purchase", date, party, cash ? "cash" : "credit", std::nullopt, std::nullopt, net, vat, net + vat});
    // The goods enter 1301 at the net amount, the same value that move adds to the item, and the
    // VAT is kept out of the stock value. Net 10000 with VAT 1400 credits the settlement line with
    // 11400.
    entry(id, date, {{"1301", net, 0}, {"1401", vat, 0}, settle(party, cash, false, 0, net + vat)});
    move(id, item_id, date, qty, net);
    return id;
  }

  std::int64_t purchase_return(const std::string& date, std::int64_t party, bool cash, std::int64_t net,
                               std::int64_t vat, std::int64_t item_id, std::int64_t qty) {
    auto id =
        doc({"purchase_return", date, party, cash ? "cash" : "credit", std::nullopt, std::nullopt, net, vat, net + vat});
    // The purchase's lines with their sides swapped. The goods leave at the net amount given, not
    // at a cost worked out from the stock held.
    entry(id, date, {settle(party, cash, false, net + vat, 0), {"1401", 0, vat}, {"1301", 0, net}});
    move(id, item_id, date, -qty, -net);
    return id;
  }

  std::int64_t receipt(const std::string& date, std::int64_t party, std::int64_t amount) {
    auto id = doc({"receipt", date, party, std::nullopt, "customer_receipt", std::nullopt, amount, 0, amount});
    // Only the 1201 line carries the party, so the customer's balance falls by the amount.
    entry(id, date, {{"1101", amount, 0}, {"1201", 0, amount, party}});
    return id;
  }

  std::int64_t supplier_payment(const std::string& date, std::int64_t party, std::int64_t amount) {
    auto id = doc({"payment", date, party, std::nullopt, "supplier_payment", std::nullopt, amount, 0, amount});
    // The debit to 2101 carries the party and lowers what is owed to that supplier.
    entry(id, date, {{"2101", amount, 0, party}, {"1101", 0, amount}});
    return id;
  }

  // A payment voucher debiting `code` from the cash account.
  std::int64_t expense(const std::string& date, const std::string& code, std::int64_t amount) {
    auto id = doc({"payment", date, std::nullopt, std::nullopt, "expense", std::nullopt, amount, 0, amount});
    entry(id, date, {{code, amount, 0}, {"1101", 0, amount}});
    return id;
  }

  std::int64_t journal(const std::string& date, const std::vector<Line>& lines) {
    // The document's own total stays 0; the amounts are found only in its journal lines.
    auto id = doc({"journal", date});
    entry(id, date, lines);
    return id;
  }

  // A stock count difference: a surplus (qty > 0) or a shortage.
  std::int64_t adjustment(const std::string& date, std::int64_t item_id, std::int64_t qty, std::int64_t value) {
    auto id = doc({"adjustment", date});
    // value is passed as a positive number either way and qty decides the direction. A qty of -500
    // with value 2500 debits 5102, credits 1301 and records a move of -500 and -2500.
    if (qty > 0) entry(id, date, {{"1301", value, 0}, {"4203", 0, value}});
    else entry(id, date, {{"5102", value, 0}, {"1301", 0, value}});
    move(id, item_id, date, qty, qty > 0 ? value : -value);
    return id;
  }

  struct Stock {
    std::int64_t item_id, qty, value;
  };
  // The stock values have to add up to the 1301 line, as neither is derived from the other: a
  // debit of 20000 goes with an item of quantity 4000 and value 20000.
  std::int64_t opening(const std::string& date, const std::vector<Line>& lines, const std::vector<Stock>& stock = {}) {
    auto id = doc({"opening", date});
    entry(id, date, lines);
    for (const auto& s : stock) move(id, s.item_id, date, s.qty, s.value);
    return id;
  }

  // The reversing document: opposite journal lines, the stock put back, the
  // allocations removed.
  std::int64_t void_doc(std::int64_t doc_id, const std::string& date) {
    auto total = sql_i64(c, "SELECT total FROM docs WHERE id = ?1", doc_id);
    // The reversal points to the voided document through ref and has its own date, so the original
    // stays in its period and the reversal counts in the period of the void.
    auto id = doc({"journal", date, std::nullopt, std::nullopt, "reversal", doc_id, total ? *total : 0, 0,
                   total ? *total : 0});
    EXPECT_TRUE(sql_run(c, "INSERT INTO journal_entries (doc_id, date) VALUES (?1, ?2)", id, date));
    auto entry_id = c.last_insert_id();
    // Credit is selected into debit and debit into credit. The lines are copied in SQL because the
    // stored ones hold account ids, while entry takes codes.
    EXPECT_TRUE(sql_run(c,
                        "INSERT INTO journal_lines (entry_id, account_id, party_id, employee_id, debit, credit) "
                        "SELECT ?1, l.account_id, l.party_id, l.employee_id, l.credit, l.debit FROM journal_lines l "
                        "JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?2 ORDER BY l.id",
                        entry_id, doc_id));
    // Collected first, so that the statement reading stock_moves is finished before move adds rows
    // to that table.
    std::vector<Stock> back;
    {
      // Summed per item and negated: a sale stored as -1000 and -5000 comes back as 1000 and 5000.
      auto st = c.prepare("SELECT item_id, sum(qty_milli), sum(value) FROM stock_moves WHERE doc_id = ?1 GROUP BY item_id");
      EXPECT_TRUE(st);
      st->bind_all(doc_id);
      while (*st->step()) back.push_back({*st->i64(0), -*st->i64(1), -*st->i64(2)});
    }
    for (const auto& b : back) move(id, b.item_id, date, b.qty, b.value);
    // The voided document may be the payment or the invoice, so both columns are tested.
    EXPECT_TRUE(sql_run(c, "DELETE FROM allocations WHERE payment_id = ?1 OR invoice_id = ?1", doc_id));
    return id;
  }
};
