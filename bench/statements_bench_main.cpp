// Times every statement on a generated ten-year book: about 130 documents a
// month of sales, purchases, returns, vouchers and voids, with their journal
// lines and stock moves written straight into the tables.
//   varlo-bench-statements [database path]   (default: a file in /tmp)
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "ledger/core/schema.h"
#include "ledger/reports/balance_sheet.h"
#include "ledger/reports/cash_flow.h"
#include "ledger/reports/equity_changes.h"
#include "ledger/reports/income_statement.h"
#include "ledger/reports/integrity_checks.h"
#include "ledger/reports/monthly_summary.h"
#include "ledger/reports/notes.h"
#include "ledger/reports/party_balances.h"
#include "ledger/reports/stock_report.h"
#include "ledger/reports/trial_balance.h"
#include "ledger/reports/vat_report.h"

namespace {

// Writes documents, journal lines and stock moves straight into the tables, without the posting's
// checks. The caller must therefore keep each entry balanced and the stock above zero by the
// figures it passes.
struct Gen {
  Conn& c;
  // The fixed seed, with plain remainders in place of library distributions, builds the same book
  // on each run. One more draw anywhere changes all that follow it.
  std::mt19937_64 rng{42};
  std::int64_t next_doc = 0;
  std::int64_t number = 0;

  // The account must already exist, as it does when db_init has laid down the chart of accounts.
  std::int64_t id(const char* code) { return *sql_i64(c, "SELECT id FROM accounts WHERE code = ?1", code); }

