/*
 * Checks the patterns as text and then lets an in-memory SQLite apply them, since a pattern works
 * only together with its ESCAPE clause. The last test covers patterns built from a name key.
 */
#include "ledger/master/like_pattern.h"

#include <gtest/gtest.h>

#include "ledger/core/sqlite.h"

TEST(LikePattern, EscapesWildcardsAndTrims) {
  // A backslash and a percent sign each get a backslash of their own, between the two open
  // wildcards. The last case has a no-break space and an ideographic space around the word,
  // written as bytes, and both are trimmed.
  struct Case {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"", "%%"},
      {"  \t ", "%%"},
      {" abc ", "%abc%"},
      {"100%", "%100\\%%"},
      {"a_b", "%a\\_b%"},
      {"a\\b", "%a\\\\b%"},
      // The backslash added before a wildcard is not doubled again.
      {"\\%", "%\\\\\\%%"},
      {"\xC2\xA0" "سعر\xE3\x80\x80", "%سعر%"},
  };
  for (const auto& k : cases) EXPECT_EQ(like_pattern(k.text), k.pattern) << k.text;
}

TEST(LikePattern, MatchesTheTextLiterallyAnywhere) {
  auto c = Conn::open(":memory:");
  ASSERT_TRUE(c);
  auto matches = [&](const char* value, const char* search) {
    auto st = c->prepare("SELECT ?1 LIKE ?2 ESCAPE '\\'");
    st->bind_all(value, like_pattern(search));
    EXPECT_TRUE(*st->step());
    return *st->i64(0) == 1;
  };
  struct Case {
    const char* value;
    const char* search;
    bool match;
  } cases[] = {
      {"cotton 100% pure", "100%", true},
      {"cotton 1000 pure", "100%", false},
      {"a_b", "a_b", true},
      {"axb", "a_b", false},
      {"c:\\dir", "c:\\d", true},
      {"c:dir", "c:\\d", false},
      {"anything", "", true},
      {"زيت ذرة", "ذرة", true},
  };
  for (const auto& k : cases) EXPECT_EQ(matches(k.value, k.search), k.match) << k.value << " / " << k.search;
}

TEST(NamePattern, EscapesTheKeyOfTheText) {
  // The key is made before escaping: Arabic digits become 0005, P becomes p, and a_b has no
  // underscore left to escape.
  struct Case {
    const char* text;
    const char* pattern;
  } cases[] = {
      {"", "%%"},
      {" أحمد ", "%احمد%"},
      {"P٠٠٠٥", "%p0005%"},
      {"100%", "%100\\%%"},
      // An underscore or hyphen is a space in a key, at either end too.
      {"a_b", "%a b%"},
      {"-1", "% 1%"},
      {"a\\b", "%a\\\\b%"},
  };
  for (const auto& k : cases) EXPECT_EQ(name_pattern(k.text), k.pattern) << k.text;
}
