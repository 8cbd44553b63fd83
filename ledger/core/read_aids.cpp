#include "ledger/core/read_aids.h"

#include <initializer_list>

#include "ledger/core/try.h"

namespace {

// The covering indexes on the journal lines let the statements sum an
// account's or a party's lines without fetching each line's row (with its
// memo). The document list's search finds a party's documents of a kind,
// and the few with a note or an employee, through the three docs indexes
// after them; the dashboard reads the party vouchers through the last.
const char* kReadIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS stock_moves_doc ON stock_moves(doc_id);
CREATE INDEX IF NOT EXISTS stock_moves_item_cover ON stock_moves(item_id, date, qty_milli, value, doc_id);
CREATE INDEX IF NOT EXISTS journal_lines_account_cover ON journal_lines(account_id, entry_id, debit, credit);
CREATE INDEX IF NOT EXISTS journal_lines_party_cover ON journal_lines(party_id, entry_id, debit, credit)
  WHERE party_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS docs_party_kind ON docs(party_id, kind, number);
CREATE INDEX IF NOT EXISTS docs_noted ON docs(kind, number) WHERE note <> '';
CREATE INDEX IF NOT EXISTS docs_employee ON docs(employee_id, kind) WHERE employee_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS docs_party_vouchers ON docs(kind, voucher_type, party_id, total)
  WHERE kind IN ('receipt', 'payment') AND party_id IS NOT NULL;
)SQL";

struct Totals {
  const char* table;
  std::initializer_list<const char*> triggers;
  const char* create;
  const char* fill;
};

// Every account's debits and credits per day of its entries: a statement
// over ten years reads a few rows per account and day instead of every
// line. Journal lines and entries are never updated or deleted, so an
// insert is all there is to follow. A sum that would leave 64 bits becomes
// a real number in SQLite; the check refuses the line instead.
const Totals kAccountDayTotals{
    "account_day_totals",
    {"account_day_totals_add"},
    R"SQL(
CREATE TABLE account_day_totals (
  account_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  debit INTEGER NOT NULL CHECK (typeof(debit) = 'integer'),
  credit INTEGER NOT NULL CHECK (typeof(credit) = 'integer'),
  PRIMARY KEY (account_id, date)
) WITHOUT ROWID;
CREATE TRIGGER account_day_totals_add AFTER INSERT ON journal_lines BEGIN
  INSERT INTO account_day_totals (account_id, date, debit, credit)
  VALUES (NEW.account_id, (SELECT date FROM journal_entries WHERE id = NEW.entry_id), NEW.debit, NEW.credit)
  ON CONFLICT (account_id, date) DO UPDATE SET debit = debit + excluded.debit, credit = credit + excluded.credit;
END;
)SQL",
    "INSERT INTO account_day_totals (account_id, date, debit, credit) "
    "SELECT l.account_id, e.date, sum(l.debit), sum(l.credit) FROM journal_lines l "
    "JOIN journal_entries e ON e.id = l.entry_id GROUP BY l.account_id, e.date",
};

// Every item's moves per day, the quantities and values in and out apart
// as the stock report shows them (a move of no quantity changes only the
// value). Stock moves are never updated or deleted either.
const Totals kItemDayTotals{
    "item_day_totals",
    {"item_day_totals_add"},
    R"SQL(
CREATE TABLE item_day_totals (
  item_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  in_qty INTEGER NOT NULL CHECK (typeof(in_qty) = 'integer'),
  in_value INTEGER NOT NULL CHECK (typeof(in_value) = 'integer'),
  out_qty INTEGER NOT NULL CHECK (typeof(out_qty) = 'integer'),
  out_value INTEGER NOT NULL CHECK (typeof(out_value) = 'integer'),
  other_value INTEGER NOT NULL CHECK (typeof(other_value) = 'integer'),
  PRIMARY KEY (item_id, date)
) WITHOUT ROWID;
CREATE TRIGGER item_day_totals_add AFTER INSERT ON stock_moves BEGIN
  INSERT INTO item_day_totals (item_id, date, in_qty, in_value, out_qty, out_value, other_value)
  VALUES (NEW.item_id, NEW.date, max(NEW.qty_milli, 0), CASE WHEN NEW.qty_milli > 0 THEN NEW.value ELSE 0 END,
          max(-NEW.qty_milli, 0), CASE WHEN NEW.qty_milli < 0 THEN -NEW.value ELSE 0 END,
          CASE WHEN NEW.qty_milli = 0 THEN NEW.value ELSE 0 END)
  ON CONFLICT (item_id, date) DO UPDATE SET in_qty = in_qty + excluded.in_qty,
    in_value = in_value + excluded.in_value, out_qty = out_qty + excluded.out_qty,
    out_value = out_value + excluded.out_value, other_value = other_value + excluded.other_value;
END;
)SQL",
    "INSERT INTO item_day_totals (item_id, date, in_qty, in_value, out_qty, out_value, other_value) "
    "SELECT item_id, date, sum(max(qty_milli, 0)), sum(CASE WHEN qty_milli > 0 THEN value ELSE 0 END), "
    "sum(max(-qty_milli, 0)), sum(CASE WHEN qty_milli < 0 THEN -value ELSE 0 END), "
    "sum(CASE WHEN qty_milli = 0 THEN value ELSE 0 END) FROM stock_moves GROUP BY item_id, date",
};

// The number of documents of each kind, which the document list shows
// without counting a kind's rows on every page.
const Totals kDocCounts{
    "doc_counts",
    {"doc_counts_insert", "doc_counts_delete", "doc_counts_kind"},
    R"SQL(
CREATE TABLE doc_counts (kind TEXT PRIMARY KEY, n INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER doc_counts_insert AFTER INSERT ON docs BEGIN
  INSERT INTO doc_counts (kind, n) VALUES (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER doc_counts_delete AFTER DELETE ON docs BEGIN
  UPDATE doc_counts SET n = n - 1 WHERE kind = OLD.kind;
END;
CREATE TRIGGER doc_counts_kind AFTER UPDATE OF kind ON docs WHEN OLD.kind IS NOT NEW.kind BEGIN
  UPDATE doc_counts SET n = n - 1 WHERE kind = OLD.kind;
  INSERT INTO doc_counts (kind, n) VALUES (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET n = n + 1;
END;
)SQL",
    "INSERT INTO doc_counts (kind, n) SELECT kind, count(*) FROM docs GROUP BY kind",
};

Result<bool> object_exists(Conn& c, const char* type, const char* name) {
  return TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2)", type, name)) != 0;
}

Status totals_make(Conn& c, const Totals& t) {
  bool whole = TRY(object_exists(c, "table", t.table));
  for (const char* trigger : t.triggers)
    if (whole) whole = TRY(object_exists(c, "trigger", trigger));
  if (whole) return {};
  auto tx = TRY(Tx::begin(c));
  for (const char* trigger : t.triggers) TRYV(c.exec(("DROP TRIGGER IF EXISTS " + std::string(trigger)).c_str()));
  TRYV(c.exec(("DROP TABLE IF EXISTS " + std::string(t.table)).c_str()));
  TRYV(c.exec(t.create));
  TRYV(c.exec(t.fill));
  return tx.commit();
}

}  // namespace

Status read_aids_make(Conn& c) {
  TRYV(c.exec(kReadIndexes));
  TRYV(totals_make(c, kAccountDayTotals));
  TRYV(totals_make(c, kItemDayTotals));
  return totals_make(c, kDocCounts);
}
