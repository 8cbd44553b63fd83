/*
 * Exercises the backup commands on real files in the test program's backups folder. The tests make
 * copies, restore them and then compare the company's data, the audit log and the signed-in user,
 * who is recorded both on the connection and in `db.user`. Two of them make a restore fail, one
 * before its data is copied and one after, because the user is kept in the first case and signed
 * out in the second. The last test holds an automatic backup open to show that a restore waits for
 * it.
 */
#include "app/commands/backup_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_app.h"
#include "ledger/core/schema.h"

namespace fs = std::filesystem;

namespace {

std::int64_t count(Conn& c, const char* sql) { return *sql_i64(c, sql); }

// The newest `n` actions of the audit log, oldest first.
std::vector<std::string> last_actions(Conn& c, int n) {
  std::vector<std::string> out;
  auto st = c.prepare("SELECT action FROM (SELECT id, action FROM audit_log ORDER BY id DESC LIMIT ?1) ORDER BY id");
  EXPECT_TRUE(st.has_value());
  st->bind_all(n);
  while (*st->step()) out.push_back(*st->text(0));
  return out;
}

// Only the name differs between calls, so it alone tells the restored data from the later data.
Json company(const std::string& name) {
  return {{"name", name},   {"activity", ""},       {"phone", ""}, {"address", ""},
          {"tax_id", ""},   {"commercial_reg", ""}, {"footer", ""}};
}

TEST(BackupCommands, FolderIsAnsweredAsItsPath) {
  TestApp t;
  EXPECT_EQ(t.ok("backups_folder"), t.app->dir.path.string());
}

TEST(BackupCommands, ListIsEmptyWithoutAFolderAndNewestFirstAfterCopies) {
  TestApp t;
  EXPECT_EQ(t.call("backups_list").json, "[]");

  // Two copies in the same second: the second takes the "-2" name. A pair
  // that straddles a second boundary proves nothing, so it is taken again.
  std::string first, second;
  for (int attempt = 0; attempt < 5; ++attempt) {
    fs::remove_all(t.app->dir.path);  // a straddling pair must not stay listed
    first = t.ok("backup_now").get<std::string>();
    second = t.ok("backup_now").get<std::string>();
    // The 21 characters are the six of "varlo-" and the 15 of the time stamp after it.
    if (first.substr(0, 21) == second.substr(0, 21)) break;
  }
  ASSERT_EQ(first.substr(0, 21), second.substr(0, 21)) << first << " " << second;
  EXPECT_TRUE(first.starts_with("varlo-")) << first;
  EXPECT_TRUE(first.ends_with("-manual.db")) << first;
  // Dropping three characters removes ".db", so "…-manual.db" becomes "…-manual-2.db".
  EXPECT_EQ(second, first.substr(0, first.size() - 3) + "-2.db");
  EXPECT_TRUE(fs::is_regular_file(t.app->dir.path / second));

  Json list = t.ok("backups_list");
  ASSERT_EQ(list.size(), 2u);
  // Compared as a set: copies made in the same second may carry equal times, which leaves their
  // order open.
  std::set<std::string> names{list[0]["name"].get<std::string>(), list[1]["name"].get<std::string>()};
  EXPECT_EQ(names, (std::set<std::string>{first, second}));
  EXPECT_GE(list[0]["modified"].get<std::uint64_t>(), list[1]["modified"].get<std::uint64_t>());
  const std::string top = list[0]["name"].get<std::string>();
  // The expected text stops before the value of `modified`, which changes from run to run.
  const std::string expected_head = "[{\"name\":\"" + top + "\",\"size\":" +
                                    std::to_string(fs::file_size(t.app->dir.path / top)) + ",\"modified\":";
  const std::string text = t.call("backups_list").json;
  EXPECT_TRUE(text.starts_with(expected_head)) << text;
}

TEST(BackupCommands, OnlyPlainNamesOfCopiesAreRestoredAndTheyAreRefusedBeforeAnyCheck) {
  TestApp t;
  t.make_admin("boss");
  t.make_user("acc", "accountant");
  t.ok("logout");
  const auto audit_before = count(t.conn(), "SELECT count(*) FROM audit_log");
  // Each name breaks a rule of `backup_name_ok`. "varlo-..db" starts and ends correctly but
  // contains "..", and the upper-case ones fail because case counts. The last is built with its
  // length, 11, so that the NUL inside it is kept.
  const std::string bad[] = {"../accounting.db", "sub/x.db", "varlo-a\\b.db", "C:varlo-x.db", "varlo-..db",
                             "..",               "",         "notes.txt",     "VARLO-x.db",   "varlo-x.DB",
                             std::string("varlo-x\0.db", 11)};
  for (const auto& name : bad) EXPECT_EQ(t.err("backup_restore", {{"name", name}}), kBadBackupName) << name;
  // Nobody is signed in and nothing was touched: no check ran.
  EXPECT_EQ(count(t.conn(), "SELECT count(*) FROM audit_log"), audit_before);

  // The name is well formed, so the request now gets as far as the sign-in check, and after the
  // login as far as the permission check. That no such file exists doesn't come up.
  EXPECT_EQ(t.err("backup_restore", {{"name", "varlo-x.db"}}), kSignInFirst);
  t.login("acc");
  EXPECT_EQ(t.err("backup_restore", {{"name", "varlo-x.db"}}), kNotAllowed);
  EXPECT_EQ(t.err("backup_now"), kNotAllowed);
  EXPECT_EQ(t.err("backups_list"), kNotAllowed);
  EXPECT_EQ(t.err("backup_restore", {}), "invalid args `name` for command `backup_restore`: command backup_restore "
                                         "missing required key name");
}

TEST(BackupCommands, RestoreBringsTheCopyBackAndSignsEveryoneOut) {
  TestApp t;
  t.make_admin("boss");
  t.ok("set_company", {{"company", company("Before")}});
  const std::string copy = t.ok("backup_now").get<std::string>();
  // Changed after the copy was made, so finding "Before" again proves that the data came from the
  // copy.
  t.ok("set_company", {{"company", company("After")}});

  const std::string safety = t.ok("backup_restore", {{"name", copy}}).get<std::string>();
  EXPECT_TRUE(safety.starts_with("varlo-")) << safety;
  EXPECT_TRUE(safety.ends_with("-before-restore.db")) << safety;
  EXPECT_TRUE(fs::is_regular_file(t.app->dir.path / safety));

  EXPECT_EQ(t.ok("session"), Json::parse(R"({"users_exist":true,"user":null})"));
  // The session answer and the user in memory are checked apart, since the restore has to clear
  // both.
  EXPECT_FALSE(t.app->state.db.user.has_value());
  EXPECT_EQ(t.err("info"), kSignInFirst);
  t.login("boss");
  EXPECT_EQ(t.ok("info")["company"]["name"], "Before");
  // The restore is recorded in the restored books, then the sign-out.
  EXPECT_EQ(last_actions(t.conn(), 3), (std::vector<std::string>{"restore", "logout", "login"}));
}

TEST(BackupCommands, ARestoreRefusedBeforeItsCopyKeepsTheUser) {
  TestApp t;
  t.make_admin("boss");
  // A missing file gets the same text as a file that is no database.
  EXPECT_EQ(t.err("backup_restore", {{"name", "varlo-missing.db"}}), "الملف ده مش قاعدة بيانات");
  fs::create_directories(t.app->dir.path);
  std::ofstream(t.app->dir.path / "varlo-text.db") << "not a database at all";
  EXPECT_EQ(t.err("backup_restore", {{"name", "varlo-text.db"}}), "الملف ده مش قاعدة بيانات");
  EXPECT_EQ(t.ok("session")["user"]["name"], "boss");
  EXPECT_NE(last_actions(t.conn(), 1), std::vector<std::string>{"restore"});
}

TEST(BackupCommands, ARestoreThatFailsAfterItsCopySignsOutInMemoryToo) {
  TestApp t;
  t.make_admin("boss");
  // Passes every check of a copy (sound file, current version, a journal)
  // but has no audit log, so the restore fails once the data is copied.
  fs::create_directories(t.app->dir.path);
  {
    // The inner block closes this connection before the restore opens the file.
    auto odd = Conn::open((t.app->dir.path / "varlo-odd.db").string());
    ASSERT_TRUE(odd.has_value());
    // The version must equal the program's current schema version. When that moves on, this number
    // has to follow, or the restore is refused before its copy and the user stays signed in.
    ASSERT_TRUE(odd->exec("CREATE TABLE journal_entries (id INTEGER PRIMARY KEY); PRAGMA user_version = 7;"));
  }
  ASSERT_TRUE(t.app->state.db.user.has_value());
  // Only the presence of an error text is checked, not its wording.
  EXPECT_FALSE(t.err("backup_restore", {{"name", "varlo-odd.db"}}).empty());
  EXPECT_FALSE(t.app->state.db.user.has_value());
}

}  // namespace

