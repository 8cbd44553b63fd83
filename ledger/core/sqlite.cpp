/*
 * Wraps SQLite handles in objects that own them. Conn::prepare leases a statement from the
 * connection's cache, the caller binds and steps it, and the Stmt's destructor hands it back by
 * clearing the in_use flag both share. Errors from binding are held until step, and the column
 * getters check the stored type before reading. Tx and Savepoint keep a pointer to their Conn and
 * roll back on destruction unless committed or released, so the Conn must stay in place and
 * outlive them.
 */
#include "ledger/core/sqlite.h"

#include <list>

#include "ledger/core/full_disk_vfs.h"
#include "ledger/core/sql_functions.h"

// ---- Stmt ----

Stmt::Stmt(Stmt&& o) noexcept : stmt_(o.stmt_), in_use_(o.in_use_), db_(o.db_), bind_rc_(o.bind_rc_) {
  // With stmt_ null, the moved-from object's release does nothing, so the lease is returned only
  // once.
  o.stmt_ = nullptr;
  o.in_use_ = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
  if (this != &o) {
    // The statement held so far is returned first; overwriting the pointers would leave its cache
    // entry marked in use for good.
    release();
    stmt_ = o.stmt_;
    in_use_ = o.in_use_;
    db_ = o.db_;
    bind_rc_ = o.bind_rc_;
    o.stmt_ = nullptr;
    o.in_use_ = nullptr;
  }
  return *this;
}

Stmt::~Stmt() { release(); }

// A cached statement goes back to the cache, ready for the next lease; an uncached one is
// finalized. Calling it again does nothing, as stmt_ is null by then.
void Stmt::release() {
  if (!stmt_) return;
  if (in_use_) {
    // The reset also ends the read a half-stepped query would otherwise keep open. Its return code
    // only repeats the last step's failure, so it is ignored.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *in_use_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
  in_use_ = nullptr;
}

// Lets bind calls be chained without checks: the first failure stays in the slot and later
// successes don't erase it. If ?3 is out of range and ?4 then binds well, step still reports the
// range error.
static void keep_first(int& slot, int rc) {
  if (slot == SQLITE_OK && rc != SQLITE_OK) slot = rc;
}

Stmt& Stmt::bind(int index, std::int64_t v) {
  keep_first(bind_rc_, sqlite3_bind_int64(stmt_, index, v));
  return *this;
}
Stmt& Stmt::bind(int index, double v) {
  keep_first(bind_rc_, sqlite3_bind_double(stmt_, index, v));
  return *this;
}
Stmt& Stmt::bind(int index, std::string_view v) {
  // A null pointer would bind SQL NULL, so an empty view without data is given "" and stays empty
  // text. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go at once.
  keep_first(bind_rc_, sqlite3_bind_text64(stmt_, index, v.data() ? v.data() : "", v.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8));
  return *this;
}
Stmt& Stmt::bind(int index, std::nullptr_t) {
  keep_first(bind_rc_, sqlite3_bind_null(stmt_, index));
  return *this;
}
Stmt& Stmt::bind_blob(int index, const void* data, std::size_t size) {
  keep_first(bind_rc_, sqlite3_bind_blob64(stmt_, index, data ? data : "", size, SQLITE_TRANSIENT));
  return *this;
}

Result<bool> Stmt::step() {
  if (bind_rc_ != SQLITE_OK) return fail(error_from_sqlite(sqlite3_errstr(bind_rc_)));
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message is taken before the reset, while the connection still holds this failure.
  LedgerError e = error_from_sqlite(db_);
  sqlite3_reset(stmt_);
  return fail(std::move(e));
}

Status Stmt::run() {
  for (;;) {
    auto r = step();
    if (!r) return fail(r.error());
    if (!*r) return {};
  }
}

int Stmt::column_count() const { return sqlite3_column_count(stmt_); }
int Stmt::column_type(int col) const { return sqlite3_column_type(stmt_, col); }
bool Stmt::is_null(int col) const { return column_type(col) == SQLITE_NULL; }

LedgerError Stmt::type_error(int col, const char* expected) const {
  // Indexed by SQLite's type codes, which run from 1 (integer) to 5 (null); slot 0 is a filler.
  static const char* names[] = {"?", "integer", "real", "text", "blob", "null"};
  int t = column_type(col);
  const char* name = t >= 1 && t <= 5 ? names[t] : "?";
  const char* cname = sqlite3_column_name(stmt_, col);
  return error_db(std::string("column ") + (cname ? cname : "?") + ": expected " + expected + ", found " + name);
}

Result<std::int64_t> Stmt::i64(int col) const {
  if (column_type(col) != SQLITE_INTEGER) return fail(type_error(col, "integer"));
  return sqlite3_column_int64(stmt_, col);
}

Result<bool> Stmt::boolean(int col) const {
  if (column_type(col) != SQLITE_INTEGER) return fail(type_error(col, "integer"));
  return sqlite3_column_int64(stmt_, col) != 0;
}

Result<double> Stmt::real(int col) const {
  int t = column_type(col);
  // An integer is accepted as well, so a stored 3 reads as 3.0; text such as "3" is refused.
  if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) return fail(type_error(col, "real"));
  return sqlite3_column_double(stmt_, col);
}

