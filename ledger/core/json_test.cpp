/*
 * Tests the nesting check that runs on raw JSON text, with limits on both sides of the real depth.
 */
#include "ledger/core/json.h"

#include <gtest/gtest.h>

namespace {

// Brackets count only outside texts, and a text ends only at a quote that no
// backslash escapes.
TEST(JsonDepth, CountsTheBracketsOutsideTexts) {
  // In the case with two backslashes before the quote, the pair is one escaped backslash, so the
  // text ends there and the brackets after it reach depth 3. Closing brackets may take the depth
  // below zero: five of them and then three openings end at -2.
  const struct {
    const char* text;
    int max;
    bool within;
  } cases[] = {
      {"", 0, true},
      {"42", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {R"({"a":[{"b":[]}]})", 4, true},
      {R"({"a":[{"b":[]}]})", 3, false},
      {R"(["[[[[", "{{{{"])", 1, true},
      {R"(["\"[[[["])", 1, true},
      {R"(["\\", [[]]])", 2, false},
      {R"(["\\\"[[", []])", 2, true},
      {"]]]]][[[", 3, true},
      {"[[[[", 3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(json_depth_within(c.text, c.max), c.within) << c.text << " within " << c.max;
  // Exactly 64 levels pass and 65 fail, so the limit itself is allowed.
  EXPECT_TRUE(json_depth_within(std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']')));
  EXPECT_FALSE(json_depth_within(std::string(kJsonMaxDepth + 1, '[') + std::string(kJsonMaxDepth + 1, ']')));
}

}  // namespace
