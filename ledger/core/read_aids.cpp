#include "ledger/core/read_aids.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "ledger/core/try.h"

namespace {

// The covering indexes on the journal lines let the statements sum an
// account's or a party's lines without fetching each line's row (with its
// memo). The document list's search finds a party's documents of a kind,
// and the few with a note or an employee, through the three docs indexes
// after them; the dashboard reads the party vouchers through the last. An
// employee's balances read the employee's lines of an account from the
// last index without each line's row.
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
CREATE INDEX IF NOT EXISTS journal_lines_employee_cover ON journal_lines(employee_id, account_id, entry_id, debit, credit)
  WHERE employee_id IS NOT NULL;
)SQL";

// A family of running totals: its table, the triggers that keep it, the
// statements that make both, and the one that fills the table from the rows.
struct Totals {
  std::string table;
  std::vector<std::string> triggers;
  std::string create;
  std::string fill;
};

// Running totals kept per day, per month and per year, each level a family
// of its own: a statement sums a period from a few rows of each level (the
// whole years, then the whole months, then the days) instead of a row per
// day of ten years. Each level's table is keyed by the family's key and its
// period, the day's date or the first 7 or 4 characters of it; every value
// column is a sum, and a sum that would leave 64 bits (SQLite would make it
// an inexact real number) refuses the row it would count instead.
struct Level {
  const char* name;
  const char* column;
  int length;  // of the date's text; 0 for the whole date
};
constexpr Level kDay{"day", "date", 0};
constexpr Level kMonth{"month", "month", 7};
constexpr Level kYear{"year", "year", 4};

// Rows that a change to the books adds to the totals: `keys`, `date` and
// `values` are expressions (on NEW or OLD, or on `from`, a FROM ... WHERE
// clause or a bare WHERE one), one row of totals for each row they give.
struct Add {
  const char* name;
  const char* on;    // "AFTER INSERT ON t"
  const char* when;  // a condition, or ""
  const char* keys;
  const char* date;
  const char* values;
  const char* from;  // "" for one row
};

// A change after which the totals are made again from the rows, within the
// change's own statement: one the program never makes, such as a party's
// kind changed, which moves many rows of totals at once.
struct Refill {
  const char* name;
  const char* on;  // "AFTER UPDATE OF k ON t WHEN ..."
};

struct Leveled {
  const char* family;
  const char* key_defs;   // "account_id INTEGER NOT NULL"
  const char* key_names;  // "account_id"
  std::initializer_list<const char*> values;
  std::initializer_list<Add> adds;
  std::initializer_list<Refill> refills;
  // Every row that the totals sum, its columns named after the keys, then
  // `date`, then the values.
  const char* rows;
};

std::string period_of(const Level& l, const std::string& date) {
  return l.length == 0 ? date : "substr(" + date + ", 1, " + std::to_string(l.length) + ")";
}

std::string joined(std::initializer_list<const char*> names, const std::string& before, const std::string& after) {
  std::string out;
  for (const char* n : names) {
    if (!out.empty()) out += ", ";
    out += before + n + after;
  }
  return out;
}

std::string sum_of_rows(const Leveled& f, const Level& l, const std::string& source) {
  return "SELECT " + std::string(f.key_names) + ", " + period_of(l, "date") + ", " + joined(f.values, "sum(", ")") +
         " FROM " + source + " GROUP BY " + f.key_names + ", " + period_of(l, "date");
}

