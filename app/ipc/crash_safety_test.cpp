// varlo-ipc killed (SIGKILL) at random moments while it posts documents of
// every kind: after each kill the books open, pass every check, hold every
// document whole or not at all, number every kind without a gap, and keep
// every posting that was answered.
//
// VARLO_CRASH_KILLS sets the number of kills (200 by default; the soak runs
// 5,000), VARLO_CRASH_SEED the seed of the choices and the moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_shop.h"
#include "app/ipc/testing_soundness.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_ipc;
using namespace testing_shop;
using namespace testing_soundness;

// The sanitizers make every posting several times slower: the moments of
// the kills stretch with them, so that a life still posts before it ends.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif

struct Tally {
  std::uint64_t kills = 0, in_start_up = 0, answered = 0, refused = 0;
  std::map<std::string, std::uint64_t> by_command;  // answered, not refused
};

// One life of the program: started, checked, posting until the kill.
void one_life(const Sandbox& s, const std::string& db, Shop& shop, std::mt19937_64& moments, Tally& tally) {
  LiveIpc p(s.tmp.path, s.env_db(db));
  ASSERT_TRUE(p.started());
  // One life in eight is cut while the program opens the books; the others
  // count their moment from its first answer, however long opening takes.
  const bool in_start_up = std::uniform_int_distribution<int>(0, 7)(moments) == 0;
  const auto moment =
      std::chrono::microseconds(std::uniform_int_distribution<int>(0, (in_start_up ? 40000 : 150000) * kSlowdown)(moments));
  std::atomic<bool> counting{in_start_up};
  std::jthread killer([&] {
    while (!counting) std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(moment);
    p.kill();
  });
  bool started = false;
  auto session = p.call("session");
  counting = true;
  if (session) {
    started = true;
    EXPECT_TRUE(session->contains("ok")) << session->dump();
    if (auto checks = p.call("integrity_checks"); checks && checks->contains("ok")) {
      for (const Json& c : (*checks)["ok"]) EXPECT_TRUE(c["ok"].get<bool>()) << c.dump();
    } else if (checks) {
      ADD_FAILURE() << checks->dump();
    }
    for (;;) {
      const Request r = shop.next();
      auto answer = p.call(r.cmd, r.args);
      if (!answer) break;
      EXPECT_FALSE(failure_of_the_program(*answer)) << r.cmd << " " << r.args.dump() << ": " << answer->dump();
      EXPECT_TRUE(shop.answered(r, *answer)) << r.cmd << ": " << answer->dump();
      ++(answer->contains("ok") ? tally.answered : tally.refused);
      if (answer->contains("ok")) ++tally.by_command[r.cmd];
    }
  }
  killer.join();
  EXPECT_FALSE(p.timed_out()) << "the program stopped answering";
  EXPECT_EQ(p.wait(), -SIGKILL) << p.err();
  ++tally.kills;
  if (!started) ++tally.in_start_up;
}

// One life of books: the program opened on a new book and killed `kills`
// times while it posts; the books checked before each start.
void book_lives(std::uint64_t kills, std::uint64_t seed, Tally& tally, std::size_t& postings) {
  Sandbox s;
  const std::string db = (s.tmp.path / "accounting.db").string();
  const fs::path backups = s.tmp.path / "backups";

  ShopIds ids;
  ASSERT_NO_FATAL_FAILURE(shop_new_book(s, db, ids));
  Shop shop(ids, seed, 0);
  std::mt19937_64 moments(seed * 31 + 7);
  std::set<std::string> sound_backups;
  for (std::uint64_t k = 0; k <= kills; ++k) {
    // The books as the last kill left them, read before the program opens them.
    {
      auto c = Conn::open(db, /*create=*/false);
      ASSERT_TRUE(c) << error_text(c.error());
      const auto faults = book_faults(*c);
      ASSERT_TRUE(faults.empty()) << "after " << k << " kills:" << joined(faults);
      const auto missing = answered_missing(*c, shop.postings());
      ASSERT_TRUE(missing.empty()) << "after " << k << " kills:" << joined(missing);
    }
    const auto bad_copies = unsound_backups(backups, sound_backups);
    ASSERT_TRUE(bad_copies.empty()) << "after " << k << " kills:" << joined(bad_copies);
    if (k == kills) break;
    one_life(s, db, shop, moments, tally);
    if (::testing::Test::HasFailure()) FAIL() << "in life " << k + 1 << " of the program";
    shop.month_next();
  }
  postings += shop.postings().size();
}

// The checks after each kill read the whole book, so a long run starts a new
// book every kKillsPerBook kills: the books stay the size of the short run's
// and the run's time grows with the kills, not with their square.
constexpr std::uint64_t kKillsPerBook = 200;

TEST(CrashSafety, PostingsSurviveKillsAtRandomMoments) {
  const std::uint64_t kills = env_number("VARLO_CRASH_KILLS", 200);
  const std::uint64_t seed = env_number("VARLO_CRASH_SEED", 20240611);
  Tally tally;
  std::size_t postings = 0;
  for (std::uint64_t done = 0, book = 0; done < kills; done += kKillsPerBook, ++book) {
    SCOPED_TRACE("book " + std::to_string(book + 1));
    book_lives(std::min(kKillsPerBook, kills - done), seed + book, tally, postings);
    if (HasFailure()) return;
  }
  EXPECT_GT(tally.answered, kills * 3) << "too few postings between the kills to mean much";
  std::cout << "[ crash safety ] " << tally.kills << " kills (" << tally.in_start_up << " while opening the books), "
            << tally.answered << " answered requests (" << postings << " postings), " << tally.refused
            << " refused by the rules\n[ crash safety ] answered:";
  for (const auto& [cmd, n] : tally.by_command) std::cout << " " << cmd << " " << n;
  std::cout << "\n";
}

}  // namespace
