#include "app/commands/import_preview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "import/scratch_books.h"
#include "app/dispatch/testing_app.h"
#include "ledger/core/backup.h"
#include "ledger/core/session.h"
#include "ledger/core/try.h"
#include "ledger/master/items.h"
#include "ledger/master/parties.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotEmpty = "the company is not empty";

std::int64_t count(Conn& c, const char* sql) {
  auto n = sql_i64(c, sql);
  EXPECT_TRUE(n.has_value()) << sql;
  return n ? *n : -1;
}

NewParty party(std::string name) {
  NewParty p;
  p.name = std::move(name);
  return p;
}

NewItem item(std::string name) {
  NewItem i;
  i.name = std::move(name);
  i.unit = "pc";
  return i;
}

// A small whole business of one customer and one item.
Result<OJson> fill_shop(Conn& c) {
  TRY(party_create(c, PartyKind::Customer, party("scratch customer")));
  TRY(item_create(c, item("scratch item")));
  return OJson{{"made", 2}};
}

// Makes removing the entries of a folder fail while it lives: the folder
// read-only, and immutable too where the test runs as root, whom
// permissions do not stop. `holds()` tells whether a removal now fails.
class Unremovable {
 public:
  explicit Unremovable(fs::path folder) : folder_(std::move(folder)) {
    std::ofstream(folder_ / "probe") << "x";
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    std::error_code ec;
    holds_ = !fs::remove(folder_ / "probe", ec);
  }
  Unremovable(const Unremovable&) = delete;
  Unremovable& operator=(const Unremovable&) = delete;
  ~Unremovable() {
    int flags = 0;
    if (immutable_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      (void)::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
    fs::permissions(folder_, fs::perms::owner_all);
    std::error_code ec;
    fs::remove(folder_ / "probe", ec);
  }
  bool holds() const { return holds_; }

 private:
  fs::path folder_;
  int fd_ = -1;
  bool immutable_ = false;
  bool holds_ = false;
};

struct Scratch {
  TestApp t;
  CommandDef def{"import_erp_apply", {Access::Kind::Codes, {Permission::admin}}, nullptr};
  Request req;

  Call call() { return Call{*t.app, req, def}; }
  Reply preview(const ScratchFill& fill, std::string_view source = "erp") {
    Reply checked = preview_check(call(), kNotEmpty);
    if (!checked.ok()) return checked;
    return preview_build(*t.app, source, fill);
  }
  Reply apply() { return import_apply(call(), "erp", kNotEmpty); }
  fs::path scratch() const { return preview_db_path(t.app->dir.path); }
  bool any_scratch_file() const {
    for (const char* s : {"", "-wal", "-shm", "-journal"})
      if (fs::exists(scratch().string() + s)) return true;
    return false;
  }
};

TEST(ImportPreview, ThePreviewLeavesOneFileAndTheApplySwapsItInWithTheUsersAndTheSignIn) {
  Scratch f;
  f.t.make_admin("boss");
  f.t.make_user("clerk", "cashier");
  // The scratch books may bring users of their own; none of them survives.
  Reply r = f.preview([](Conn& c) -> Result<OJson> {
    TRYV(sql_run(c, "INSERT INTO users (name, pass_hash, role) VALUES ('intruder', 'x', 'admin')"));
    return fill_shop(c);
  });
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.json, R"({"made":2})");
  EXPECT_EQ(f.scratch().parent_path(), f.t.dir.path);
  EXPECT_TRUE(fs::exists(f.scratch()));
  for (const char* s : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(f.scratch().string() + s)) << s;
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM parties"), 0);

  // Entered between the preview and the apply, and still there after it.
  f.t.make_user("late", "viewer", "latepass");
  // Ids with a gap, as users removed by hand leave them: each user keeps its own.
  ASSERT_TRUE(sql_run(f.t.conn(), "UPDATE users SET id = 9 WHERE name = 'clerk'"));
  const auto live_users = users_read(f.t.conn());
  ASSERT_TRUE(live_users.has_value());

  Reply a = f.apply();
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(a.json, "null");
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM parties WHERE name = 'scratch customer'"), 1);
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM users WHERE name = 'intruder'"), 0);
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM users"), 3);
  EXPECT_EQ(users_read(f.t.conn()), live_users);
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM settings WHERE key LIKE 'import%'"), 0);