Totals leveled(const Leveled& f, const Level& l) {
  Totals t;
  t.table = std::string(f.family) + "_" + l.name + "_totals";
  const std::string columns = std::string(f.key_names) + ", " + l.column + ", " + joined(f.values, "", "");
  t.create = "CREATE TABLE " + t.table + " (" + f.key_defs + ", " + l.column + " TEXT NOT NULL, ";
  for (const char* v : f.values)
    t.create += std::string(v) + " INTEGER NOT NULL CHECK (typeof(" + v + ") = 'integer'), ";
  t.create += "PRIMARY KEY (" + std::string(f.key_names) + ", " + l.column + ")) WITHOUT ROWID;\n";
  std::string set;  // v = v + excluded.v, for each value
  for (const char* v : f.values) {
    if (!set.empty()) set += ", ";
    set += std::string(v) + " = " + v + " + excluded." + v;
  }
  for (const Add& a : f.adds) {
    const std::string name = t.table + "_" + a.name;
    t.triggers.push_back(name);
    t.create += "CREATE TRIGGER " + name + " " + a.on + (*a.when ? std::string(" WHEN ") + a.when : "") +
                " BEGIN\n  INSERT INTO " + t.table + " (" + columns + ") SELECT " + a.keys + ", " +
                period_of(l, a.date) + ", " + a.values + " " + (*a.from ? a.from : "WHERE true") +
                "\n  ON CONFLICT (" + f.key_names + ", " + l.column + ") DO UPDATE SET " + set + ";\nEND;\n";
  }
  const std::string refill = "INSERT INTO " + t.table + " (" + columns + ") " +
                             sum_of_rows(f, l, "(" + std::string(f.rows) + ")");
  for (const Refill& r : f.refills) {
    const std::string name = t.table + "_" + r.name;
    t.triggers.push_back(name);
    t.create += "CREATE TRIGGER " + name + " " + r.on + " BEGIN\n  DELETE FROM " + t.table + ";\n  " + refill +
                ";\nEND;\n";
  }
  // The day's level from the rows; the others from the day's, made first.
  t.fill = l.length == 0 ? refill
                         : "INSERT INTO " + t.table + " (" + columns + ") " +
                               sum_of_rows(f, l, std::string(f.family) + "_day_totals");
  return t;
}

// Every account's debits and credits: a statement over ten years reads a
// few rows per account instead of every line. Journal lines and entries are
// never updated or deleted, so an insert is all there is to follow.
const Leveled kAccountTotals{
    "account",
    "account_id INTEGER NOT NULL",
    "account_id",
    {"debit", "credit"},
    {{"add", "AFTER INSERT ON journal_lines", "", "NEW.account_id",
      "(SELECT date FROM journal_entries WHERE id = NEW.entry_id)", "NEW.debit, NEW.credit", ""}},
    {},
    "SELECT l.account_id AS account_id, e.date AS date, l.debit AS debit, l.credit AS credit "
    "FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id",
};

// Every item's moves, the quantities and values in and out apart as the
// stock report shows them (a move of no quantity changes only the value).
// Stock moves are never updated or deleted either.
const Leveled kItemTotals{
    "item",
    "item_id INTEGER NOT NULL",
    "item_id",
    {"in_qty", "in_value", "out_qty", "out_value", "other_value"},
    {{"add", "AFTER INSERT ON stock_moves", "", "NEW.item_id", "NEW.date",
      "max(NEW.qty_milli, 0), CASE WHEN NEW.qty_milli > 0 THEN NEW.value ELSE 0 END, max(-NEW.qty_milli, 0), "
      "CASE WHEN NEW.qty_milli < 0 THEN -NEW.value ELSE 0 END, CASE WHEN NEW.qty_milli = 0 THEN NEW.value ELSE 0 END",
      ""}},
    {},
    "SELECT item_id, date, max(qty_milli, 0) AS in_qty, CASE WHEN qty_milli > 0 THEN value ELSE 0 END AS in_value, "
    "max(-qty_milli, 0) AS out_qty, CASE WHEN qty_milli < 0 THEN -value ELSE 0 END AS out_value, "
    "CASE WHEN qty_milli = 0 THEN value ELSE 0 END AS other_value FROM stock_moves",
};

// Every party's debits, credits and number of lines, for the balances of
// the parties over all time or up to a date.
const Leveled kPartyTotals{
    "party",
    "party_id INTEGER NOT NULL",
    "party_id",
    {"debit", "credit", "lines"},
    {{"add", "AFTER INSERT ON journal_lines", "NEW.party_id IS NOT NULL", "NEW.party_id",
      "(SELECT date FROM journal_entries WHERE id = NEW.entry_id)", "NEW.debit, NEW.credit, 1", ""}},
    {},
    "SELECT l.party_id AS party_id, e.date AS date, l.debit AS debit, l.credit AS credit, 1 AS lines "
    "FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id WHERE l.party_id IS NOT NULL",
};

// A document of these kinds or a reversal, before or after a change: the
// documents whose change can move the totals below.
#define SALES_OR_REVERSAL(row) \
  "(" row ".kind IN ('sale', 'sale_return') OR " row ".voucher_type = 'reversal')"
#define TRADE_OR_REVERSAL(row) \
  "(" row ".kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') OR " row ".voucher_type = 'reversal')"