Result<std::string> Stmt::text(int col) const {
  if (column_type(col) != SQLITE_TEXT) return fail(type_error(col, "text"));
  const unsigned char* p = sqlite3_column_text(stmt_, col);
  // The length comes from SQLite and not from a terminator, so a NUL inside the text is kept.
  int n = sqlite3_column_bytes(stmt_, col);
  return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
}

Result<std::string> Stmt::blob(int col) const {
  int t = column_type(col);
  if (t != SQLITE_BLOB && t != SQLITE_NULL) return fail(type_error(col, "blob"));
  const void* p = sqlite3_column_blob(stmt_, col);
  int n = sqlite3_column_bytes(stmt_, col);
  return std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

Result<std::optional<std::int64_t>> Stmt::opt_i64(int col) const {
  // Only NULL becomes nullopt; a value of another type is still an error.
  if (is_null(col)) return std::optional<std::int64_t>{};
  auto v = i64(col);
  if (!v) return fail(v.error());
  return std::optional<std::int64_t>(*v);
}

Result<std::optional<std::string>> Stmt::opt_text(int col) const {
  if (is_null(col)) return std::optional<std::string>{};
  auto v = text(col);
  if (!v) return fail(v.error());
  return std::optional<std::string>(std::move(*v));
}

// ---- Conn ----

struct Conn::Impl {
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool in_use = false;
  };
  sqlite3* db = nullptr;
  // std::list keeps each entry's address stable for the leases' in_use flags.
  std::list<Cached> entries;
  // Points into entries, which is never shrunk while the connection is open: each distinct SQL
  // text keeps its statement until close.
  std::unordered_map<std::string, Cached*> by_sql;

  ~Impl() {
    // Cached statements are finalized here whether leased or not, so a Stmt from the cache must be
    // gone before its connection closes.
    for (auto& e : entries) sqlite3_finalize(e.stmt);
    if (db) sqlite3_close_v2(db);
  }
};

Conn::Conn() = default;
Conn::Conn(Conn&&) noexcept = default;
Conn& Conn::operator=(Conn&&) noexcept = default;
Conn::~Conn() = default;

Result<Conn> Conn::open(const std::string& path, bool create, bool read_only) {
  int flags = SQLITE_OPEN_NOMUTEX;
  if (read_only)
    flags |= SQLITE_OPEN_READONLY;
  else
    flags |= SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  // Debian's SQLite is built to read URIs even without the flag; a relative
  // name that looks like one is made explicitly relative so it stays a name.
  std::string name = path.starts_with("file:") ? "./" + path : path;
  full_disk_vfs_install();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when the open fails; it carries the message and
    // still has to be closed.
    LedgerError e = db ? error_from_sqlite(db) : error_from_sqlite(sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return fail(std::move(e));
  }
  sqlite3_extended_result_codes(db, 0);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (int frc = sql_functions_register(db); frc != SQLITE_OK) {
    LedgerError e = error_from_sqlite(sqlite3_errstr(frc));
    // No Impl owns the handle yet, so this path closes it by hand.
    sqlite3_close_v2(db);
    return fail(std::move(e));
  }
  Conn c;
  c.impl_ = std::make_unique<Impl>();
  c.impl_->db = db;
  return c;
}

bool Conn::is_open() const { return impl_ && impl_->db; }
sqlite3* Conn::raw() const { return impl_ ? impl_->db : nullptr; }
void Conn::close() { impl_.reset(); }

Status Conn::exec(const char* sql) {
  if (!is_open()) return fail(error_db("database is closed"));
  char* err = nullptr;
  int rc = sqlite3_exec(impl_->db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // Copied into a string before the buffer it came from is freed.
    std::string text = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return fail(error_from_sqlite(text));
  }
  return {};
}

