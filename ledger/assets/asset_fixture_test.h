#pragma once
// Books for the fixed-asset tests: assets created through asset_create, and
// documents voided by a reversing journal written straight into the tables
// (the reversal's header and its mirrored lines, as voiding stores them).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ledger/assets/fixed_assets.h"
#include "ledger/core/books_fixture.h"
#include "ledger/core/settings.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"

struct AssetBooks : Books {
  std::int64_t account(const char* code) {
    auto id = account_id_by_code(c, code);
    EXPECT_TRUE(id) << code;
    return id ? *id : 0;
  }
  std::int64_t cash() { return account("1101"); }
  std::int64_t fixed() { return account("1501"); }
  std::int64_t accum() { return account("1502"); }
  std::int64_t expense() { return account("5303"); }
  std::int64_t gain() { return account("4204"); }
  std::int64_t loss() { return account("5307"); }

  std::int64_t asset(std::string name, std::string acquired, Money cost, Money salvage, std::int64_t life,
                     bool same_month = true) {
    EXPECT_TRUE(settings_set(c, "dep_same_month", same_month ? "1" : "0"));
    auto id = asset_create(c, NewAsset{std::move(name), "", std::move(acquired), cost, salvage, life});
    EXPECT_TRUE(id) << (id ? "" : error_text(id.error()));
    return id ? *id : 0;
  }

  // A balanced journal document with the given lines.
  std::int64_t journal(const std::string& kind, const std::string& date, const std::vector<JLine>& lines,
                       std::optional<std::string> voucher_type = std::nullopt,
                       std::optional<std::int64_t> ref = std::nullopt) {
    NewDoc d;
    d.kind = kind;
    d.date = date;
    d.voucher_type = std::move(voucher_type);
    d.ref_doc_id = ref;
    auto doc = doc_insert(c, d);
    EXPECT_TRUE(doc) << (doc ? "" : error_text(doc.error()));
    if (!doc) return 0;
    auto posted = journal_entry_post(c, doc->id, date, "", lines);
    EXPECT_TRUE(posted) << (posted ? "" : error_text(posted.error()));
    return doc->id;
  }

  // The purchase of an asset: fixed assets against cash.
  void buy(const std::string& date, Money cost) {
    journal("journal", date, {JLine{fixed(), {}, {}, cost, 0, ""}, JLine{cash(), {}, {}, 0, cost, ""}});
  }

  // An opening-balances document of the date (its lines do not matter here).
  void opening(const std::string& date) {
    journal("opening", date, {JLine{cash(), {}, {}, 100, 0, ""}, JLine{account("3101"), {}, {}, 0, 100, ""}});
  }

  // Voids a document: a reversal of kind "journal" that refers to it, with
  // its journal lines mirrored.
  void void_doc(std::int64_t doc_id, const std::string& date) {
    std::vector<JLine> lines;
    auto st = c.prepare(
        "SELECT l.account_id, l.debit, l.credit FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id "
        "WHERE e.doc_id = ?1 ORDER BY l.id");
    ASSERT_TRUE(st);
    st->bind_all(doc_id);
    while (*st->step()) lines.push_back(JLine{*st->i64(0), {}, {}, *st->i64(2), *st->i64(1), ""});
    journal("journal", date, lines, "reversal", doc_id);
  }

  // Debit − credit of an account over every entry.
  Money balance(std::int64_t account_id) {
    auto v = sql_i64(c, "SELECT coalesce(sum(debit - credit), 0) FROM journal_lines WHERE account_id = ?1",
                     account_id);
    EXPECT_TRUE(v);
    return v ? *v : 0;
  }

  std::vector<std::string> months_posted(std::int64_t asset_id) {
    std::vector<std::string> out;
    auto st = c.prepare(
        "SELECT month FROM asset_depreciation x WHERE asset_id = ?1 AND "
        "NOT EXISTS (SELECT 1 FROM voided v WHERE v.doc_id = x.doc_id) ORDER BY month");
    EXPECT_TRUE(st);
    st->bind_all(asset_id);
    while (*st->step()) out.push_back(*st->text(0));
    return out;
  }
};

template <class T>
std::string error_of(const std::expected<T, LedgerError>& r) {
  return r ? std::string() : error_text(r.error());
}
