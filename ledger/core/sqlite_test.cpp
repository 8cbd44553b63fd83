#include "ledger/core/sqlite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/core/try.h"

namespace {

using namespace std::chrono_literals;

// Two connections on one book, as the window and a script would hold it.
struct TwoConnections {
  TempDir dir;
  Conn a, b;
  TwoConnections() {
    auto first = db_init(dir.file("books.db"));
    EXPECT_TRUE(first) << error_text(first.error());
    a = std::move(*first);
    auto second = db_init(dir.file("books.db"));
    EXPECT_TRUE(second) << error_text(second.error());
    b = std::move(*second);
  }
  std::int64_t notes() { return *sql_i64(a, "SELECT count(*) FROM audit_log WHERE action = 'note'"); }
};

Status note(Conn& c) { return sql_run(c, "INSERT INTO audit_log (action) VALUES ('note')"); }

// What the second connection does while the first holds the write lock: it
// reads the books, then writes what it read from them.
struct Writer {
  const char* name;
  std::function<Status(Conn&)> write;
};

Status read_then_write(Conn& c) {
  const std::int64_t seen = TRY(sql_i64(c, "SELECT count(*) FROM audit_log"));
  return sql_run(c, "INSERT INTO audit_log (action, detail) VALUES ('note', ?1)", std::to_string(seen));
}

}  // namespace

// The first connection keeps its write open for a while; every kind of write
// of the second waits for it and then succeeds, even one that reads first.
TEST(Conn, AWriterWaitsForAnotherConnectionsWriteInsteadOfFailing) {
  const Writer writers[] = {
      {"a statement on its own", [](Conn& c) { return note(c); }},
      {"a transaction that reads before it writes",
       [](Conn& c) -> Status {
         auto tx = Tx::begin(c);
         if (!tx) return fail(tx.error());
         if (auto r = read_then_write(c); !r) return r;
         return tx->commit();
       }},
      {"a savepoint outside a transaction that reads before it writes",
       [](Conn& c) -> Status {
         auto sp = Savepoint::begin(c, "read_then_write");
         if (!sp) return fail(sp.error());
         if (auto r = read_then_write(c); !r) return r;
         return sp->release();
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    TwoConnections t;
    auto held = Tx::begin(t.a);
    ASSERT_TRUE(held);
    ASSERT_TRUE(note(t.a));
    Status second;
    const auto start = std::chrono::steady_clock::now();
    std::thread other([&] { second = w.write(t.b); });
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(held->commit());
    other.join();
    EXPECT_TRUE(second) << error_text(second.error());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(t.notes(), 2);
    EXPECT_FALSE(t.b.in_transaction());
  }
}

// Inside an open transaction a savepoint nests: released, its rows wait for
// the transaction; rolled back, they are gone and the transaction goes on.
TEST(Savepoint, NestsInsideAnOpenTransaction) {
  TwoConnections t;
  auto tx = Tx::begin(t.a);
  ASSERT_TRUE(tx);
  {
    auto kept = Savepoint::begin(t.a, "kept");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(note(t.a));
    ASSERT_TRUE(kept->release());
  }
  {
    auto undone = Savepoint::begin(t.a, "undone");
    ASSERT_TRUE(undone);
    ASSERT_TRUE(note(t.a));
  }
  EXPECT_TRUE(t.a.in_transaction());
  EXPECT_EQ(*sql_i64(t.b, "SELECT count(*) FROM audit_log WHERE action = 'note'"), 0);
  ASSERT_TRUE(tx->commit());
  EXPECT_EQ(*sql_i64(t.b, "SELECT count(*) FROM audit_log WHERE action = 'note'"), 1);
}

// Outside a transaction a savepoint is the transaction: released, it is
// committed; dropped, nothing stays.
TEST(Savepoint, OutsideATransactionCommitsOrRollsBackItself) {
  TwoConnections t;
  {
    auto dropped = Savepoint::begin(t.a, "dropped");
    ASSERT_TRUE(dropped);
    ASSERT_TRUE(note(t.a));
  }
  EXPECT_FALSE(t.a.in_transaction());
  EXPECT_EQ(t.notes(), 0);
  auto kept = Savepoint::begin(t.a, "kept");
  ASSERT_TRUE(kept);
  ASSERT_TRUE(note(t.a));
  ASSERT_TRUE(kept->release());
  EXPECT_FALSE(t.a.in_transaction());
  EXPECT_EQ(*sql_i64(t.b, "SELECT count(*) FROM audit_log WHERE action = 'note'"), 1);
}

// A file the program makes for itself is never written through a link at
// its name: the open is refused and the link's target neither created nor
// changed. A link among the folders above is followed, as for the live books.
TEST(Conn, ALinkAtTheNameIsRefusedWhereTheProgramMakesTheFile) {
  namespace fs = std::filesystem;
  TempDir dir, elsewhere;
  {
    auto target = db_init(elsewhere.file("books.db"));
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->exec("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  const auto before = fs::last_write_time(elsewhere.path / "books.db");
  fs::create_symlink(elsewhere.path / "books.db", dir.path / "to-books.db");
  fs::create_symlink(elsewhere.path / "missing.db", dir.path / "to-missing.db");
  fs::create_symlink(elsewhere.path, dir.path / "folder");
  const std::string refused = "خطأ في قاعدة البيانات: unable to open database file";

  for (const char* name : {"to-books.db", "to-missing.db"}) {
    SCOPED_TRACE(name);
    auto opened = db_init(dir.file(name), Links::refuse);
    ASSERT_FALSE(opened);
    EXPECT_EQ(error_text(opened.error()), refused);
    auto existing = Conn::open(dir.file(name), /*create=*/false, /*read_only=*/false, Links::refuse);
    EXPECT_FALSE(existing);
  }
  EXPECT_FALSE(fs::exists(elsewhere.path / "missing.db"));
  EXPECT_EQ(fs::last_write_time(elsewhere.path / "books.db"), before);
  EXPECT_FALSE(fs::exists(elsewhere.path / "books.db-wal"));

  auto through_folder = db_init((dir.path / "folder" / "new.db").string(), Links::refuse);
  ASSERT_TRUE(through_folder) << error_text(through_folder.error());
  EXPECT_TRUE(fs::exists(elsewhere.path / "new.db"));
  // The live books may be reached through a link of the user's.
  EXPECT_TRUE(db_init(dir.file("to-books.db")));
}
