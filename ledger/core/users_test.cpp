/*
 * Checks the role texts, the reading of user rows and the user count. The row tests select literal
 * values instead of stored rows, so each column's type can be set freely without the table's
 * constraints getting in the way. The database tests each open a new database in their own
 * temporary folder.
 */
#include "ledger/core/users.h"

#include <gtest/gtest.h>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

TEST(Role, TextForms) {
  for (Role r : {Role::admin, Role::accountant, Role::cashier, Role::viewer})
    EXPECT_EQ(role_from_text(role_text(r)), r) << role_text(r);
  EXPECT_EQ(role_text(Role::accountant), "accountant");
  // Read from the database: anything but the exact first three is a viewer.
  for (const char* other : {"Admin", "ADMIN", "admin ", "owner", "", "viewer"})
    EXPECT_EQ(role_from_text(other), Role::viewer) << other;
}

TEST(UserRowMap, StrictColumns) {
  // Declared before the connection, so it is destroyed after it and the folder is removed last.
  TempDir dir;
  Conn c = std::move(*db_init(dir.file("books.db")));
  // An empty want means the row must be refused with a Db error. The cases separate odd values
  // from wrong types: the role 'owner' reads as viewer and an active of 2 as true, while '5' as an
  // id or '1' as active is refused.
  struct Case {
    const char* sql;
    std::optional<SessionUser> want;
  } cases[] = {
      {"SELECT 5, 'mona', 'cashier', 1", SessionUser{5, "mona", Role::cashier, true}},
      {"SELECT 6, 'sara', 'owner', 0", SessionUser{6, "sara", Role::viewer, false}},
      {"SELECT 7, 'ali', 'admin', 2", SessionUser{7, "ali", Role::admin, true}},
      {"SELECT '5', 'mona', 'admin', 1", std::nullopt},
      {"SELECT 5, NULL, 'admin', 1", std::nullopt},
      {"SELECT 5, 'mona', 3, 1", std::nullopt},
      {"SELECT 5, 'mona', 'admin', '1'", std::nullopt},
  };
  for (const auto& k : cases) {
    auto st = c.prepare(k.sql);
    ASSERT_TRUE(st);
    ASSERT_TRUE(*st->step());
    auto u = user_row_map(*st);
    if (k.want) {
      ASSERT_TRUE(u) << k.sql;
      EXPECT_EQ(*u, *k.want) << k.sql;
    } else {
      ASSERT_FALSE(u) << k.sql;
      EXPECT_EQ(u.error().kind, LedgerError::Kind::Db) << k.sql;
    }
  }
}

TEST(UsersCount, CountsRows) {
  TempDir dir;
  Conn c = std::move(*db_init(dir.file("books.db")));
  EXPECT_EQ(*users_count(c), 0);
  ASSERT_TRUE(sql_run(c, "INSERT INTO users (name, pass_hash, role, active) VALUES ('a', 'x', 'admin', 0)"));
  ASSERT_TRUE(sql_run(c, "INSERT INTO users (name, pass_hash, role) VALUES ('b', 'x', 'viewer')"));
  // The first user is inactive and still counted.
  EXPECT_EQ(*users_count(c), 2);
}