Result<Stmt> Conn::prepare(std::string_view sql) {
  if (!is_open()) return fail(error_db("database is closed"));
  std::string key(sql);
  auto it = impl_->by_sql.find(key);
  // A free entry is leased again without parsing. If a loop over "SELECT a" prepares "SELECT a"
  // again inside, the entry is busy, and the inner use gets its own statement, so the outer cursor
  // doesn't move.
  if (it != impl_->by_sql.end() && !it->second->in_use) {
    it->second->in_use = true;
    return Stmt(it->second->stmt, &it->second->in_use, impl_->db);
  }
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(impl_->db, sql.data(), static_cast<int>(sql.size()),
                              it == impl_->by_sql.end() ? SQLITE_PREPARE_PERSISTENT : 0, &s, nullptr);
  if (rc != SQLITE_OK) return fail(error_from_sqlite(impl_->db));
  // SQLite reports success with no statement for blank or comment-only text.
  if (!s) return fail(error_db("empty statement"));
  if (it != impl_->by_sql.end()) return Stmt(s, nullptr, impl_->db);  // nested use: an uncached copy
  // A statement left unfinalized would keep the connection from ever closing.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
  impl_->entries.push_back({s, true});
  // From here the entry in the list owns the statement, and Impl's destructor finalizes it even if
  // the map insertion throws.
  owned.release();
  Impl::Cached* entry = &impl_->entries.back();
  impl_->by_sql.emplace(std::move(key), entry);
  return Stmt(s, &entry->in_use, impl_->db);
}

std::int64_t Conn::last_insert_id() const { return sqlite3_last_insert_rowid(raw()); }
std::int64_t Conn::changes() const { return sqlite3_changes64(raw()); }
bool Conn::in_transaction() const { return raw() && sqlite3_get_autocommit(raw()) == 0; }
std::string Conn::filename() const {
  const char* f = raw() ? sqlite3_db_filename(raw(), "main") : nullptr;
  return f ? f : "";
}

// ---- Tx ----

Result<Tx> Tx::begin(Conn& c) {
  auto r = c.exec("BEGIN IMMEDIATE");
  if (!r) return fail(r.error());
  return Tx(c);
}

Tx::~Tx() { rollback(); }

void Tx::rollback() {
  if (!open_) return;
  open_ = false;
  // Some errors, a full disk among them, can make SQLite end the transaction itself; a ROLLBACK
  // would then only fail.
  if (c_->in_transaction()) (void)c_->exec("ROLLBACK");
}

Status Tx::commit() {
  if (!open_) return fail(error_db("transaction is not open"));
  auto r = c_->exec("COMMIT");
  // A COMMIT that fails may leave the transaction open, still holding the write lock, so it is
  // undone at once.
  if (!r) {
    rollback();
    return r;
  }
  open_ = false;
  return {};
}

// ---- Savepoint ----

Result<Savepoint> Savepoint::begin(Conn& c, std::string name) {
  // Decided once and remembered in outer_, because rollback and release must end exactly what was
  // begun here.
  const bool outer = !c.in_transaction();
  const std::string sql = outer ? "BEGIN IMMEDIATE" : "SAVEPOINT " + name;
  auto r = c.exec(sql.c_str());
  if (!r) return fail(r.error());
  return Savepoint(c, std::move(name), outer);
}

Savepoint::~Savepoint() { rollback(); }

// In the nested case ROLLBACK TO undoes the changes but leaves the savepoint on the stack; the
// RELEASE after it takes it off, and the enclosing transaction goes on.
void Savepoint::rollback() {
  if (!open_) return;
  open_ = false;
  if (outer_) {
    if (c_->in_transaction()) (void)c_->exec("ROLLBACK");
    return;
  }
  (void)c_->exec(("ROLLBACK TO " + name_).c_str());
  (void)c_->exec(("RELEASE " + name_).c_str());
}

Status Savepoint::release() {
  if (!open_) return fail(error_db("savepoint is not open"));
  // A nested RELEASE makes nothing durable: its changes still stand or fall with the outer
  // transaction.
  const std::string sql = outer_ ? "COMMIT" : "RELEASE " + name_;
  auto r = c_->exec(sql.c_str());
  if (!r) {
    rollback();
    return r;
  }
  open_ = false;
  return {};
}