TEST(BackupCommands, WhileTheAutomaticBackupIsMadeTheSessionSaysSoAndARestoreWaitsForIt) {
  TestApp t;
  t.make_admin("boss");
  const std::string copy = t.ok("backup_now").get<std::string>();
  // A copy made beside the commands, held until the test lets it end.
  std::promise<void> let_end;
  // A shared future can be copied into the job, which a plain one can't.
  std::shared_future<void> gate = let_end.get_future().share();
  // Atomic because the backup's job sets it while the test reads it from its own thread.
  std::atomic<bool> copied{false};
  t.app->backup.start([&, gate] {
    gate.wait();
    copied = true;
  });
  // The gate is still closed, so the backup is surely running at this point.
  EXPECT_EQ(t.ok("session")["backup_running"], true);
  EXPECT_EQ(t.ok("session")["users_exist"], true);
  // The gate has to be opened from another thread, because the restore below blocks this one until
  // the backup ends. The 50 ms give the restore time to start waiting.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    let_end.set_value();
  });
  t.ok("backup_restore", {{"name", copy}});
  EXPECT_TRUE(copied);  // the restore began only once the copy had ended
  later.join();
  // With the backup over, the answer no longer has the `backup_running` key.
  EXPECT_EQ(t.ok("session"), Json::parse(R"({"users_exist":true,"user":null})"));
}
