#pragma once
// A thin RAII layer over SQLite's C API: one connection with a cache of
// prepared statements keyed by their SQL text, strict column getters (SQLite
// would silently coerce a value of another type), and transaction and
// savepoint guards. Every value is a bound parameter; no SQL is spliced.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "ledger/core/error.h"

class Conn;

// Whether a symbolic link standing at the file's own name is followed, or
// the open refused ("unable to open database file"). The live books may be
// reached through a link the user made; a file the program makes for itself
// beside them is refused, so that a link planted there cannot lead its
// writes elsewhere. Links in the folders above the file are followed either
// way, and SQLite never follows one at a journal, log or shared-memory file.
enum class Links { follow, refuse };

// How long a statement waits for another connection (the window and a script
// on one book, say) to finish its write before it fails with "database is
// locked".
inline constexpr int kBusyTimeoutMs = 10000;

// A prepared statement leased from a connection's cache. On destruction it is
// reset and its bindings cleared, so the next lease starts clean.
class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt(Stmt&& o) noexcept;
  Stmt& operator=(Stmt&& o) noexcept;
  ~Stmt();

  Stmt& bind(int index, std::int64_t v);
  Stmt& bind(int index, int v) { return bind(index, static_cast<std::int64_t>(v)); }
  Stmt& bind(int index, bool v) { return bind(index, static_cast<std::int64_t>(v ? 1 : 0)); }
  Stmt& bind(int index, double v);
  Stmt& bind(int index, std::string_view v);
  Stmt& bind(int index, const std::string& v) { return bind(index, std::string_view(v)); }
  Stmt& bind(int index, const char* v) { return bind(index, std::string_view(v)); }
  Stmt& bind(int index, std::nullptr_t);
  Stmt& bind(int index, std::nullopt_t) { return bind(index, nullptr); }
  Stmt& bind_blob(int index, const void* data, std::size_t size);
  template <class T>
  Stmt& bind(int index, const std::optional<T>& v) {
    if (v) return bind(index, *v);
    return bind(index, nullptr);
  }
  // Binds ?1, ?2, ... in order.
  template <class... A>
  Stmt& bind_all(const A&... args) {
    int i = 0;
    (bind(++i, args), ...);
    return *this;
  }

  // One step: true when a row is available, false when done.
  Result<bool> step();
  // Steps to the end, discarding any rows.
  Status run();

  int column_count() const;
  bool is_null(int col) const;
  int column_type(int col) const;
  Result<std::int64_t> i64(int col) const;
  Result<bool> boolean(int col) const;  // an integer, non-zero = true
  Result<double> real(int col) const;   // integer or real
  Result<std::string> text(int col) const;
  Result<std::optional<std::int64_t>> opt_i64(int col) const;
  Result<std::optional<std::string>> opt_text(int col) const;
  Result<std::string> blob(int col) const;

  sqlite3_stmt* raw() const { return stmt_; }

 private:
  friend class Conn;
  Stmt(sqlite3_stmt* s, bool* in_use, sqlite3* db) : stmt_(s), in_use_(in_use), db_(db) {}
  LedgerError type_error(int col, const char* expected) const;
  void release();
  sqlite3_stmt* stmt_ = nullptr;
  bool* in_use_ = nullptr;  // null for an uncached statement, finalized on release
  sqlite3* db_ = nullptr;
  int bind_rc_ = SQLITE_OK;
};

class Conn {
 public:
  Conn();
  Conn(Conn&&) noexcept;
  Conn& operator=(Conn&&) noexcept;
  ~Conn();

  // Opens without SQLITE_OPEN_URI, so a path starting with "file:" stays a
  // path, and without SQLite's own mutex: the program serialises all use.
  // The path is passed as the bytes it is. Every connection waits up to
  // kBusyTimeoutMs for a lock held by another.
  static Result<Conn> open(const std::string& path, bool create = true, bool read_only = false,
                           Links links = Links::follow);

  bool is_open() const;
  sqlite3* raw() const;
  void close();

  // Runs fixed SQL text (one or more statements, no data spliced in).
  Status exec(const char* sql);
  // A cached prepared statement; nested use of the same text gets a fresh one.
  Result<Stmt> prepare(std::string_view sql);

  std::int64_t last_insert_id() const;
  std::int64_t changes() const;
  bool in_transaction() const;
  std::string filename() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs a statement with its parameters, discarding rows.
template <class... A>
Status sql_run(Conn& c, std::string_view sql, const A&... args) {
  auto st = c.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind_all(args...);
  return st->run();
}

// First column of the first row as an integer; nullopt when there is no row.
template <class... A>
Result<std::optional<std::int64_t>> sql_opt_i64(Conn& c, std::string_view sql, const A&... args) {
  auto st = c.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind_all(args...);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<std::int64_t>{};
  return st->opt_i64(0);
}

// First column of the first row as an integer; the row must exist.
template <class... A>
Result<std::int64_t> sql_i64(Conn& c, std::string_view sql, const A&... args) {
  auto st = c.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind_all(args...);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::unexpected(error_db("query returned no row"));
  return st->i64(0);
}

template <class... A>
Result<std::optional<std::string>> sql_opt_text(Conn& c, std::string_view sql, const A&... args) {
  auto st = c.prepare(sql);
  if (!st) return std::unexpected(st.error());
  st->bind_all(args...);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<std::string>{};
  return st->opt_text(0);
}

// BEGIN IMMEDIATE on construction; ROLLBACK when destroyed uncommitted.
// A failed COMMIT is followed by ROLLBACK. The write lock is taken at the
// start: a transaction that read first and asked for it later could not wait
// for another writer (SQLite answers "database is locked" at once, since its
// snapshot would be stale).
class Tx {
 public:
  static Result<Tx> begin(Conn& c);
  Tx(Tx&& o) noexcept : c_(o.c_), open_(o.open_) { o.open_ = false; }
  Tx& operator=(Tx&&) = delete;
  ~Tx();
  Status commit();
  void rollback();

 private:
  explicit Tx(Conn& c) : c_(&c), open_(true) {}
  Conn* c_;
  bool open_;
};

// SAVEPOINT name inside an open transaction; ROLLBACK TO and RELEASE when
// destroyed unreleased. Outside a transaction it is a Tx (BEGIN IMMEDIATE,
// COMMIT on release), for the same reason. The name is a fixed identifier of
// the program, never data.
class Savepoint {
 public:
  static Result<Savepoint> begin(Conn& c, std::string name);
  Savepoint(Savepoint&& o) noexcept : c_(o.c_), name_(std::move(o.name_)), open_(o.open_), outer_(o.outer_) {
    o.open_ = false;
  }
  Savepoint& operator=(Savepoint&&) = delete;
  ~Savepoint();
  Status release();
  void rollback();

 private:
  Savepoint(Conn& c, std::string name, bool outer) : c_(&c), name_(std::move(name)), open_(true), outer_(outer) {}
  Conn* c_;
  std::string name_;
  bool open_;
  bool outer_;  // began the transaction itself
};
