#pragma once
// Test helper: a freshly created company database in a temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

struct Books {
  TempDir dir;
  Conn c;
  Books() {
    auto opened = db_init(dir.file("books.db"));
    if (!opened) ADD_FAILURE() << error_text(opened.error());
    else c = std::move(*opened);
  }
  std::int64_t count(const char* sql) {
    auto v = sql_i64(c, sql);
    EXPECT_TRUE(v) << sql;
    return v ? *v : -1;
  }
};
