// Two varlo-ipc programs posting into one book at once, as the window and a
// script would: nothing is lost, every kind is numbered without a gap or a
// repeat, and a busy database is waited for, never answered as a failure.
//
// VARLO_WRITER_DOCS sets the postings each program makes (2,000 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_shop.h"
#include "app/ipc/testing_soundness.h"

namespace {

using namespace testing_ipc;
using namespace testing_shop;
using namespace testing_soundness;

struct Writer {
  std::vector<std::string> failures;
  std::uint64_t refused = 0;
};

// Posts until `docs` postings are answered; every answer that is a failure of
// the program (a busy database among them) is kept for the report.
void write_books(const Sandbox& s, const std::string& db, Shop& shop, std::uint64_t docs, Writer& w) {
  LiveIpc p(s.tmp.path, s.env_db(db));
  std::uint64_t requests = 0;
  while (shop.postings().size() < docs) {
    const Request r = shop.next();
    auto answer = p.call(r.cmd, r.args);
    if (!answer) {
      w.failures.push_back("the program ended: " + p.err());
      return;
    }
    if (failure_of_the_program(*answer)) w.failures.push_back(r.cmd + ": " + answer->dump());
    if (!shop.answered(r, *answer)) w.failures.push_back(r.cmd + " answered " + answer->dump());
    if (answer->contains("err")) ++w.refused;
    if (++requests % 200 == 0) shop.month_next();
  }
  if (int status = p.finish(); status != 0) w.failures.push_back("exit status " + std::to_string(status) + p.err());
}

TEST(TwoWriters, TwoProgramsPostingIntoOneBookLoseNothing) {
  const char* env = std::getenv("VARLO_WRITER_DOCS");
  const std::uint64_t docs = env && *env ? std::strtoull(env, nullptr, 10) : 2000;
  Sandbox s;
  const std::string db = (s.tmp.path / "accounting.db").string();
  ShopIds ids;
  ASSERT_NO_FATAL_FAILURE(shop_new_book(s, db, ids));
  // Both post into the same months, so both pay the same payroll and
  // depreciate the same assets: one of each pair is refused or finds
  // nothing left to do.
  Shop first(ids, 1, 0), second(ids, 2, 0);
  Writer a, b;
  {
    std::jthread one([&] { write_books(s, db, first, docs, a); });
    std::jthread two([&] { write_books(s, db, second, docs, b); });
  }
  for (const Writer* w : {&a, &b}) {
    EXPECT_TRUE(w->failures.empty()) << w->failures.size() << " failures, the first: " << w->failures.front();
  }

  auto c = Conn::open(db, /*create=*/false);
  ASSERT_TRUE(c);
  std::vector<Answered> all = first.postings();
  all.insert(all.end(), second.postings().begin(), second.postings().end());
  std::string faults;
  for (const auto& f : book_faults(*c)) faults += "\n  " + f;
  EXPECT_EQ(faults, "");
  const auto missing = answered_missing(*c, all);
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first: " << missing.front();
  // And nothing that was not answered.
  EXPECT_EQ(*sql_i64(*c, "SELECT count(*) FROM docs"), static_cast<std::int64_t>(all.size()));
  std::cout << "[ two writers ] " << first.postings().size() << " + " << second.postings().size() << " postings, "
            << a.refused + b.refused << " refused by the rules\n";
}

}  // namespace