#define VOIDED(doc) "EXISTS (SELECT 1 FROM docs r WHERE r.ref_doc_id = " doc " AND r.voucher_type = 'reversal')"
// The columns of a document that place it, or tie it to the one it voids.
#define PLACE_CHANGED                                                                                    \
  "(OLD.id IS NOT NEW.id OR OLD.kind IS NOT NEW.kind OR OLD.party_id IS NOT NEW.party_id OR "          \
  "OLD.date IS NOT NEW.date OR OLD.voucher_type IS NOT NEW.voucher_type OR OLD.ref_doc_id IS NOT NEW.ref_doc_id)"
#define PLACE_COLUMNS "id, kind, party_id, date, voucher_type, ref_doc_id"

// Each party's net sales (sales less returns, before VAT, after the
// document's discount) by the invoice's date, voided invoices left out
// whatever their reversal's date: the dashboard's best customers. A sale's
// subtotal is written after its row, and voiding takes the invoice off.
const Leveled kPartySalesTotals{
    "party_sales",
    "party_id INTEGER NOT NULL",
    "party_id",
    {"amount"},
    {{"add", "AFTER INSERT ON docs", "NEW.kind IN ('sale', 'sale_return') AND NEW.party_id IS NOT NULL",
      "NEW.party_id", "NEW.date", "CASE WHEN NEW.kind = 'sale' THEN NEW.subtotal ELSE -NEW.subtotal END",
      "WHERE NOT " VOIDED("NEW.id")},
     {"subtotal", "AFTER UPDATE OF subtotal ON docs",
      "NEW.kind IN ('sale', 'sale_return') AND NEW.party_id IS NOT NULL AND OLD.subtotal IS NOT NEW.subtotal "
      "AND NOT " PLACE_CHANGED,
      "NEW.party_id", "NEW.date",
      "CASE WHEN NEW.kind = 'sale' THEN NEW.subtotal - OLD.subtotal ELSE OLD.subtotal - NEW.subtotal END",
      "WHERE NOT " VOIDED("NEW.id")},
     {"void", "AFTER INSERT ON docs", "NEW.voucher_type = 'reversal'", "o.party_id", "o.date",
      "CASE WHEN o.kind = 'sale' THEN -o.subtotal ELSE o.subtotal END",
      "FROM docs o WHERE o.id = NEW.ref_doc_id AND o.kind IN ('sale', 'sale_return') AND o.party_id IS NOT NULL"}},
    {{"moved", "AFTER UPDATE OF " PLACE_COLUMNS " ON docs WHEN " PLACE_CHANGED " AND (" SALES_OR_REVERSAL(
         "OLD") " OR " SALES_OR_REVERSAL("NEW") ")"},
     {"gone", "AFTER DELETE ON docs WHEN " SALES_OR_REVERSAL("OLD")}},
    "SELECT d.party_id AS party_id, d.date AS date, "
    "CASE WHEN d.kind = 'sale' THEN d.subtotal ELSE -d.subtotal END AS amount FROM docs d "
    "WHERE d.kind IN ('sale', 'sale_return') AND d.party_id IS NOT NULL AND NOT " VOIDED("d.id"),
};

// Each item's net quantity and amount sold, by the invoice's date, voided
// invoices left out: the dashboard's best items.
const Leveled kItemSalesTotals{
    "item_sales",
    "item_id INTEGER NOT NULL",
    "item_id",
    {"qty", "amount"},
    {{"add", "AFTER INSERT ON doc_lines", "NEW.item_id IS NOT NULL", "NEW.item_id", "d.date",
      "CASE WHEN d.kind = 'sale' THEN NEW.qty_milli ELSE -NEW.qty_milli END, "
      "CASE WHEN d.kind = 'sale' THEN NEW.amount ELSE -NEW.amount END",
      "FROM docs d WHERE d.id = NEW.doc_id AND d.kind IN ('sale', 'sale_return') AND NOT " VOIDED("d.id")},
     {"void", "AFTER INSERT ON docs", "NEW.voucher_type = 'reversal'", "l.item_id", "o.date",
      "CASE WHEN o.kind = 'sale' THEN -l.qty_milli ELSE l.qty_milli END, "
      "CASE WHEN o.kind = 'sale' THEN -l.amount ELSE l.amount END",
      "FROM docs o JOIN doc_lines l ON l.doc_id = o.id WHERE o.id = NEW.ref_doc_id "
      "AND o.kind IN ('sale', 'sale_return') AND l.item_id IS NOT NULL"}},
    {{"moved", "AFTER UPDATE OF " PLACE_COLUMNS " ON docs WHEN " PLACE_CHANGED " AND (" SALES_OR_REVERSAL(
         "OLD") " OR " SALES_OR_REVERSAL("NEW") ")"},
     {"gone", "AFTER DELETE ON docs WHEN " SALES_OR_REVERSAL("OLD")},
     {"line_changed", "AFTER UPDATE ON doc_lines"},
     {"line_gone", "AFTER DELETE ON doc_lines"}},
    "SELECT l.item_id AS item_id, d.date AS date, "
    "CASE WHEN d.kind = 'sale' THEN l.qty_milli ELSE -l.qty_milli END AS qty, "
    "CASE WHEN d.kind = 'sale' THEN l.amount ELSE -l.amount END AS amount FROM docs d "
    "JOIN doc_lines l ON l.doc_id = d.id WHERE d.kind IN ('sale', 'sale_return') AND l.item_id IS NOT NULL "
    "AND NOT " VOIDED("d.id"),
};