  // Still signed in, under the id the new books gave the name.
  const std::int64_t boss = count(f.t.conn(), "SELECT id FROM users WHERE name = 'boss'");
  ASSERT_TRUE(f.t.app->state.db.user.has_value());
  EXPECT_EQ(f.t.app->state.db.user->id, boss);
  EXPECT_EQ(f.t.app->state.db.user->role, Role::admin);
  EXPECT_EQ(*current_user_id(f.t.conn()), std::optional<std::int64_t>(boss));
  EXPECT_EQ(f.t.ok("session")["user"]["name"], "boss");

  EXPECT_FALSE(f.any_scratch_file());
  EXPECT_EQ(backup_list(f.t.app->dir.path).size(), 1u);  // the safety copy of the books before
  EXPECT_EQ(f.apply().error(), kPreviewFirstText);
  f.t.login("late", "latepass");
}

TEST(ImportPreview, TheApplyWaitsForTheAutomaticBackupBeingMade) {
  Scratch f;
  f.t.make_admin("boss");
  ASSERT_TRUE(f.preview(fill_shop).ok());
  // A copy made beside the commands, held until the test lets it end: the
  // swap must not write over the file it reads.
  std::promise<void> let_end;
  std::shared_future<void> gate = let_end.get_future().share();
  std::atomic<bool> copied{false};
  f.t.app->backup.start([&, gate] {
    gate.wait();
    copied = true;
  });
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    let_end.set_value();
  });
  Reply a = f.apply();
  EXPECT_TRUE(copied);  // the swap began only once the copy had ended
  later.join();
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM parties WHERE name = 'scratch customer'"), 1);
  EXPECT_FALSE(f.t.app->backup.running());
}

TEST(ImportPreview, AnApplyEmptiesTheUploadSession) {
  Scratch f;
  f.t.app->imp.value.source = ImportSource{Grid{}};
  ASSERT_TRUE(f.preview(fill_shop).ok());
  ASSERT_TRUE(f.apply().ok());
  EXPECT_FALSE(f.t.app->imp.value.source.has_value());
}

TEST(ImportPreview, APreviewOnACompanyWithOneItemIsRefusedAndWritesNoFile) {
  Scratch f;
  ASSERT_TRUE(item_create(f.t.conn(), item("live item")));
  bool filled = false;
  Reply r = f.preview([&](Conn& c) {
    filled = true;
    return fill_shop(c);
  });
  EXPECT_EQ(r.error(), kNotEmpty);
  EXPECT_FALSE(filled);
  EXPECT_FALSE(f.any_scratch_file());
}

// Only the file the last successful preview of this run wrote is swapped in;
// in every other case the live books stay as they were.
TEST(ImportPreview, OnlyTheLastSuccessfulPreviewsOwnFileIsSwappedIn) {
  struct Case {
    const char* name;
    std::function<void(Scratch&)> arrange;
    std::string_view answer;
  };
  const std::vector<Case> cases = {
      {"no preview", [](Scratch&) {}, kPreviewFirstText},
      {"a failed preview",
       [](Scratch& f) {
         Reply r = f.preview([](Conn& c) -> Result<OJson> {
           TRY(fill_shop(c));
           return invalid("the workbook is broken");
         });
         EXPECT_EQ(r.error(), "the workbook is broken");
         EXPECT_TRUE(fs::exists(f.scratch()));  // left as far as it got
       },
       kPreviewFirstText},
      {"another program's file at the path",
       [](Scratch& f) {
         ASSERT_TRUE(f.preview(fill_shop).ok());
         f.t.app->scratch.token.reset();
         scratch_files_remove(f.scratch());
         auto other = db_init(f.scratch().string());
         ASSERT_TRUE(other.has_value());
         ASSERT_TRUE(party_create(*other, PartyKind::Supplier, party("foreign")));
         other->close();
       },
       kPreviewFirstText},
      {"the preview's file replaced under the same name",
       [](Scratch& f) {
         ASSERT_TRUE(f.preview(fill_shop).ok());
         scratch_files_remove(f.scratch());
         std::ofstream(f.scratch()) << "not a database at all";
       },
       kPreviewFirstText},
      {"the other import's preview (the two share the path)",
       [](Scratch& f) { ASSERT_TRUE(f.preview(fill_shop, "access").ok()); },
       kPreviewFirstText},
      {"a file left by an earlier run",
       [](Scratch& f) {
         ASSERT_TRUE(f.preview(fill_shop).ok());
         f.t.app->scratch.token.reset();  // what a restart forgets
       },
       kPreviewFirstText},
      {"an item entered after the preview",
       [](Scratch& f) {
         ASSERT_TRUE(f.preview(fill_shop).ok());
         ASSERT_TRUE(item_create(f.t.conn(), item("live item")));
       },
       kNotEmpty},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Scratch f;
    f.t.make_admin("boss");
    k.arrange(f);
    const std::int64_t items = count(f.t.conn(), "SELECT count(*) FROM items");
    EXPECT_EQ(f.apply().error(), k.answer);
    EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM parties"), 0);
    EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM items"), items);
    EXPECT_TRUE(backup_list(f.t.app->dir.path).empty());  // not even a safety copy
    EXPECT_TRUE(f.t.app->state.db.user.has_value());
  }
}

