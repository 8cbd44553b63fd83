// A whole-business apply (of the ERP workbook, of the Access file) with
// varlo-ipc killed (SIGKILL) in the middle of it: at random moments, and just
// before each of its writes in turn. After every kill the books are the old
// ones with their users or the new ones with the same users, and pass every
// check; the backups folder holds only whole copies; the next start leaves
// no part of a copy behind, and the administrator signs in.
//
// VARLO_TAKEOVER_KILLS sets the kills at random moments of each apply (20
// by default), VARLO_TAKEOVER_WRITES how many of each apply's writes a kill
// comes before, spread evenly over them (12 by default; 0 for every one),
// VARLO_CRASH_SEED the seed of the moments.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_soundness.h"
#include "app/ipc/testing_takeover.h"

namespace {

using namespace testing_ipc;
using namespace testing_takeover;
using testing_soundness::env_number;
using testing_soundness::joined;
using testing_soundness::unsound_backups;

constexpr const char* kKillAt = VARLO_BINARY_DIR "/app/varlo-ipc-kill-at";

// How one apply ended.
struct Ending {
  std::optional<Json> answer;  // none when the kill came first
  int status = 0;              // the program's: minus the signal that ended it
  std::chrono::microseconds took{0};
  long writes = -1;            // counted by the test build, when it ran
  std::optional<Json> session;  // after an apply that was neither killed nor refused
};

// An apply in a new folder holding a copy of the company, made ready (signed
// in, uploaded, previewed) and asked for; killed `moment` after it was asked
// for, or by the test build before its `kill_at`-th write (0: never). The
// checks after it run on the same folder.
struct Life {
  Sandbox s;
  std::string db;
  Ending end;
};

void apply_once(const Company& co, const Import& imp, std::optional<std::chrono::microseconds> moment,
                std::optional<long> kill_at, Life& life) {
  life.db = company_copy(co, life.s);
  auto env = life.s.env_db(life.db);
  LiveIpc::Options opts;
  if (kill_at) {
    opts.program = kKillAt;
    env["VARLO_KILL_AT"] = std::to_string(*kill_at);
  }
  LiveIpc p(life.s.tmp.path, env, opts);
  ASSERT_TRUE(p.started());
  ASSERT_NO_FATAL_FAILURE(takeover_ready(p, imp));
  std::atomic<bool> asked{false};
  std::jthread killer;
  if (moment) {
    killer = std::jthread([&, m = *moment] {
      while (!asked) std::this_thread::sleep_for(std::chrono::microseconds(50));
      std::this_thread::sleep_for(m);
      p.kill();
    });
  }
  const auto start = std::chrono::steady_clock::now();
  asked = true;
  life.end.answer = p.call(imp.apply);
  life.end.took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  if (killer.joinable()) killer.join();
  if (!moment && life.end.answer == Json{{"ok", nullptr}}) life.end.session = p.call("session");
  EXPECT_FALSE(p.timed_out()) << "the program stopped answering";
  life.end.status = moment || (kill_at && !life.end.answer) ? p.wait() : p.finish();
  if (kill_at) {
    static const std::regex counted(R"(apply writes: (\d+))");
    std::smatch m;
    const std::string err = p.err();
    if (std::regex_search(err, m, counted)) life.end.writes = std::stol(m[1]);
  }
}

// The program started again on what the kill left: it removes the parts of
// a copy cut short, and (the users being the company's own, password hashes
// and all) asks for a sign-in; `sign_in` signs the administrator in.
void start_again(Life& life, bool sign_in) {
  LiveIpc p(life.s.tmp.path, life.s.env_db(life.db));
  auto session = p.call("session");
  ASSERT_TRUE(session && session->contains("ok")) << (session ? session->dump() : p.err());
  EXPECT_EQ((*session)["ok"]["users_exist"], true);
  EXPECT_TRUE((*session)["ok"]["user"].is_null());
  if (sign_in) {
    auto login = p.call("login", kBoss);
    ASSERT_TRUE(login && login->contains("ok")) << (login ? login->dump() : p.err());
    EXPECT_EQ((*login)["ok"]["id"], 1);
  }
  ASSERT_EQ(p.finish(), 0) << p.err();
}

struct Tally {
  std::map<std::string, std::uint64_t> endings;  // "old books", "new books", and how
  void count(const std::string& what) { ++endings[what]; }
  std::string text() const {
    std::string out;
    for (const auto& [what, n] : endings) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    return out;
  }
};

// The checks after a kill: the books, the backups, the next start.
void check_after(const Company& co, const std::string& after, Life& life, const std::string& where, Tally& tally,
                 bool sign_in = false) {
  SCOPED_TRACE(where);
  std::optional<Books> which;
  const auto faults = takeover_faults(life.db, co, after, which);
  ASSERT_TRUE(faults.empty()) << joined(faults);
  std::set<std::string> sound;
  const fs::path backups = life.s.tmp.path / "backups";
  const auto bad = unsound_backups(backups, sound);
  ASSERT_TRUE(bad.empty()) << joined(bad);
  const bool parts = !copy_leftovers(backups).empty();
  ASSERT_NO_FATAL_FAILURE(start_again(life, sign_in));
  const auto left = copy_leftovers(backups);
  ASSERT_TRUE(left.empty()) << "after the next start:" << joined(left);
  const auto faults_again = takeover_faults(life.db, co, after, which);
  ASSERT_TRUE(faults_again.empty()) << "after the next start:" << joined(faults_again);
  tally.count(std::string(*which == Books::new_ones ? "new books" : "old books") +
              (life.end.answer ? " (answered)" : "") + (parts ? " (a safety copy cut short)" : ""));
}

// The apply run whole by the test build: the figures of the new books, how
// long it takes and how many writes it makes.
void apply_whole(const Company& co, const Import& imp, std::string& after, Ending& end) {
  Life life;
  ASSERT_NO_FATAL_FAILURE(apply_once(co, imp, std::nullopt, 0, life));
  ASSERT_EQ(life.end.answer, (Json{{"ok", nullptr}}));
  ASSERT_EQ(life.end.status, 0);
  ASSERT_GT(life.end.writes, 0);
  // The administrator is still signed in, under the same id.
  ASSERT_TRUE(life.end.session);
  EXPECT_EQ((*life.end.session)["ok"]["user"]["name"], "boss");
  EXPECT_EQ((*life.end.session)["ok"]["user"]["id"], 1);
  auto c = Conn::open(life.db, /*create=*/false);
  ASSERT_TRUE(c);
  after = books_figures(*c);
  ASSERT_NE(after, co.books);
  c->close();
  Tally unused;
  ASSERT_NO_FATAL_FAILURE(check_after(co, after, life, "the apply run whole", unused, /*sign_in=*/true));
  end = life.end;
}

struct TakeoverCrash : ::testing::Test {
  static void SetUpTestSuite() {
    static Sandbox s;
    company = new Company;
    company_new(s, *company);
  }
  static void TearDownTestSuite() {
    delete company;
    company = nullptr;
  }
  void SetUp() override {
    if (!company || company->users.empty()) GTEST_SKIP() << "the company could not be made";
  }
  static Company* company;
};
Company* TakeoverCrash::company = nullptr;

TEST_F(TakeoverCrash, AnApplyKilledAtRandomMomentsLeavesTheOldBooksOrTheNew) {
  const std::uint64_t kills = env_number("VARLO_TAKEOVER_KILLS", 20);
  std::mt19937_64 moments(env_number("VARLO_CRASH_SEED", 20240611));
  for (const Import& imp : imports()) {
    SCOPED_TRACE(imp.name);
    std::string after;
    Ending whole;
    // Its length is the shortest of three: the one least drawn out by what
    // else the machine does.
    std::chrono::microseconds took = std::chrono::microseconds::max();
    for (int i = 0; i < 3; ++i) {
      ASSERT_NO_FATAL_FAILURE(apply_whole(*company, imp, after, whole));
      took = std::min(took, whole.took);
    }
    // A little past the apply's own length, so that some kills come after it.
    std::uniform_int_distribution<std::int64_t> moment(0, took.count() * 5 / 4);
    Tally tally;
    for (std::uint64_t k = 0; k < kills; ++k) {
      Life life;
      ASSERT_NO_FATAL_FAILURE(apply_once(*company, imp, std::chrono::microseconds(moment(moments)), std::nullopt, life));
      ASSERT_EQ(life.end.status, -SIGKILL);
      ASSERT_NO_FATAL_FAILURE(check_after(*company, after, life, "kill " + std::to_string(k + 1), tally));
    }
    std::cout << "[ takeover ] " << imp.name << ": " << kills << " kills in an apply of " << took.count()
              << " us: " << tally.text() << "\n";
  }
}

TEST_F(TakeoverCrash, AnApplyKilledBeforeEachOfItsWritesLeavesTheOldBooksOrTheNew) {
  const std::uint64_t wanted = env_number("VARLO_TAKEOVER_WRITES", 12);
  for (const Import& imp : imports()) {
    SCOPED_TRACE(imp.name);
    std::string after;
    Ending whole;
    ASSERT_NO_FATAL_FAILURE(apply_whole(*company, imp, after, whole));
    const long writes = whole.writes;
    // The first write and the last among them, the others evenly between.
    const long points = wanted == 0 ? writes : std::min(writes, static_cast<long>(std::max<std::uint64_t>(wanted, 2)));
    Tally tally;
    std::uint64_t kills = 0;
    for (long i = 0; i < points; ++i) {
      const long at = 1 + i * (writes - 1) / std::max(1L, points - 1);
      Life life;
      ASSERT_NO_FATAL_FAILURE(apply_once(*company, imp, std::nullopt, at, life));
      ASSERT_EQ(life.end.status, -SIGKILL) << "at write " << at << " of " << writes;
      ASSERT_NO_FATAL_FAILURE(
          check_after(*company, after, life, "killed before write " + std::to_string(at) + " of " + std::to_string(writes), tally));
      ++kills;
    }
    std::cout << "[ takeover ] " << imp.name << ": " << kills << " kills before writes of the " << writes
              << " of an apply: " << tally.text() << "\n";
  }
}

}  // namespace