// The VAT and the amount before VAT of the trade documents of each kind by
// their date, less those of the voided ones by their reversal's date: the
// VAT summary and return of any period. Totals are written after the row.
const Leveled kTradeTotals{
    "trade",
    "kind TEXT NOT NULL",
    "kind",
    {"vat", "net"},
    {{"add", "AFTER INSERT ON docs", "NEW.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return')",
      "NEW.kind", "NEW.date", "NEW.vat, NEW.total - NEW.vat", ""},
     {"add_voided", "AFTER INSERT ON docs", "NEW.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return')",
      "NEW.kind", "r.date", "-NEW.vat, NEW.vat - NEW.total",
      "FROM docs r WHERE r.ref_doc_id = NEW.id AND r.voucher_type = 'reversal'"},
     {"totals", "AFTER UPDATE OF vat, total ON docs",
      "NEW.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') AND NOT " PLACE_CHANGED,
      "NEW.kind", "NEW.date", "NEW.vat - OLD.vat, (NEW.total - NEW.vat) - (OLD.total - OLD.vat)", ""},
     {"totals_voided", "AFTER UPDATE OF vat, total ON docs",
      "NEW.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') AND NOT " PLACE_CHANGED,
      "NEW.kind", "r.date", "OLD.vat - NEW.vat, (OLD.total - OLD.vat) - (NEW.total - NEW.vat)",
      "FROM docs r WHERE r.ref_doc_id = NEW.id AND r.voucher_type = 'reversal'"},
     {"void", "AFTER INSERT ON docs", "NEW.voucher_type = 'reversal'", "o.kind", "NEW.date",
      "-o.vat, o.vat - o.total",
      "FROM docs o WHERE o.id = NEW.ref_doc_id AND o.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return')"}},
    {{"moved", "AFTER UPDATE OF " PLACE_COLUMNS " ON docs WHEN " PLACE_CHANGED " AND (" TRADE_OR_REVERSAL(
         "OLD") " OR " TRADE_OR_REVERSAL("NEW") ")"},
     {"gone", "AFTER DELETE ON docs WHEN " TRADE_OR_REVERSAL("OLD")}},
    "SELECT kind, date, vat, total - vat AS net FROM docs "
    "WHERE kind IN ('sale', 'sale_return', 'purchase', 'purchase_return') "
    "UNION ALL SELECT d.kind, r.date, -d.vat, d.vat - d.total FROM docs r JOIN docs d ON d.id = r.ref_doc_id "
    "WHERE r.voucher_type = 'reversal' AND d.kind IN ('sale', 'sale_return', 'purchase', 'purchase_return')",
};

// The class of a cash line for the monthly summary's collections and
// payments: the party of its document (or of the document a reversal
// voids), "customer" also for a cash sale or return to no party, none for
// the rest. `e` is the line's entry.
#define CASH_CLASS_FROM                                                                                          \
  "FROM (SELECT CASE WHEN p.kind = 'customer' OR (p.id IS NULL AND coalesce(o.kind, d.kind) IN ('sale', "      \
  "'sale_return')) THEN 'customer' WHEN p.kind = 'supplier' THEN 'supplier' END AS class, e.date AS date "     \
  "FROM journal_entries e JOIN docs d ON d.id = e.doc_id "                                                     \
  "LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "                                   \
  "LEFT JOIN parties p ON p.id = coalesce(o.party_id, d.party_id) WHERE d.kind <> 'opening' AND "

