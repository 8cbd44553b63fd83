#include "ledger/core/session.h"

#include <gtest/gtest.h>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

TEST(Session, SetReplacesAndClears) {
  TempDir dir;
  Conn c = std::move(*db_init(dir.file("books.db")));
  // No sign-in yet: no TEMP table, and no error.
  auto none = current_user_id(c);
  ASSERT_TRUE(none) << error_text(none.error());
  EXPECT_EQ(*none, std::nullopt);

  ASSERT_TRUE(session_set(c, 3));
  EXPECT_EQ(*current_user_id(c), 3);
  ASSERT_TRUE(session_set(c, 4));
  EXPECT_EQ(*current_user_id(c), 4);
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM temp.session"), 1);
  ASSERT_TRUE(session_set(c, std::nullopt));
  EXPECT_EQ(*current_user_id(c), std::nullopt);

  // It lives with the connection, never in the file.
  ASSERT_TRUE(session_set(c, 3));
  EXPECT_EQ(*sql_i64(c, "SELECT count(*) FROM main.sqlite_master WHERE name = 'session'"), 0);
  c.close();
  Conn again = std::move(*db_init(dir.file("books.db")));
  EXPECT_EQ(*current_user_id(again), std::nullopt);
}
