/*
 * Keeps a second database with the same rows as the book and times writing them with plain
 * inserts, without the ledger's posting code. floor_open clones the book and notes the highest
 * rowid of each table. After each step floor_copy_new reads the rows above those marks, sorts them
 * by document, and writes each document in a transaction of its own under the clock. The marks
 * live in FloorCopy::copied and move forward as rows are read, so calls must follow the book step
 * by step.
 */
#include "bench/floor_copy.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <variant>

#include "ledger/core/schema.h"
#include "ledger/core/try.h"

namespace {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

// The tables a posting adds rows to, in an order that satisfies their
// references, and the column that names each row's document.
struct TableDef {
  const char* name;
  const char* doc_column;  // null: found through journal_entries
};
// journal_entries must come before journal_lines, whose documents are looked up through the
// entries already read. The empty name for fixed_assets matches no column, so its rows belong to
// no document.
constexpr TableDef kTables[] = {
    {"fixed_assets", ""},        {"docs", "id"},           {"journal_entries", "doc_id"},
    {"journal_lines", nullptr},  {"doc_lines", "doc_id"},  {"stock_moves", "doc_id"},
    {"allocations", "payment_id"}, {"asset_depreciation", "doc_id"}, {"asset_disposals", "doc_id"},
    {"payslips", "doc_id"},      {"audit_log", "doc_id"},
};

// doc[i] belongs to rows[i], and each row holds its values in the order of columns.
struct NewRows {
  std::vector<std::string> columns;
  std::vector<Row> rows;
  std::vector<std::optional<std::int64_t>> doc;  // per row
};

Value column_value(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_NULL: return std::monostate{};
    default: {
      // The text is fetched before its byte count, as SQLite asks. The count, not a terminator,
      // sets the length, so embedded zero bytes are kept.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
    }
  }
}

// The caller passes the same mark as after and high. after is a copy, so the query keeps the old
// bound while high rises.
Result<NewRows> rows_after(Conn& src, const TableDef& t, std::int64_t after, std::int64_t& high) {
  NewRows out;
  // rowid is selected in front of the table's own columns, so those start at index 1 and rowid is
  // not inserted again.
  auto st = TRY(src.prepare(std::string("SELECT rowid, * FROM ") + t.name + " WHERE rowid > ?1 ORDER BY rowid"));
  st.bind_all(after);
  sqlite3_stmt* raw = st.raw();
  int doc_col = -1;
  for (int i = 1; i < sqlite3_column_count(raw); ++i) {
    out.columns.emplace_back(sqlite3_column_name(raw, i));
    if (t.doc_column && out.columns.back() == t.doc_column) doc_col = i;
  }
  if (!t.doc_column) doc_col = 2;  // journal_lines: entry_id, mapped below
  while (TRY(st.step())) {
    high = std::max(high, TRY(st.i64(0)));
    Row r;
    for (int i = 1; i < sqlite3_column_count(raw); ++i) r.push_back(column_value(raw, i));
    // A document column that is NULL or not an integer leaves the row without a document.
    out.doc.push_back(doc_col > 0 && sqlite3_column_type(raw, doc_col) == SQLITE_INTEGER
                          ? std::optional<std::int64_t>(sqlite3_column_int64(raw, doc_col))
                          : std::nullopt);
    out.rows.push_back(std::move(r));
  }
  return out;
}

// For docs with columns id and total this gives "INSERT INTO docs (id, total) VALUES (?1, ?2)".
std::string insert_sql(const std::string& table, const std::vector<std::string>& columns) {
  std::string cols, marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    cols += (i ? ", " : "") + columns[i];
    marks += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  return "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
}

Status row_insert(Conn& dst, const std::string& sql, const Row& r) {
  auto st = TRY(dst.prepare(sql));
  for (std::size_t i = 0; i < r.size(); ++i) {
    // SQLite numbers its parameters from 1.
    const int at = static_cast<int>(i + 1);
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>)
            st.bind(at, nullptr);
          else
            st.bind(at, v);
        },
        r[i]);
  }
  return st.run();
}

}  // namespace

Result<FloorCopy> floor_open(Conn& src, const std::string& path) {
  std::error_code ec;
  // VACUUM INTO refuses a target that already has content, and a leftover -wal or -shm would not
  // belong to the new file. Errors go to ec, so a missing file is no failure.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  TRYV(sql_run(src, "VACUUM INTO ?1", path));
  FloorCopy f;
  f.dst = TRY(db_init(path));
  // The book must not change between the clone and these queries: a row added there would lie
  // below the mark and never be copied. An empty table starts at 0.
  for (const auto& t : kTables)
    f.copied[t.name] = TRY(sql_i64(src, std::string("SELECT coalesce(max(rowid), 0) FROM ") + t.name));
  return f;
}

Result<std::vector<FloorTime>> floor_copy_new(FloorCopy& f, Conn& src, const std::vector<PostedDoc>& docs) {
  struct Pending {
    std::string sql;
    Row row;
  };
  std::unordered_map<std::int64_t, std::vector<Pending>> by_doc;
  std::vector<Pending> loose;
  // Journal entry id to document id, filled from journal_entries and read for journal_lines.
  std::unordered_map<std::int64_t, std::int64_t> entry_doc;
  std::unordered_map<std::int64_t, bool> ours;
  for (const auto& d : docs) ours[d.id] = true;

  for (const auto& t : kTables) {
    std::int64_t& high = f.copied[t.name];
    NewRows nr = TRY(rows_after(src, t, high, high));
    if (nr.rows.empty()) continue;
    const std::string sql = insert_sql(t.name, nr.columns);
    for (std::size_t i = 0; i < nr.rows.size(); ++i) {
      std::optional<std::int64_t> doc = nr.doc[i];
      // Takes the entry id from the first column, before the row is moved away below.
      if (std::string_view(t.name) == "journal_entries")
        entry_doc[std::get<std::int64_t>(nr.rows[i][0])] = *doc;
      // For a journal line doc holds the entry id so far; it becomes the entry's document, or
      // nothing if the entry is not in this batch.
      if (!t.doc_column && doc) doc = entry_doc.count(*doc) ? std::optional(entry_doc[*doc]) : std::nullopt;
      if (doc && ours.count(*doc))
        by_doc[*doc].push_back({sql, std::move(nr.rows[i])});
      else
        loose.push_back({sql, std::move(nr.rows[i])});
    }
  }

  // Rows outside the step's documents go first and untimed, so that document rows can refer to
  // them, such as depreciation to a new fixed asset.
  if (!loose.empty()) {
    auto tx = TRY(Tx::begin(f.dst));
    for (const auto& p : loose) TRYV(row_insert(f.dst, p.sql, p.row));
    TRYV(tx.commit());
  }
  std::vector<FloorTime> times;
  for (const auto& d : docs) {
    // A document without rows gets an empty list and still a transaction and a time, so times
    // matches docs in length and order.
    const auto& rows = by_doc[d.id];
    // The CPU clock is read outside the wall clock at both ends. Preparing each insert and the
    // commit both count towards the time.
    const Nanos c0 = cpu_ns();
    const Nanos t0 = now_ns();
    auto tx = TRY(Tx::begin(f.dst));
    for (const auto& p : rows) TRYV(row_insert(f.dst, p.sql, p.row));
    TRYV(tx.commit());
    const Nanos t1 = now_ns();
    times.push_back({t1 - t0, cpu_ns() - c0});
  }
  return times;
}