// The lines of the cash accounts by that class and their entry's date.
const Leveled kCashTotals{
    "cash",
    "class TEXT NOT NULL",
    "class",
    {"amount"},
    {{"add", "AFTER INSERT ON journal_lines", "(SELECT is_cash FROM accounts WHERE id = NEW.account_id)", "x.class",
      "x.date", "NEW.debit - NEW.credit", CASH_CLASS_FROM "e.id = NEW.entry_id) x WHERE x.class IS NOT NULL"}},
    {{"account_changed", "AFTER UPDATE OF id, is_cash ON accounts WHEN OLD.id IS NOT NEW.id OR "
                         "OLD.is_cash IS NOT NEW.is_cash"},
     {"account_gone", "AFTER DELETE ON accounts"},
     {"party_changed", "AFTER UPDATE OF id, kind ON parties WHEN OLD.id IS NOT NEW.id OR OLD.kind IS NOT NEW.kind"},
     {"party_gone", "AFTER DELETE ON parties"},
     {"doc_changed", "AFTER UPDATE OF id, kind, party_id, voucher_type, ref_doc_id ON docs WHEN OLD.id IS NOT NEW.id OR "
                     "OLD.kind IS NOT NEW.kind OR OLD.party_id IS NOT NEW.party_id OR OLD.voucher_type IS NOT "
                     "NEW.voucher_type OR OLD.ref_doc_id IS NOT NEW.ref_doc_id"},
     {"doc_gone", "AFTER DELETE ON docs"}},
    "SELECT x.class AS class, x.date AS date, x.amount AS amount "
    "FROM (SELECT CASE WHEN p.kind = 'customer' OR (p.id IS NULL AND coalesce(o.kind, d.kind) IN ('sale', "
    "'sale_return')) THEN 'customer' WHEN p.kind = 'supplier' THEN 'supplier' END AS class, e.date AS date, "
    "l.debit - l.credit AS amount FROM journal_lines l JOIN accounts a ON a.id = l.account_id "
    "JOIN journal_entries e ON e.id = l.entry_id JOIN docs d ON d.id = e.doc_id "
    "LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
    "LEFT JOIN parties p ON p.id = coalesce(o.party_id, d.party_id) WHERE a.is_cash AND d.kind <> 'opening') x "
    "WHERE x.class IS NOT NULL",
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

// The number of parties of each kind, from which a new party's code is
// numbered without counting the kind's rows at every insert (a list import
// of thousands of customers would otherwise cost rows times book size).
const Totals kPartyCounts{
    "party_counts",
    {"party_counts_insert", "party_counts_delete", "party_counts_kind"},
    R"SQL(
CREATE TABLE party_counts (kind TEXT PRIMARY KEY, n INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER party_counts_insert AFTER INSERT ON parties BEGIN
  INSERT INTO party_counts (kind, n) VALUES (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER party_counts_delete AFTER DELETE ON parties BEGIN
  UPDATE party_counts SET n = n - 1 WHERE kind = OLD.kind;
END;
CREATE TRIGGER party_counts_kind AFTER UPDATE OF kind ON parties WHEN OLD.kind IS NOT NEW.kind BEGIN
  UPDATE party_counts SET n = n - 1 WHERE kind = OLD.kind;
  INSERT INTO party_counts (kind, n) VALUES (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET n = n + 1;
END;
)SQL",
    "INSERT INTO party_counts (kind, n) SELECT kind, count(*) FROM parties GROUP BY kind",
};

// What each party voucher of the kinds that settle invoices still has to
// allocate (its total less its allocations), kept only while it is not 0
// and the voucher is not voided: the dashboard's unallocated vouchers. A
// change to a voucher, to its allocations or to its reversal works its row
// out again from the rows.
#define VOUCHER_REST(id)                                                                                        \
  "DELETE FROM voucher_rests WHERE doc_id = " id ";\n"                                                          \
  "  INSERT INTO voucher_rests (doc_id, rest) SELECT d.id, d.total - coalesce((SELECT sum(a.amount) FROM "     \
  "allocations a WHERE a.payment_id = d.id), 0) FROM docs d WHERE d.id = " id " AND " VOUCHER_COUNTS ";\n"
#define VOUCHER_COUNTS                                                                                          \
  "d.party_id IS NOT NULL AND d.kind IN ('receipt', 'payment') AND d.voucher_type IN ('customer_receipt', "    \
  "'discount_allowed', 'bad_debt', 'supplier_payment', 'discount_earned') AND NOT " VOIDED("d.id")            \
  " AND d.total - coalesce((SELECT sum(a.amount) FROM allocations a WHERE a.payment_id = d.id), 0) <> 0"
#define VOUCHER_OR_REVERSAL(row) "(" row ".kind IN ('receipt', 'payment') OR " row ".voucher_type = 'reversal')"

const Totals kVoucherRests{
    "voucher_rests",
    {"voucher_rests_doc", "voucher_rests_void", "voucher_rests_doc_changed", "voucher_rests_doc_gone",
     "voucher_rests_allocated", "voucher_rests_allocation_changed", "voucher_rests_allocation_gone"},
    "CREATE TABLE voucher_rests (doc_id INTEGER PRIMARY KEY, rest INTEGER NOT NULL);\n"
    "CREATE TRIGGER voucher_rests_doc AFTER INSERT ON docs WHEN NEW.kind IN ('receipt', 'payment') BEGIN\n"
    "  " VOUCHER_REST("NEW.id") "END;\n"
    "CREATE TRIGGER voucher_rests_void AFTER INSERT ON docs WHEN NEW.voucher_type = 'reversal' BEGIN\n"
    "  " VOUCHER_REST("NEW.ref_doc_id") "END;\n"
    "CREATE TRIGGER voucher_rests_doc_changed AFTER UPDATE OF id, kind, party_id, voucher_type, ref_doc_id, total "
    "ON docs WHEN " VOUCHER_OR_REVERSAL("OLD") " OR " VOUCHER_OR_REVERSAL("NEW") " BEGIN\n"
    "  " VOUCHER_REST("OLD.id") "  " VOUCHER_REST("NEW.id") "  " VOUCHER_REST("OLD.ref_doc_id") "  " VOUCHER_REST(
        "NEW.ref_doc_id") "END;\n"
    "CREATE TRIGGER voucher_rests_doc_gone AFTER DELETE ON docs WHEN " VOUCHER_OR_REVERSAL("OLD") " BEGIN\n"
    "  " VOUCHER_REST("OLD.id") "  " VOUCHER_REST("OLD.ref_doc_id") "END;\n"
    "CREATE TRIGGER voucher_rests_allocated AFTER INSERT ON allocations BEGIN\n"
    "  " VOUCHER_REST("NEW.payment_id") "END;\n"
    "CREATE TRIGGER voucher_rests_allocation_changed AFTER UPDATE OF payment_id, amount ON allocations BEGIN\n"
    "  " VOUCHER_REST("OLD.payment_id") "  " VOUCHER_REST("NEW.payment_id") "END;\n"
    "CREATE TRIGGER voucher_rests_allocation_gone AFTER DELETE ON allocations BEGIN\n"
    "  " VOUCHER_REST("OLD.payment_id") "END;\n",
    "INSERT INTO voucher_rests (doc_id, rest) SELECT d.id, d.total - coalesce((SELECT sum(a.amount) FROM "
    "allocations a WHERE a.payment_id = d.id), 0) FROM docs d WHERE " VOUCHER_COUNTS,
};

Result<bool> object_exists(Conn& c, const char* type, const std::string& name) {
  return TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2)", type, name)) != 0;
}

Status totals_make(Conn& c, const Totals& t) {
  bool whole = TRY(object_exists(c, "table", t.table));
  for (const auto& trigger : t.triggers)
    if (whole) whole = TRY(object_exists(c, "trigger", trigger));
  if (whole) return {};
  auto tx = TRY(Tx::begin(c));
  for (const auto& trigger : t.triggers) TRYV(c.exec(("DROP TRIGGER IF EXISTS " + trigger).c_str()));
  TRYV(c.exec(("DROP TABLE IF EXISTS " + t.table).c_str()));
  TRYV(c.exec(t.create.c_str()));
  TRYV(c.exec(t.fill.c_str()));
  return tx.commit();
}

}  // namespace

Status read_aids_make(Conn& c) {
  TRYV(c.exec(kReadIndexes));
  for (const Leveled* f :
       {&kAccountTotals, &kItemTotals, &kPartyTotals, &kPartySalesTotals, &kItemSalesTotals, &kTradeTotals,
        &kCashTotals})
    for (const Level* l : {&kDay, &kMonth, &kYear}) TRYV(totals_make(c, leveled(*f, *l)));
  TRYV(totals_make(c, kDocCounts));
  TRYV(totals_make(c, kPartyCounts));
  return totals_make(c, kVoucherRests);
}
