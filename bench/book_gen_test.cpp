/*
 * Builds small books from fixed seeds and checks the generator, the floor copy and the journal
 * export against them. GeneratedBook does the work in its constructor: it opens a new database,
 * starts the generator, runs it and keeps the exported journal as text, so whole books compare as
 * strings. When a test passes a FloorCopy, the documents of each step are also copied into a
 * second database while the book grows. The tests then query the open connection or parse the
 * text.
 */
#include "bench/book_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "bench/floor_copy.h"
#include "bench/journal_export.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/reports/integrity_checks.h"

namespace {

// A quiet shop: about two months fit in a few hundred documents, so the due
// dates, the returns and the turn of the month all come round.
constexpr BookPace kQuiet{4, 8, 1, 2};
constexpr std::int64_t kDocs = 900;

// Members are destroyed in reverse order, so the connection goes before the directory that holds
// its file.
struct GeneratedBook {
  TempDir dir;
  Conn c;
  std::string journal;

  // The ASSERT macros return from the function and cannot be used in a constructor, so a failed
  // setup is recorded with ADD_FAILURE and leaves the journal empty.
  explicit GeneratedBook(std::uint64_t seed, FloorCopy* floor_out = nullptr) {
    auto opened = db_init(dir.file("book.db"));
    if (!opened) {
      ADD_FAILURE() << error_text(opened.error());
      return;
    }
    c = std::move(*opened);
    auto gen = book_gen_start(c, seed, kQuiet);
    if (!gen) {
      ADD_FAILURE() << error_text(gen.error());
      return;
    }
    std::optional<FloorCopy> floor;
    if (floor_out) {
      // Opened after book_gen_start and before the first step: rows already in the book come with
      // the snapshot, later ones through floor_copy_new.
      auto f = floor_open(c, dir.file("floor.db"));
      if (!f) {
        ADD_FAILURE() << error_text(f.error());
        return;
      }
      floor = std::move(*f);
    }
    auto ran = book_run(*gen, c, kDocs, [&](const BookStep& s) -> Status {
      if (!floor) return {};
      auto t = floor_copy_new(*floor, c, s.docs);
      if (!t) return std::unexpected(t.error());
      EXPECT_EQ(t->size(), s.docs.size());
      return {};
    });
    EXPECT_TRUE(ran) << (ran ? "" : error_text(ran.error()));
    journal = export_text(c);
    if (floor_out) *floor_out = std::move(*floor);
  }

