#include "ledger/core/snapshot_readers.h"

#include <gtest/gtest.h>

#include "ledger/core/books_fixture.h"

namespace {

std::int64_t docs_count(Conn& c) {
  auto n = sql_i64(c, "SELECT count(*) FROM docs");
  EXPECT_TRUE(n) << error_text(n.error());
  return n ? *n : -1;
}

Status doc_add(Conn& c, int number) {
  return sql_run(c, "INSERT INTO docs (kind, number, date) VALUES ('journal', ?1, '2025-01-01')", number);
}

}  // namespace

TEST(SnapshotReaders, AllReadTheStateOfTheMomentTheyWereOpened) {
  Books b;
  ASSERT_TRUE(doc_add(b.c, 1));
  auto readers = snapshot_readers(b.c, 3);
  ASSERT_EQ(readers.size(), 3u);
  EXPECT_FALSE(b.c.in_transaction());
  // A commit after the opening is seen by none of them.
  ASSERT_TRUE(doc_add(b.c, 2));
  EXPECT_EQ(docs_count(b.c), 2);
  for (Conn& r : readers) EXPECT_EQ(docs_count(r), 1);
  // They only read.
  EXPECT_FALSE(doc_add(readers[0], 3));
}

TEST(SnapshotReaders, NoneWhenOneStateCannotBeHad) {
  {
    auto memory = Conn::open(":memory:");
    ASSERT_TRUE(memory);
    EXPECT_TRUE(snapshot_readers(*memory, 2).empty());
  }
  Books b;
  {
    // Another connection holds the write lock: a commit could fall between
    // the readers' first reads.
    auto other = Conn::open(b.dir.file("books.db"));
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    EXPECT_TRUE(snapshot_readers(b.c, 2).empty());
    EXPECT_FALSE(b.c.in_transaction());
  }
  // Inside the caller's own transaction.
  ASSERT_TRUE(b.c.exec("BEGIN"));
  EXPECT_TRUE(snapshot_readers(b.c, 2).empty());
  ASSERT_TRUE(b.c.exec("ROLLBACK"));
  EXPECT_EQ(snapshot_readers(b.c, 2).size(), 2u);
}
