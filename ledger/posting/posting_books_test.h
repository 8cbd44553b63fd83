/*
 * Sets up master data through the real create calls, then offers builders that turn a few values
 * into a TradeDoc and readers that query the tables directly. A test builds lines with line or
 * free_line, wraps them with doc, stores them with post or buy, and passes the returned document
 * id to entry or entry_memo. The helpers that touch the database share the connection c inherited
 * from Books. For a refused posting, a test compares two footprints taken before and after it.
 */
#pragma once
// Books for the posting tests: a fresh company with two customers, two
// suppliers, stock items and a service, and helpers to build documents and
// read back what a posting stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ledger/core/books_fixture.h"
#include "ledger/core/records.h"
#include "ledger/core/settings.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"
#include "ledger/posting/trade.h"

// One journal line as read back: account code, party, debit, credit.
using EntryRow = std::tuple<std::string, std::optional<std::int64_t>, std::int64_t, std::int64_t>;

// Row counts of every table a posting writes, and the next number of each
// kind: a refused posting must leave all of them as they were.
struct Footprint {
  // Positional: each place holds the result of one query in footprint(), so two footprints compare
  // only because both ran the same list in the same order.
  std::vector<std::int64_t> counts;
  bool operator==(const Footprint&) const = default;
};

// The ids below are filled by the constructor. A zero means the create call failed, which has
// already been reported as a test failure.
struct PostingBooks : Books {
  std::int64_t customer = 0, customer2 = 0, supplier = 0, supplier2 = 0;
  std::int64_t item = 0, item2 = 0, service = 0;

  // Books is constructed first, so c is open by the time these rows are created.
  PostingBooks() {
    customer = party(PartyKind::Customer, "شركة النور");
    customer2 = party(PartyKind::Customer, "محل الأمل");
    supplier = party(PartyKind::Supplier, "مورد الدلتا");
    supplier2 = party(PartyKind::Supplier, "مورد الصعيد");
    item = new_item("صابون", false);
    item2 = new_item("زيت", false);
    service = new_item("تركيب", true);
  }

  std::int64_t party(PartyKind kind, const std::string& name) {
    NewParty p;
    p.name = name;
    auto id = party_create(c, kind, p);
    // The streamed message is evaluated only when the expectation fails, so error() is not called
    // on a successful result.
    EXPECT_TRUE(id) << error_text(id.error());
    return id ? *id : 0;
  }

  std::int64_t new_item(const std::string& name, bool is_service) {
    NewItem it;
    it.name = name;
    it.unit = "قطعة";
    it.is_service = is_service;
    auto id = item_create(c, it);
    EXPECT_TRUE(id) << error_text(id.error());
    return id ? *id : 0;
  }

  std::int64_t acct(const char* code) {
    auto id = account_id_by_code(c, code);
    EXPECT_TRUE(id) << code;
    return id ? *id : 0;
  }

  // discount_bp counts in ten-thousandths, so 10000 is 100%. With no item id the result is a free
  // line, which is how free_line starts.
  static TradeLine line(std::optional<std::int64_t> item_id, std::int64_t qty_milli, std::int64_t price,
                        std::int64_t discount_bp = 0) {
    TradeLine l;
    l.item_id = item_id;
    l.qty_milli = qty_milli;
    l.price = price;
    l.discount_bp = discount_bp;
    return l;
  }

  // A purchase needs both the description and the account; a sale refuses the account, so pass
  // nullopt there.
  static TradeLine free_line(const std::string& description, std::optional<std::int64_t> account_id,
                             std::int64_t qty_milli, std::int64_t price) {
    TradeLine l = line(std::nullopt, qty_milli, price);
    l.description = description;
    l.account_id = account_id;
    return l;
  }

