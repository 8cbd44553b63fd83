/*
 * Feeds request_body_read from in-memory sources and checks its size limit and its handling of
 * failed reads. Source keeps count of the bytes it gave, so the tests can see how far the reading
 * went as well as what it returned.
 */
#include "import/upload_limit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A body of `size` bytes handed out in pieces, counting what was asked of it.
struct Source {
  std::uint64_t size;
  std::uint64_t given = 0;
  int calls = 0;
  std::int64_t operator()(char* into, std::size_t room) {
    ++calls;
    // n is at most what is left, so given never passes size, and once they are equal the answer is
    // 0, the end of the body.
    const std::uint64_t n = std::min<std::uint64_t>(room, size - given);
    std::fill(into, into + n, static_cast<char>('a' + given % 26));
    given += n;
    return static_cast<std::int64_t>(n);
  }
};

TEST(RequestBody, ABodyAboveTheLimitIsRefusedWholeAndNeverReadPastIt) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> announced;
    std::uint64_t size;
    bool too_large;
    std::uint64_t most_read;  // the bytes the reading may take from the source
  };
  const std::uint64_t limit = kMaxUploadBytes;
  // The announced length of 1000 shows that a small announcement does not lift the limit: the
  // bytes that arrive are counted all the same, and reading stops at limit + 1.
  const Case cases[] = {
      {"announced above the limit", limit + 1, 200ull << 20, true, 0},
      {"not announced, twice the limit", std::nullopt, 2 * limit, true, limit + 1},
      {"announced small, twice the limit", 1000, 2 * limit, true, limit + 1},
      {"exactly the limit, announced", limit, limit, false, limit},
      {"exactly the limit, not announced", std::nullopt, limit, false, limit},
      {"empty", std::nullopt, 0, false, 0},
  };
  for (const Case& c : cases) {
    Source src{c.size};
    // src is captured by reference because std::function holds a copy of the lambda; a captured
    // copy would leave src.given at 0 here.
    RequestBody got = request_body_read(c.announced, [&](char* into, std::size_t room) { return src(into, room); });
    EXPECT_EQ(got.too_large, c.too_large) << c.name;
    EXPECT_LE(src.given, c.most_read) << c.name;
    if (c.too_large) {
      EXPECT_TRUE(got.bytes.empty()) << c.name;
    } else {
      EXPECT_EQ(got.bytes.size(), c.size) << c.name;
    }
  }
}

TEST(RequestBody, AFailedReadEndsTheBodyWhereItStood) {
  int calls = 0;
  RequestBody got = request_body_read(std::nullopt, [&](char* into, std::size_t) -> std::int64_t {
    // The first call gives one byte and the second fails, so the byte already read must survive
    // the failure.
    if (calls++ > 0) return -1;
    into[0] = 'x';
    return 1;
  });
  EXPECT_FALSE(got.too_large);
  EXPECT_EQ(got.bytes, "x");
}

// varlo-ipc refuses a file whose reading failed; only a failed read says so.
TEST(RequestBody, SaysWhetherAReadFailed) {
  // Both runs read the same "x" and differ only in the last answer: -1 must set failed, 0 must
  // not.
  for (const std::int64_t last : {std::int64_t{-1}, std::int64_t{0}}) {
    int calls = 0;
    RequestBody got = request_body_read(std::nullopt, [&](char* into, std::size_t) -> std::int64_t {
      if (calls++ > 0) return last;
      into[0] = 'x';
      return 1;
    });
    EXPECT_EQ(got.failed, last < 0) << last;
  }
  Source src{10};
  EXPECT_FALSE(request_body_read(10, [&](char* into, std::size_t room) { return src(into, room); }).failed);
}

}  // namespace
