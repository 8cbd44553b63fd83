/*
 * Opens a database, seeds it with parties, an employee, items and an account, and offers helpers
 * that add documents, lines and allocations, linked by the row ids that the inserts return. The
 * helpers write no journal entries or stock moves and don't check that a document's total agrees
 * with its lines, so a test states each figure it needs.
 */
#pragma once
// Books for the query tests, with documents written straight into the tables
// (the queries must read whatever the postings store).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ledger/core/schema.h"
#include "ledger/core/sqlite.h"
#include "ledger/core/testing.h"

struct QueryBooks {
  TempDir dir;
  Conn c;
  std::int64_t customer = 0, supplier = 0, employee = 0, item_a = 0, item_b = 0, account = 0;

  QueryBooks() {
    auto db = db_init(dir.file("books.db"));
    // ASSERT macros can't be used in a constructor, so the failure is recorded and the ids stay 0.
    if (!db) {
      ADD_FAILURE() << "db_init failed";
      return;
    }
    c = std::move(*db);
    customer = insert("INSERT INTO parties (kind, code, name) VALUES ('customer', 'C0001', 'شركة النور')");
    supplier = insert("INSERT INTO parties (kind, code, name) VALUES ('supplier', 'S0001', 'مورد الدلتا')");
    employee = insert("INSERT INTO employees (code, name) VALUES ('E001', 'سامي')");
    item_a = insert("INSERT INTO items (code, name, unit) VALUES ('P0001', 'صنف أ', 'قطعة')");
    item_b = insert("INSERT INTO items (code, name, unit, is_service) VALUES ('P0002', 'تركيب', 'مرة', 1)");
    account = insert("INSERT INTO accounts (code, name, type, category) VALUES ('9901', 'حساب اختبار', 'revenue', '')");
  }

  // For fixed SQL with no bound values. The id is the connection's last one, so it is the new
  // row's only if the insert succeeded.
  std::int64_t insert(const char* sql) {
    EXPECT_TRUE(c.exec(sql));
    return c.last_insert_id();
  }

  // A document of the kind, numbered next within its kind.
  std::int64_t doc(const std::string& kind, const std::string& date, std::optional<std::string> payment,
                   std::int64_t total, std::optional<std::int64_t> party = std::nullopt,
                   std::optional<std::int64_t> ref = std::nullopt,
                   std::optional<std::string> voucher_type = std::nullopt) {
    // Numbers run per kind: the first sale is 1, the next 2, and the first receipt is 1 again. The
    // values are bound in the order of ?1 to ?7, not that of the parameters: voucher_type comes
    // before ref.
    auto r = sql_run(c,
                     "INSERT INTO docs (kind, number, date, party_id, payment, voucher_type, ref_doc_id, total) "
                     "VALUES (?1, (SELECT coalesce(max(number), 0) + 1 FROM docs WHERE kind = ?1), ?2, ?3, ?4, "
                     "?5, ?6, ?7)",
                     kind, date, party, payment, voucher_type, ref, total);
    EXPECT_TRUE(r);
    return c.last_insert_id();
  }

  std::int64_t receipt(const std::string& date, std::int64_t amount, std::int64_t party) {
    return doc("receipt", date, std::nullopt, amount, party, std::nullopt, "customer_receipt");
  }

  // `payment` is the voucher's document id here, not the payment text that doc() takes.
  void allocate(std::int64_t payment, std::int64_t invoice, std::int64_t amount) {
    EXPECT_TRUE(sql_run(c, "INSERT INTO allocations (payment_id, invoice_id, amount) VALUES (?1, ?2, ?3)", payment,
                        invoice, amount));
  }

  // The reversing document that voids `doc_id`.
  std::int64_t void_doc(std::int64_t doc_id, const std::string& date) {
    // The voided row itself is not touched; it counts as voided because a reversal refers to it.
    // The reversal has its own date, which may fall in another period.
    return doc("journal", date, std::nullopt, 0, std::nullopt, doc_id, "reversal");
  }

  std::int64_t line(std::int64_t doc_id, std::optional<std::int64_t> item, std::int64_t qty_milli,
                    std::int64_t price = 1000, std::optional<std::int64_t> account_id = std::nullopt,
                    const std::string& description = "") {
    // Quantities are in thousandths, and the integer division drops any fraction: 2500 at 1000
    // gives 2500, 1 at 1500 gives 1.
    EXPECT_TRUE(sql_run(c,
                        "INSERT INTO doc_lines (doc_id, item_id, account_id, description, qty_milli, price, amount) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?5 * ?6 / 1000)",
                        doc_id, item, account_id, description, qty_milli, price));
    return c.last_insert_id();
  }
};