  static std::string export_text(Conn& conn) {
    std::ostringstream out;
    auto n = journal_export(conn, out);
    EXPECT_TRUE(n) << (n ? "" : error_text(n.error()));
    return out.str();
  }
};

std::map<std::string, std::int64_t> step_counts(Conn& c) {
  std::map<std::string, std::int64_t> out;
  // A voucher counts under its own type, a document without one under its kind.
  auto st = c.prepare("SELECT coalesce(voucher_type, kind), count(*) FROM docs GROUP BY 1");
  EXPECT_TRUE(st);
  while (st && *st->step()) out[*st->text(0)] = *st->i64(1);
  return out;
}

TEST(BookGen, TheSameSeedGivesTheSameBookAndAnotherSeedAnother) {
  GeneratedBook a(7), b(7), other(8);
  // Two failed builds would both leave an empty journal and compare equal, so emptiness is ruled
  // out first.
  EXPECT_FALSE(a.journal.empty());
  EXPECT_EQ(a.journal, b.journal);
  EXPECT_NE(a.journal, other.journal);
}

TEST(BookGen, TheBookHasEveryKindOfStepAndPassesTheIntegrityChecks) {
  GeneratedBook book(11);
  const auto counts = step_counts(book.c);
  // counts is const and at() throws on a missing key, so a kind that never came up reads as 0 and
  // fails under its own name.
  for (const char* kind : {"sale", "sale_return", "purchase", "purchase_return", "customer_receipt",
                           "supplier_payment", "expense", "transfer", "journal", "adjustment", "depreciation",
                           "employee_advance", "advance_repayment", "opening", "loan_received",
                           "loan_repayment", "partner_withdrawal", "fixed_asset_purchase", "other_revenue",
                           "reversal", "payroll", "salary_payment"})
    EXPECT_GT(counts.count(kind) ? counts.at(kind) : 0, 0) << kind;
  // Receipts and payments settle invoices; a tenth of the sales are on credit.
  EXPECT_GT(*sql_i64(book.c, "SELECT count(*) FROM allocations"), 0);
  EXPECT_GT(*sql_i64(book.c, "SELECT count(*) FROM docs WHERE kind = 'sale' AND payment = 'credit'"), 0);

  auto checks = integrity_checks_run(book.c);
  ASSERT_TRUE(checks) << error_text(checks.error());
  for (const auto& ch : *checks) EXPECT_TRUE(ch.ok) << ch.name << ": " << ch.detail;
}

TEST(FloorCopy, HoldsTheSameRowsAsTheBookItWasCopiedFrom) {
  FloorCopy floor;
  GeneratedBook book(5, &floor);
  EXPECT_EQ(GeneratedBook::export_text(floor.dst), book.journal);
  // sum() over no rows is NULL; coalesce keeps the answer a number on both sides.
  for (const char* sql :
       {"SELECT count(*) FROM docs", "SELECT coalesce(sum(total), 0) FROM docs", "SELECT count(*) FROM doc_lines",
        "SELECT coalesce(sum(cost), 0) FROM doc_lines", "SELECT count(*) FROM stock_moves",
        "SELECT coalesce(sum(value), 0) FROM stock_moves", "SELECT count(*) FROM allocations",
        "SELECT coalesce(sum(amount), 0) FROM allocations", "SELECT count(*) FROM audit_log",
        "SELECT count(*) FROM asset_depreciation", "SELECT count(*) FROM fixed_assets"})
    EXPECT_EQ(*sql_i64(floor.dst, sql), *sql_i64(book.c, sql)) << sql;
}

TEST(JournalExport, EveryTransactionBalancesAndAmountsArePlainDecimals) {
  struct Case {
    std::int64_t v;
    const char* text;
  };
  // The sign must survive a whole part of zero, as in -7.
  for (const Case& k : {Case{0, "0.00"}, Case{5, "0.05"}, Case{100, "1.00"}, Case{-1234, "-12.34"},
                        Case{123456789, "1234567.89"}, Case{-7, "-0.07"}})
    EXPECT_EQ(journal_amount(k.v), k.text) << k.v;

  GeneratedBook book(3);
  std::istringstream in(book.journal);
  std::string line;
  std::int64_t transactions = 0, sum = 0;
  bool open = false;
  // Can run twice in a row, at a blank line and again at the next header; the second time open is
  // false and nothing is checked.
  auto close = [&] {
    if (open) EXPECT_EQ(sum, 0) << "transaction " << transactions;
    open = false;
    sum = 0;
  };
  while (std::getline(in, line)) {
    if (line.empty()) {
      close();
      continue;
    }
    if (line.rfind("    ", 0) != 0) {
      close();
      open = true;
      ++transactions;
      continue;
    }
    // The amount follows the last pair of spaces, so single spaces in the text before it do not
    // matter.
    const auto gap = line.rfind("  ");
    ASSERT_NE(gap, std::string::npos) << line;
    const std::string amount = line.substr(gap + 2);
    const auto dot = amount.find('.');
    ASSERT_EQ(dot + 3, amount.size()) << line;
    // The sign is read from the text, because the whole part of "-0.07" is 0 and cannot carry it.
    // "-12.34" gives whole 12 and cents 1234, and sum drops by 1234.
    const bool negative = amount[0] == '-';
    const std::int64_t whole = std::stoll(amount.substr(negative ? 1 : 0, dot - (negative ? 1 : 0)));
    const std::int64_t cents = whole * 100 + std::stoll(amount.substr(dot + 1));
    sum += negative ? -cents : cents;
  }
  // The last transaction may end the text without a blank line after it.
  close();
  EXPECT_EQ(transactions, *sql_i64(book.c, "SELECT count(*) FROM journal_entries"));
}

}  // namespace
