#pragma once
// Helpers for the tests only: what a book must hold whatever happened to the
// program that wrote it (killed, two at once, a full disk). Each check names
// the documents that break it, so that a failure says where to look.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ledger/core/backup.h"
#include "ledger/core/read_aids_checks_test.h"
#include "ledger/core/sqlite.h"
#include "ledger/reports/integrity_checks.h"

namespace testing_soundness {

// A posting the program answered: the document must be there as answered.
struct Answered {
  std::int64_t id = 0;
  std::int64_t number = 0;
  std::string kind;
};

struct Rule {
  const char* what;
  const char* sql;  // the ids that break it
};

// Every document is whole: its lines, stock moves, entry, totals and audit
// row are there together, or the document is not.
inline const Rule kWhole[] = {
    {"a document without the audit row of its posting",
     "SELECT d.id FROM docs d LEFT JOIN (SELECT DISTINCT action, doc_id FROM audit_log "
     "WHERE action IN ('post', 'void')) a ON a.action = iif(d.voucher_type IS 'reversal', 'void', 'post') "
     "AND a.doc_id = iif(d.voucher_type IS 'reversal', d.ref_doc_id, d.id) WHERE a.doc_id IS NULL"},
    {"an audit row of a posting without its document",
     "SELECT a.doc_id FROM audit_log a WHERE (a.action = 'post' AND NOT EXISTS (SELECT 1 FROM docs WHERE id = a.doc_id)) "
     "OR (a.action = 'void' AND NOT EXISTS (SELECT 1 FROM docs WHERE voucher_type = 'reversal' AND ref_doc_id = a.doc_id))"},
    {"a document without its entry (only a count that moved no value, its reversal, or an empty opening has none)",
     "SELECT d.id FROM docs d WHERE NOT EXISTS (SELECT 1 FROM journal_entries e WHERE e.doc_id = d.id) "
     "AND NOT ((d.kind = 'adjustment' OR d.voucher_type IS 'reversal') "
     "AND EXISTS (SELECT 1 FROM stock_moves m WHERE m.doc_id = d.id)) AND NOT (d.kind = 'opening' AND d.total = 0)"},
    {"an entry that does not balance or has fewer than two lines",
     "SELECT e.doc_id FROM journal_entries e LEFT JOIN journal_lines l ON l.entry_id = e.id GROUP BY e.id "
     "HAVING count(l.id) < 2 OR sum(l.debit) <> sum(l.credit)"},
    {"an invoice, return or count without lines",
     "SELECT d.id FROM docs d WHERE d.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return', 'adjustment') "
     "AND NOT EXISTS (SELECT 1 FROM doc_lines l WHERE l.doc_id = d.id)"},
    {"an invoice or return whose totals are not its lines'",
     "SELECT d.id FROM docs d WHERE d.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') AND ("
     "d.subtotal IS NOT (SELECT sum(amount) FROM doc_lines WHERE doc_id = d.id) OR "
     "d.vat IS NOT (SELECT sum(vat) FROM doc_lines WHERE doc_id = d.id) OR d.total <> d.subtotal + d.vat)"},
    {"a stocked item's line without its stock move",
     "SELECT l.doc_id FROM doc_lines l JOIN items i ON i.id = l.item_id "
     "LEFT JOIN (SELECT DISTINCT doc_id, item_id FROM stock_moves) m ON m.doc_id = l.doc_id AND m.item_id = l.item_id "
     "WHERE i.is_service = 0 AND m.doc_id IS NULL"},
    {"a reversal whose stock moves do not undo those of the document it cancels",
     "SELECT r.id FROM docs r WHERE r.voucher_type = 'reversal' AND "
     "(SELECT coalesce(sum(qty_milli), 0) FROM stock_moves WHERE doc_id = r.id) <> "
     "-(SELECT coalesce(sum(qty_milli), 0) FROM stock_moves WHERE doc_id = r.ref_doc_id)"},
    {"a payroll without payslips",
     "SELECT d.id FROM docs d WHERE d.voucher_type = 'payroll' "
     "AND NOT EXISTS (SELECT 1 FROM payslips p WHERE p.doc_id = d.id)"},
    {"a depreciation without its assets' months",
     "SELECT d.id FROM docs d WHERE d.voucher_type = 'depreciation' "
     "AND NOT EXISTS (SELECT 1 FROM asset_depreciation x WHERE x.doc_id = d.id)"},
    {"an allocation of a voided document",
     "SELECT a.payment_id FROM allocations a WHERE EXISTS (SELECT 1 FROM voided v "
     "WHERE v.doc_id IN (a.payment_id, a.invoice_id))"},
};

// Every kind is numbered 1, 2, ... n, without a gap or a repeat.
inline const char* kNumberingWrong =
    "SELECT kind || ': ' || count(*) || ' documents, numbers ' || min(number) || ' to ' || max(number) || ', ' || "
    "count(DISTINCT number) || ' distinct' FROM docs GROUP BY kind "
    "HAVING min(number) <> 1 OR max(number) <> count(*) OR count(DISTINCT number) <> count(*)";

inline std::string ids_text(Conn& c, const char* sql) {
  std::string out;
  auto st = c.prepare(sql);
  if (!st) return "(" + error_text(st.error()) + ")";
  int n = 0;
  for (;;) {
    auto row = st->step();
    if (!row) return out + " (" + error_text(row.error()) + ")";
    if (!*row) break;
    if (++n > 10) {
      out += " ...";
      break;
    }
    const int type = st->column_type(0);
    out += (out.empty() ? "" : ", ") + (type == SQLITE_TEXT ? *st->text(0) : std::to_string(*st->i64(0)));
  }
  return out;
}

// Every fault of the book, in words; empty when it is sound.
inline std::vector<std::string> book_faults(Conn& c) {
  std::vector<std::string> faults;
  auto quick = sql_opt_text(c, "PRAGMA quick_check");
  if (!quick || *quick != std::optional<std::string>("ok"))
    faults.push_back("SQLite's check: " + (quick ? quick->value_or("no answer") : error_text(quick.error())));
  auto checks = integrity_checks_run(c);
  if (!checks) {
    faults.push_back("the integrity checks failed: " + error_text(checks.error()));
  } else {
    for (const CheckResult& r : *checks)
      if (!r.ok) faults.push_back("integrity check \"" + r.name + "\": " + r.detail);
  }
  for (const Rule& r : kWhole)
    if (std::string ids = ids_text(c, r.sql); !ids.empty()) faults.push_back(std::string(r.what) + ": " + ids);
  if (std::string wrong = ids_text(c, kNumberingWrong); !wrong.empty()) faults.push_back("numbering: " + wrong);
  const std::pair<const char*, const char*> totals[] = {
      {"the accounts' day totals", kDayTotalsWrong}, {"the items' day totals", kItemTotalsWrong},
      {"the documents' counts", kDocCountsWrong}};
  for (const auto& [name, sql] : totals) {
    auto n = sql_i64(c, sql);
    if (!n || *n != 0) faults.push_back(std::string(name) + " disagree with their rows");
  }
  return faults;
}

// The answered postings that are missing or not as answered.
inline std::vector<std::string> answered_missing(Conn& c, const std::vector<Answered>& answered) {
  std::vector<std::string> out;
  for (const Answered& a : answered) {
    auto st = c.prepare("SELECT kind, number FROM docs WHERE id = ?1");
    if (!st) return {error_text(st.error())};
    st->bind_all(a.id);
    auto row = st->step();
    if (!row) return {error_text(row.error())};
    if (!*row) {
      out.push_back(a.kind + " " + std::to_string(a.number) + " (id " + std::to_string(a.id) + ") is gone");
      continue;
    }
    auto kind = st->text(0);
    auto number = st->i64(1);
    if (!kind || !number || *kind != a.kind || *number != a.number)
      out.push_back("document " + std::to_string(a.id) + " is not the " + a.kind + " " + std::to_string(a.number) +
                    " answered");
  }
  return out;
}

// Every copy in the backups folder is a whole book: a copy cut short by a
// kill must not pass for one. `checked` keeps the names found sound, which
// are not read again.
inline std::vector<std::string> unsound_backups(const std::filesystem::path& folder, std::set<std::string>& checked) {
  std::vector<std::string> out;
  for (const BackupEntry& e : backup_list(folder)) {
    if (checked.contains(e.name)) continue;
    auto c = Conn::open((folder / e.name).string(), /*create=*/false, /*read_only=*/true);
    if (!c) {
      out.push_back(e.name + ": " + error_text(c.error()));
      continue;
    }
    auto quick = sql_opt_text(*c, "PRAGMA quick_check");
    auto entries = sql_i64(*c, "SELECT count(*) FROM sqlite_master WHERE name = 'journal_entries'");
    if (!quick || *quick != std::optional<std::string>("ok") || !entries || *entries != 1)
      out.push_back(e.name + " (" + std::to_string(e.size) + " bytes) is not a whole copy");
    else
      checked.insert(e.name);
  }
  return out;
}

// A count or seed of a long run, taken from the environment when set there.
inline std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Findings one to a line, for a failure's message.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

}  // namespace testing_soundness
