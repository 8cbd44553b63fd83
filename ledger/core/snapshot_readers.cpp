#include "ledger/core/snapshot_readers.h"

#include "ledger/core/try.h"

namespace {

Result<std::vector<Conn>> readers_open(Conn& c, const std::string& path, int n) {
  std::vector<Conn> out;
  // With the write lock held here, every reader's first read fixes its
  // snapshot at the last commit, the same for all. A lock held elsewhere is
  // not waited for: the caller can read alone at once.
  const std::int64_t timeout = TRY(sql_i64(c, "PRAGMA busy_timeout"));
  sqlite3_busy_timeout(c.raw(), 0);
  const Status locked = c.exec("BEGIN IMMEDIATE");
  sqlite3_busy_timeout(c.raw(), static_cast<int>(timeout));
  TRYV(locked);
  struct Release {
    Conn& c;
    ~Release() { (void)c.exec("ROLLBACK"); }
  } release{c};
  for (int i = 0; i < n; ++i) {
    Conn r = TRY(Conn::open(path, false, true));
    // Each reader passes once over its share of the rows: a page read is
    // seldom read again, and eight full page caches would only hold memory.
    TRYV(r.exec("PRAGMA cache_size = -256"));
    TRYV(r.exec("BEGIN"));
    TRYV(sql_i64(r, "SELECT count(*) FROM sqlite_master"));
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

std::vector<Conn> snapshot_readers(Conn& c, int n) {
  if (n < 1 || !c.is_open() || c.in_transaction()) return {};
  const std::string path = c.filename();
  if (path.empty()) return {};
  auto mode = sql_opt_text(c, "PRAGMA journal_mode");
  if (!mode || *mode != std::optional<std::string>("wal")) return {};
  auto readers = readers_open(c, path, n);
  if (!readers) return {};
  return std::move(*readers);
}