  std::int64_t doc(const char* kind, const std::string& date, std::optional<std::int64_t> party, std::int64_t subtotal,
                   std::int64_t vat, std::optional<std::string> vtype = std::nullopt,
                   std::optional<std::int64_t> ref = std::nullopt) {
    // One sequence runs through all kinds of document, so a sale and its receipt never share a
    // number.
    ++number;
    (void)sql_run(c,
                  "INSERT INTO docs (kind, number, date, party_id, voucher_type, ref_doc_id, subtotal, vat, total) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                  kind, number, date, party, vtype, ref, subtotal, vat, subtotal + vat);
    // Read before the journal entry is inserted, which would replace it with the entry's own id.
    auto d = c.last_insert_id();
    (void)sql_run(c, "INSERT INTO journal_entries (doc_id, date) VALUES (?1, ?2)", d, date);
    return d;
  }
  // Finds the entry through its document, which works because `doc` writes exactly one entry for
  // each.
  void line(std::int64_t doc_id, std::int64_t account, std::optional<std::int64_t> party, std::int64_t debit,
            std::int64_t credit) {
    if (debit == 0 && credit == 0) return;
    (void)sql_run(c,
                  "INSERT INTO journal_lines (entry_id, account_id, party_id, debit, credit) "
                  "VALUES ((SELECT id FROM journal_entries WHERE doc_id = ?1), ?2, ?3, ?4, ?5)",
                  doc_id, account, party, debit, credit);
  }
  // The item's running quantity and value change along with the move, so that they stay equal to
  // the sums of its moves.
  void move(std::int64_t doc_id, std::int64_t item, const std::string& date, std::int64_t qty, std::int64_t value) {
    (void)sql_run(c, "INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) VALUES (?1, ?2, ?3, ?4, ?5)",
                  doc_id, item, date, qty, value);
    (void)sql_run(c, "UPDATE items SET on_hand_milli = on_hand_milli + ?2, stock_value = stock_value + ?3 WHERE id = ?1",
                  item, qty, value);
  }
  // Voids a document by a second one that points back to it: the lines are copied with debit and
  // credit swapped and the moves with their signs turned. The original rows stay as they are.
  void reverse(std::int64_t doc_id, const std::string& date) {
    auto r = doc("journal", date, std::nullopt, 0, 0, "reversal", doc_id);
    (void)sql_run(c,
                  "INSERT INTO journal_lines (entry_id, account_id, party_id, debit, credit) "
                  "SELECT (SELECT id FROM journal_entries WHERE doc_id = ?1), l.account_id, l.party_id, l.credit, "
                  "l.debit FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id WHERE e.doc_id = ?2",
                  r, doc_id);
    (void)sql_run(c,
                  "INSERT INTO stock_moves (doc_id, item_id, date, qty_milli, value) "
                  "SELECT ?1, item_id, ?3, -qty_milli, -value FROM stock_moves WHERE doc_id = ?2",
                  r, doc_id, date);
    (void)sql_run(c,
                  "UPDATE items SET on_hand_milli = on_hand_milli - coalesce((SELECT sum(qty_milli) FROM stock_moves "
                  "WHERE doc_id = ?1 AND item_id = items.id), 0), stock_value = stock_value - coalesce((SELECT "
                  "sum(value) FROM stock_moves WHERE doc_id = ?1 AND item_id = items.id), 0) "
                  "WHERE id IN (SELECT item_id FROM stock_moves WHERE doc_id = ?1)",
                  doc_id);
  }
};

// Times a single run; a failure is marked on its line and the next statement still runs.
template <class F>
void timed(const char* name, F f) {
  auto t0 = std::chrono::steady_clock::now();
  bool ok = f();
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%-26s %9.1f ms%s\n", name, ms, ok ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "/tmp/varlo-bench-statements.db";
  // Any file at this path is deleted first, also one named on the command line, so that the book
  // starts empty.
  std::remove(path.c_str());
  auto opened = db_init(path);
  if (!opened) {
    std::printf("%s\n", error_text(opened.error()).c_str());
    return 1;
  }
  Conn& c = *opened;
  Gen g{c};
  const auto cash = g.id("1101"), customers = g.id("1201"), inventory = g.id("1301"), vat_in = g.id("1401"),
             suppliers = g.id("2101"), vat_out = g.id("2102"), sales = g.id("4101"), returns = g.id("4102"),
             cogs = g.id("5101"), rent = g.id("5202");
  std::vector<std::int64_t> cust, supp, items;
  for (int i = 0; i < 200; ++i) {
    (void)sql_run(c, "INSERT INTO parties (kind, code, name) VALUES ('customer', ?1, ?2)", "C" + std::to_string(i),
                  "عميل " + std::to_string(i));
    cust.push_back(c.last_insert_id());
  }
  for (int i = 0; i < 40; ++i) {
    (void)sql_run(c, "INSERT INTO parties (kind, code, name) VALUES ('supplier', ?1, ?2)", "S" + std::to_string(i),
                  "مورد " + std::to_string(i));
    supp.push_back(c.last_insert_id());
  }
  for (int i = 0; i < 300; ++i) {
    (void)sql_run(c, "INSERT INTO items (code, name, unit, reorder_milli) VALUES (?1, ?2, 'قطعة', 1000)",
                  "P" + std::to_string(i), "صنف " + std::to_string(i));
    items.push_back(c.last_insert_id());
  }

  // The build time starts here, after the parties and items, and takes in the commit. The single
  // transaction spares SQLite a commit for every insert.
  auto t0 = std::chrono::steady_clock::now();
  (void)c.exec("BEGIN");
  std::int64_t docs = 0;
  for (int year = 2015; year < 2025; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 26; ++day) {
        char date[11];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
        auto pick = [&](const std::vector<std::int64_t>& v) { return v[g.rng() % v.size()]; };
        // The day's purchase, sales and return all use this one item, so the purchase covers what
        // is sold.
        auto item = pick(items);
        auto s = pick(supp);
        // 100000 net and 14000 VAT make the 114000 owed to the supplier.
        auto p = g.doc("purchase", date, s, 100000, 14000);
        g.line(p, inventory, std::nullopt, 100000, 0);
        g.line(p, vat_in, std::nullopt, 14000, 0);
        g.line(p, suppliers, s, 0, 114000);
        // 20 units for 100000, or 5000 each. The eight sales below take 2 units each at that cost,
        // 16 in all, so the stock cannot run below zero.
        g.move(p, item, date, 20000, 100000);
        for (int k = 0; k < 8; ++k) {
          auto cu = pick(cust);
          auto d = g.doc("sale", date, cu, 30000, 4200);
          // The debits, 34200 and 10000, equal the credits, 30000, 4200 and 10000: the sale and
          // its cost share one entry.
          g.line(d, customers, cu, 34200, 0);
          g.line(d, sales, std::nullopt, 0, 30000);
          g.line(d, vat_out, std::nullopt, 0, 4200);
          g.line(d, cogs, std::nullopt, 10000, 0);
          g.line(d, inventory, std::nullopt, 0, 10000);
          g.move(d, item, date, -2000, -10000);
          // Pays the sale in full on the same day, which brings the customer's balance from this
          // pair to zero.
          auto r = g.doc("receipt", date, cu, 34200, 0, "customer_receipt");
          g.line(r, cash, std::nullopt, 34200, 0);
          g.line(r, customers, cu, 0, 34200);
          docs += 2;
          // About one sale in a hundred is voided. Its receipt stays, so the customer is then
          // 34200 in credit.
          if (g.rng() % 100 == 0) g.reverse(d, date);
        }
        // Days 5, 10, 15, 20 and 25 have a return of one unit, a fifth of a sale's net price and
        // VAT.
        if (day % 5 == 0) {
          auto cu = pick(cust);
          auto d = g.doc("sale_return", date, cu, 6000, 840);
          g.line(d, returns, std::nullopt, 6000, 0);
          g.line(d, vat_out, std::nullopt, 840, 0);
          g.line(d, customers, cu, 0, 6840);
          g.line(d, inventory, std::nullopt, 5000, 0);
          g.line(d, cogs, std::nullopt, 0, 5000);
          g.move(d, item, date, 1000, 5000);
          ++docs;
        }
        // Settles the day's purchase in full, so no supplier debt is carried into the next day.
        auto pay = g.doc("payment", date, s, 114000, 0, "supplier_payment");
        g.line(pay, suppliers, s, 114000, 0);
        g.line(pay, cash, std::nullopt, 0, 114000);
        auto e = g.doc("payment", date, std::nullopt, 1000, 0, "expense");
        g.line(e, rent, std::nullopt, 1000, 0);
        g.line(e, cash, std::nullopt, 0, 1000);
        // The purchase above and these two payments.
        docs += 3;
      }
  (void)c.exec("COMMIT");
  auto lines = *sql_i64(c, "SELECT count(*) FROM journal_lines");
  std::printf("book: %lld documents, %lld journal lines, built in %.1f s\n\n", static_cast<long long>(docs),
              static_cast<long long>(lines),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

  auto s = [](const char* v) { return std::optional<std::string>(v); };
  timed("trial_balance (all)", [&] { return trial_balance_rows(c, std::nullopt, std::nullopt).has_value(); });
  timed("trial_balance (a month)", [&] { return trial_balance_rows(c, s("2024-06-01"), s("2024-06-30")).has_value(); });
  timed("party_balances", [&] { return party_balances_rows(c, PartyKind::Customer).has_value(); });
  timed("stock_report", [&] { return stock_report_build(c, s("2024-01-01"), s("2024-12-31")).has_value(); });
  timed("income_statement (month)", [&] { return income_statement_build(c, s("2024-06-01"), s("2024-06-30")).has_value(); });
  timed("balance_sheet", [&] { return balance_sheet_build(c, "2024-12-31").has_value(); });
  timed("cash_flow (year)", [&] { return cash_flow_build(c, "2024-01-01", "2024-12-31").has_value(); });
  timed("equity_changes (year)", [&] { return equity_changes_build(c, "2024-01-01", "2024-12-31").has_value(); });
  timed("fin_notes", [&] { return fin_notes_build(c, "2024-12-31").has_value(); });
  timed("vat_summary (all)", [&] { return vat_summary_build(c, std::nullopt, std::nullopt).has_value(); });
  timed("vat_return", [&] { return vat_return_build(c, 2024).has_value(); });
  timed("monthly_summary", [&] { return monthly_summary_build(c, 2024).has_value(); });
  timed("integrity_checks", [&] {
    auto r = integrity_checks_run(c);
    if (!r) return false;
    // A check that finds a difference is printed but does not count as a failed run; only an error
    // in running the checks does. The printing falls inside the measured time.
    for (const auto& x : *r)
      if (!x.ok) std::printf("  check failed: %s %s\n", x.name.c_str(), x.detail.c_str());
    return true;
  });
  return 0;
}