// A preview killed before its checkpoint leaves a write-ahead log beside its
// file; the next preview must start from empty books, not from that log.
TEST(ImportPreview, ALeftoverLogOfAKilledPreviewDoesNotReachTheNextOne) {
  Scratch f;
  {
    auto killed = db_init(f.scratch().string());
    ASSERT_TRUE(killed.has_value());
    ASSERT_EQ(sqlite3_db_config(killed->raw(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_TRUE(party_create(*killed, PartyKind::Supplier, party("from the log")));
    killed->close();
  }
  ASSERT_TRUE(fs::exists(f.scratch().string() + "-wal"));

  Reply r = f.preview([](Conn& c) -> Result<OJson> {
    const std::int64_t parties = TRY(sql_i64(c, "SELECT count(*) FROM parties"));
    return OJson{{"parties", parties}};
  });
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.json, R"({"parties":0})");
}

// A link planted at the scratch path, or a companion's, that could not be
// removed: the preview refuses, and nothing outside the data folder is
// created or written.
TEST(ImportPreview, ALinkAtTheScratchPathThatStaysIsNeverFollowed) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    for (bool target_exists : {true, false}) {
      SCOPED_TRACE(std::string("import-preview.db") + suffix + (target_exists ? " to a file" : " to nothing"));
      Scratch f;
      f.t.make_admin("boss");
      TempDir elsewhere;
      const fs::path target = elsewhere.path / "target";
      if (target_exists) std::ofstream(target) << "someone else's file";
      fs::create_symlink(target, f.scratch().string() + suffix);
      Reply r;
      {
        Unremovable held(f.t.dir.path);
        if (!held.holds()) GTEST_SKIP() << "removing a file cannot be made to fail here";
        r = f.preview(fill_shop);
      }
      EXPECT_EQ(r.error(), "خطأ في قاعدة البيانات: unable to open database file");
      std::vector<std::string> outside;
      for (const auto& e : fs::directory_iterator(elsewhere.path)) outside.push_back(e.path().filename().string());
      EXPECT_EQ(outside, target_exists ? std::vector<std::string>{"target"} : std::vector<std::string>{});
      if (target_exists) {
        EXPECT_EQ(fs::file_size(target), std::string("someone else's file").size());
      }
      EXPECT_EQ(f.apply().error(), kPreviewFirstText);
    }
  }
}

// The users are written into the new books before they are copied: when
// the new books refuse them, nothing is copied, and the apply can be tried
// again.
TEST(ImportPreview, AnApplyWhoseUsersTheNewBooksRefuseLeavesTheOldBooksAndTheSignIn) {
  Scratch f;
  f.t.make_admin("boss");
  ASSERT_TRUE(f.preview([](Conn& c) -> Result<OJson> {
                TRYV(c.exec("CREATE TRIGGER no_users BEFORE INSERT ON users BEGIN SELECT RAISE(ABORT, 'no users'); END;"));
                return fill_shop(c);
              }).ok());
  Reply a = f.apply();
  EXPECT_EQ(a.error(), "خطأ في قاعدة البيانات: no users");
  ASSERT_TRUE(f.t.app->state.db.user.has_value());
  EXPECT_EQ(f.t.app->state.db.user->name, "boss");
  EXPECT_EQ(*current_user_id(f.t.conn()), std::optional<std::int64_t>(f.t.app->state.db.user->id));
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM parties"), 0);
  EXPECT_EQ(count(f.t.conn(), "SELECT count(*) FROM users WHERE name = 'boss'"), 1);
  EXPECT_TRUE(backup_list(f.t.app->dir.path).empty());
  EXPECT_EQ(f.apply().error(), "خطأ في قاعدة البيانات: no users");
}

}  // namespace
