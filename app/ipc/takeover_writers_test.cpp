// A whole-business apply (of the ERP workbook, of the Access file) while a
// second varlo-ipc posts into the same books, as a script beside the window
// would: each posting lands before the apply counts the books (and the apply
// is refused, the company being no longer empty) or waits for the copy and
// lands in the new books. Every posting answered ok is in the books
// afterwards, none is refused, and the second program's user stays signed
// in across the swap.
//
// VARLO_TAKEOVER_ROUNDS sets the rounds of each import (8 by default).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_soundness.h"
#include "app/ipc/testing_takeover.h"

namespace {

using namespace testing_ipc;
using namespace testing_takeover;
using testing_soundness::Answered;
using testing_soundness::joined;
using Clock = std::chrono::steady_clock;

const std::map<std::string, std::string> kNotEmpty = {
    {"import_erp_apply", "استيراد ملف ERP كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل."},
    {"import_access_apply", "استيراد برنامج Access كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل."},
};

// What the import made, which the other program's postings leave alone.
constexpr const char* kMasters =
    "SELECT (SELECT count(*) FROM parties) || ' parties, ' || (SELECT count(*) FROM items) || ' items, ' || "
    "(SELECT count(*) FROM accounts) || ' accounts'";

std::string text_of(Conn& c, const char* sql) {
  auto t = sql_opt_text(c, sql);
  return t && *t ? **t : "(none)";
}

std::int64_t count_of(const std::string& db, const char* sql) {
  auto c = Conn::open(db, /*create=*/false);
  if (!c) return -1;
  auto n = sql_i64(*c, sql);
  return n ? *n : -1;
}

// The second program: signed in as the accountant, it posts rent paid in
// cash from the moment `from` until `until` says so.
struct Writer {
  std::vector<Answered> posted;
  std::vector<std::string> refused;
};

void post_rent(LiveIpc& p, std::int64_t rent, std::int64_t cash, Clock::time_point from,
               const std::function<bool()>& until, Writer& w) {
  std::this_thread::sleep_until(from);
  for (int n = 1; !until(); ++n) {
    const Json lines = Json::array({{{"account_id", rent}, {"debit", 100 * n}, {"credit", 0}},
                                    {{"account_id", cash}, {"debit", 0}, {"credit", 100 * n}}});
    auto a = p.call("journal_post", {{"date", "2025-06-15"}, {"memo", "إيجار"}, {"lines", lines}});
    if (!a) {
      w.refused.push_back("the program ended");
      return;
    }
    if (a->contains("ok") && (*a)["ok"].contains("id"))
      w.posted.push_back({(*a)["ok"]["id"].get<std::int64_t>(), (*a)["ok"]["number"].get<std::int64_t>(), "journal"});
    else
      w.refused.push_back(a->dump());
  }
}

TEST(TakeoverWriters, AnotherProgramPostingDuringTheApplyLosesNothing) {
  const char* env = std::getenv("VARLO_TAKEOVER_ROUNDS");
  const int rounds = env && *env ? std::atoi(env) : 8;
  Sandbox home;
  Company co;
  ASSERT_NO_FATAL_FAILURE(company_new(home, co));
  const std::int64_t cash = count_of(co.file.string(), "SELECT id FROM accounts WHERE code = '1101'");
  const std::int64_t rent = count_of(co.file.string(), "SELECT id FROM accounts WHERE code = '5202'");

  for (const Import& imp : imports()) {
    SCOPED_TRACE(imp.name);
    // Once alone: what the new books hold, and how long the apply takes.
    std::string masters;
    std::int64_t after_docs = 0;
    Clock::duration took{};
    {
      Sandbox s;
      const std::string db = company_copy(co, s);
      LiveIpc a(s.tmp.path, s.env_db(db));
      ASSERT_NO_FATAL_FAILURE(takeover_ready(a, imp));
      const auto start = Clock::now();
      ASSERT_EQ(a.call(imp.apply), (Json{{"ok", nullptr}}));
      took = Clock::now() - start;
      ASSERT_EQ(a.finish(), 0) << a.err();
      auto c = Conn::open(db, /*create=*/false);
      ASSERT_TRUE(c);
      masters = text_of(*c, kMasters);
      after_docs = *sql_i64(*c, "SELECT count(*) FROM docs");
    }

    int applied = 0, refused = 0;
    std::size_t landed_after = 0;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round + 1));
      Sandbox s;
      const std::string db = company_copy(co, s);
      LiveIpc a(s.tmp.path, s.env_db(db));
      LiveIpc b(s.tmp.path, s.env_db(db));
      ASSERT_NO_FATAL_FAILURE(takeover_ready(a, imp));
      auto signed_in = b.call("login", kClerk);
      ASSERT_TRUE(signed_in && signed_in->contains("ok")) << (signed_in ? signed_in->dump() : b.err());

      // The second program begins from half the apply's length before it is
      // asked for to half its length after it has ended, round by round.
      const auto asked = Clock::now() + std::chrono::milliseconds(50);
      const auto from = asked - took / 2 + (took * 2) * round / std::max(1, rounds - 1);
      std::atomic<bool> answered{false};
      std::atomic<int> after_answer{0};
      Writer w;
      std::jthread writer([&] {
        // A few postings after the apply has answered, into the new books.
        post_rent(b, rent, cash, from, [&] { return answered && after_answer++ >= 5; }, w);
      });
      std::this_thread::sleep_until(asked);
      auto answer = a.call(imp.apply);
      answered = true;
      writer.join();
      ASSERT_TRUE(answer);
      ASSERT_EQ(a.finish(), 0) << a.err();
      ASSERT_EQ(b.finish(), 0) << b.err();

      EXPECT_TRUE(w.refused.empty()) << w.refused.size() << " refused:" << joined(w.refused);
      std::optional<Books> which;
      {
        auto c = Conn::open(db, /*create=*/false);
        ASSERT_TRUE(c);
        const auto faults = testing_soundness::book_faults(*c);
        EXPECT_TRUE(faults.empty()) << joined(faults);
        const auto missing = testing_soundness::answered_missing(*c, w.posted);
        EXPECT_TRUE(missing.empty()) << missing.size() << " postings answered ok are missing:" << joined(missing);
        auto users = users_read(*c);
        ASSERT_TRUE(users);
        EXPECT_EQ(*users, co.users);
        const std::int64_t docs = *sql_i64(*c, "SELECT count(*) FROM docs");
        if (*answer == Json{{"ok", nullptr}}) {
          ++applied;
          landed_after += w.posted.size();
          // Every posting waited for the copy: one before it would have
          // made the apply refuse.
          EXPECT_EQ(docs, after_docs + static_cast<std::int64_t>(w.posted.size()));
          EXPECT_EQ(text_of(*c, kMasters), masters);
        } else {
          ++refused;
          EXPECT_EQ(*answer, (Json{{"err", kNotEmpty.at(imp.apply)}}));
          EXPECT_EQ(docs, static_cast<std::int64_t>(w.posted.size()));
          EXPECT_EQ(*sql_i64(*c, "SELECT count(*) FROM parties") + *sql_i64(*c, "SELECT count(*) FROM items"), 0);
        }
      }
      if (HasFailure()) return;
    }
    std::cout << "[ takeover writers ] " << imp.name << ": " << rounds << " rounds, " << applied << " applied ("
              << landed_after << " postings of the other program landed in the new books), " << refused
              << " refused as the company was no longer empty\n";
  }
}

}  // namespace