  // The default date falls five days after the default date of buy, so stock bought with defaults
  // is dated before the document that uses it.
  static TradeDoc doc(TradeKind kind, Payment payment, std::optional<std::int64_t> party_id,
                      std::vector<TradeLine> lines, const std::string& date = "2025-01-10") {
    TradeDoc d;
    d.kind = kind;
    d.date = date;
    d.party_id = party_id;
    d.payment = payment;
    d.lines = std::move(lines);
    return d;
  }

  // A refusal fails the test here and yields id 0, so tests that expect a refusal call
  // trade_doc_post themselves.
  PostedDoc post(const TradeDoc& d) {
    auto r = trade_doc_post(c, d);
    EXPECT_TRUE(r) << error_text(r.error());
    return r ? *r : PostedDoc{};
  }

  // A credit purchase of one line from the supplier.
  PostedDoc buy(std::int64_t item_id, std::int64_t qty_milli, std::int64_t price,
                const std::string& date = "2025-01-05") {
    return post(doc(TradeKind::Purchase, Payment::Credit, supplier, {line(item_id, qty_milli, price)}, date));
  }

  // Gives on_hand_milli first and stock_value second, read from the item row and not summed from
  // stock_moves.
  std::pair<std::int64_t, std::int64_t> stock(std::int64_t item_id) {
    auto st = c.prepare("SELECT on_hand_milli, stock_value FROM items WHERE id = ?1");
    st->bind_all(item_id);
    EXPECT_TRUE(*st->step());
    return {*st->i64(0), *st->i64(1)};
  }

  // Rows come in the order of their line ids, so an expected list must follow that order as well.
  // An empty result means the document has no journal lines.
  std::vector<EntryRow> entry(std::int64_t doc_id) {
    std::vector<EntryRow> out;
    auto st = c.prepare(
        "SELECT a.code, l.party_id, l.debit, l.credit FROM journal_lines l JOIN journal_entries e ON e.id = "
        "l.entry_id JOIN accounts a ON a.id = l.account_id WHERE e.doc_id = ?1 ORDER BY l.id");
    st->bind_all(doc_id);
    while (*st->step()) out.emplace_back(*st->text(0), *st->opt_i64(1), *st->i64(2), *st->i64(3));
    return out;
  }

  // The outer check covers a failed query, the inner one a document without an entry; both read as
  // the same marker text.
  std::string entry_memo(std::int64_t doc_id) {
    auto m = sql_opt_text(c, "SELECT memo FROM journal_entries WHERE doc_id = ?1", doc_id);
    return m && *m ? **m : std::string("<none>");
  }

  // A table that postings start to write needs its own query here, or a refusal that leaves rows
  // in it would go unnoticed.
  Footprint footprint() {
    Footprint f;
    for (const char* sql :
         {"SELECT count(*) FROM docs", "SELECT count(*) FROM doc_lines", "SELECT count(*) FROM stock_moves",
          "SELECT count(*) FROM journal_entries", "SELECT count(*) FROM journal_lines",
          "SELECT count(*) FROM audit_log", "SELECT count(*) FROM allocations",
          "SELECT coalesce(sum(on_hand_milli), 0) + coalesce(sum(stock_value), 0) FROM items",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'sale'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'purchase'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'sale_return'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'purchase_return'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'receipt'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'payment'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'adjustment'",
          "SELECT coalesce(max(number), 0) FROM docs WHERE kind = 'journal'"})
      f.counts.push_back(count(sql));
    return f;
  }

  // Marks a document voided the way a reversal does: a journal document of
  // voucher type "reversal" that names it.
  void mark_voided(std::int64_t doc_id) {
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test. The subquery takes the next journal number, so repeated calls do not
    // collide.
    ASSERT_TRUE(sql_run(c,
                        "INSERT INTO docs (kind, number, date, voucher_type, ref_doc_id) VALUES ('journal', "
                        "(SELECT coalesce(max(number), 0) + 1 FROM docs WHERE kind = 'journal'), '2025-12-31', "
                        "'reversal', ?1)",
                        doc_id));
  }
};

inline std::string err(const LedgerError& e) { return error_text(e); }
