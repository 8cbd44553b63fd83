// The key names are compared by: the table the interface reads too, and the
// SQL function through which the searches compare stored names.
#include "ledger/core/name_key.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "ledger/core/json.h"
#include "ledger/core/sqlite.h"

namespace {

Json load_cases() {
  std::ifstream in(std::string(VARLO_SOURCE_DIR) + "/tests/name_key_cases.json");
  EXPECT_TRUE(in.good()) << "tests/name_key_cases.json is missing";
  return Json::parse(in);
}

std::optional<std::string> key_in_sql(Conn& c, const std::string& sql) {
  auto st = c.prepare(sql);
  EXPECT_TRUE(st) << sql;
  if (!st) return std::nullopt;
  auto row = st->step();
  EXPECT_TRUE(row && *row) << sql;
  auto v = st->opt_text(0);
  EXPECT_TRUE(v) << sql;
  return v ? *v : std::nullopt;
}

}  // namespace

TEST(NameKey, GivesTheTableOfCasesTheInterfaceSharesInCodeAndInSql) {
  const Json json = load_cases();
  const Json& import_cases = json["normalize_name"];
  ASSERT_FALSE(import_cases.empty());
  for (const auto& k : import_cases) EXPECT_EQ(normalize_name(k[0].get<std::string>()), k[1].get<std::string>()) << k[0];

  const Json& search_cases = json["search_key"];
  ASSERT_FALSE(search_cases.empty());
  auto c = Conn::open(":memory:");
  ASSERT_TRUE(c);
  for (const auto& k : search_cases) {
    const std::string name = k[0].get<std::string>(), key = k[1].get<std::string>();
    EXPECT_EQ(search_key(name), key) << name;
    auto st = c->prepare("SELECT name_key(?1)");
    ASSERT_TRUE(st);
    st->bind_all(name);
    ASSERT_TRUE(st->step().value_or(false));
    EXPECT_EQ(st->text(0).value_or("?"), key) << name;
  }
}

TEST(NameKey, SqlFunctionTakesNullNumbersNulsAndBrokenText) {
  auto c = Conn::open(":memory:");
  ASSERT_TRUE(c);
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(NULL)"), std::nullopt);
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(1234)"), "1234");
  // A NUL inside a stored name is kept, not taken as its end.
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(CAST(x'41004243' AS TEXT))"), std::string("a\0bc", 4));
  // Bytes that are no UTF-8 (written by another program) still give a key.
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(CAST(x'41ff42' AS TEXT))"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(CAST(x'd8' AS TEXT))"), "\xEF\xBF\xBD");
  // أ and the first byte of a letter cut short.
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(CAST(x'd8a3d8' AS TEXT))"), "\xD8\xA7\xEF\xBF\xBD");
  EXPECT_EQ(key_in_sql(*c, "SELECT name_key(CAST(x'20d8a3c2a0' AS TEXT))"), "\xD8\xA7");
}
