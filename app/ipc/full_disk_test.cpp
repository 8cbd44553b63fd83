// varlo-ipc under a file-size limit (ulimit -f), where SQLite meets what is,
// to it, a full disk: the program is not ended by the signal, each posting
// that meets the limit answers the database's full-disk error, nothing is
// half-written, a backup leaves no partial file, and the books are sound
// once the limit is lifted.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_shop.h"
#include "app/ipc/testing_soundness.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_ipc;
using namespace testing_shop;
using namespace testing_soundness;

constexpr const char* kFull = "خطأ في قاعدة البيانات: database or disk is full";

std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FullDisk, PostingsMeetingAFileSizeLimitAnswerTheFullDiskError) {
  Sandbox s;
  const std::string db = (s.tmp.path / "accounting.db").string();
  const fs::path backups = s.tmp.path / "backups";
  ShopIds ids;
  Shop shop(ids, 7, 0);
  {
    LiveIpc p(s.tmp.path, s.env_db(db));
    ASSERT_TRUE(p.call("session"));
    auto c = Conn::open(db);
    ASSERT_TRUE(c);
    shop = Shop(shop_open(p, *c), 7, 0);
    for (int i = 0; i < 40; ++i) {
      const Request r = shop.next();
      auto answer = p.call(r.cmd, r.args);
      ASSERT_TRUE(answer);
      ASSERT_TRUE(shop.answered(r, *answer)) << answer->dump();
    }
    ASSERT_EQ(p.finish(), 0) << p.err();
  }
  const auto copies_before = folder_names(backups);
  // Below the book's own size: the log of the first postings still fits,
  // then every write meets the limit, and a copy of the book cannot fit.
  const auto limit = static_cast<rlim_t>(fs::file_size(db) / 2);
  std::size_t full = 0, answered = 0;
  {
    LiveIpc p(s.tmp.path, s.env_db(db), {.file_size_limit = limit});
    for (int i = 0; i < 150; ++i) {
      const Request r = shop.next();
      auto answer = p.call(r.cmd, r.args);
      ASSERT_TRUE(answer) << "the program ended at request " << i << ": " << p.err();
      ASSERT_TRUE(shop.answered(r, *answer)) << answer->dump();
      if (answer->contains("ok")) ++answered;
      if (!failure_of_the_program(*answer)) continue;
      EXPECT_EQ((*answer)["err"], kFull) << r.cmd;
      ++full;
    }
    auto backup = p.call("backup_now");
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, (Json{{"err", kFull}}));
    EXPECT_EQ(folder_names(backups), copies_before);
    EXPECT_EQ(p.finish(), 0) << p.err();
  }
  EXPECT_GT(full, 100u);
  EXPECT_GT(answered, 0u);

  // The limit lifted, the books open as they were left.
  {
    LiveIpc p(s.tmp.path, s.env_db(db));
    auto checks = p.call("integrity_checks");
    ASSERT_TRUE(checks && checks->contains("ok")) << (checks ? checks->dump() : p.err());
    for (const Json& check : (*checks)["ok"]) EXPECT_TRUE(check["ok"].get<bool>()) << check.dump();
    const Request r = shop.next();
    auto answer = p.call(r.cmd, r.args);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(failure_of_the_program(*answer)) << answer->dump();
    EXPECT_TRUE(shop.answered(r, *answer));
    auto backup = p.call("backup_now");
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->contains("ok")) << backup->dump();
    EXPECT_EQ(p.finish(), 0) << p.err();
  }
  auto c = Conn::open(db, /*create=*/false);
  ASSERT_TRUE(c);
  std::string faults;
  for (const auto& f : book_faults(*c)) faults += "\n  " + f;
  EXPECT_EQ(faults, "");
  const auto missing = answered_missing(*c, shop.postings());
  EXPECT_TRUE(missing.empty()) << missing.front();
}

}  // namespace
