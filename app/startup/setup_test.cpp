/*
 * Runs start-up against real folders and SQLite files in a temporary directory and checks what is
 * on disk afterwards. env_at builds the environment that app_setup takes, with a fixed clock so
 * that backup ages are exact to the second. The AppSetup tests go from finding the database,
 * through moving an older installation, to the automatic backup, and read the outcome from the
 * returned App, the error stream and the folders. The rules for backup age, location and
 * relocation are also called directly. Files must be laid out before the call, because the start
 * decides by what it finds.
 */
#include "app/startup/setup.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "app/startup/db_location.h"
#include "app/startup/db_relocate.h"
#include "ledger/core/schema.h"
#include "ledger/core/settings.h"
#include "ledger/core/testing.h"

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

namespace {

// As UTC this is 2023-11-14 22:13:20, the stamp 20231114-221320 used in a file name below.
constexpr std::int64_t kNow = 1'700'000'000;

system_clock::time_point at(std::int64_t s) { return system_clock::time_point(seconds(s)); }

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Sets access and modification time alike. The assertion returns only from this helper, so a
// failure here does not stop the calling test at once.
void set_mtime(const fs::path& p, std::int64_t s) {
  struct timespec times[2] = {{static_cast<time_t>(s), 0}, {static_cast<time_t>(s), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// A missing folder gives an empty list, because the error code overload does not throw. Sorting is
// needed since directory order is unspecified.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Goes through backup_list, so a file that the program does not list as a backup is not counted
// here even if its name ends the same way.
std::vector<std::string> auto_backups(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : backup_list(dir))
    if (e.name.ends_with("-auto.db")) out.push_back(e.name);
  return out;
}

// A database of the program with a company name, closed again.
void make_company_db(const fs::path& path, const std::string& company) {
  fs::create_directories(path.parent_path());
  auto c = db_init(path.string());
  ASSERT_TRUE(c.has_value());
  ASSERT_TRUE(settings_set(*c, "company_name", company));
}

// The clock captures now by value, because it is called after this function has returned. Fields
// not set here keep the defaults of SetupEnv.
SetupEnv env_at(std::optional<std::string> accounting_db, std::optional<fs::path> data_root,
                std::int64_t now = kNow) {
  SetupEnv env;
  env.accounting_db = std::move(accounting_db);
  env.data_root = std::move(data_root);
  env.clock.now = [now] { return at(now); };
  return env;
}

// A failed read and an absent setting both give an empty string, so a comparison with a real
// company name fails in either case.
std::string company_of(App& app) {
  auto v = settings_get(app.state.db.conn, "company_name");
  return v && *v ? **v : "";
}

// The limit is 72000 seconds, and the age must exceed it: exactly 72000 is not yet due, 72001 is.
// With no backup at all, one is due.
TEST(AutoBackupDue, TwentyHoursIsTheBoundary) {
  const std::vector<BackupEntry> none;
  EXPECT_TRUE(auto_backup_due(none, at(kNow)));
  struct Case {
    std::int64_t modified;
    bool due;
  } cases[] = {
      {kNow - 72000, false},
      {kNow - 72001, true},
      {kNow, false},
      {kNow + 3600, false},  // from the future: age 0
      {0, true},
  };
  for (const auto& c : cases) {
    // The second entry is ancient and would be due by itself, so the rows that expect false also
    // show that it is passed over.
    std::vector<BackupEntry> list{{"varlo-x.db", 1, static_cast<std::uint64_t>(c.modified)},
                                  {"varlo-old.db", 1, 1}};
    EXPECT_EQ(auto_backup_due(list, at(kNow)), c.due) << c.modified;
  }
  // Only the newest entry counts, and a clock before 1970 takes none.
  EXPECT_FALSE(auto_backup_due({{"varlo-x.db", 1, 5}}, at(-10)));
}

// Blank or invalid UTF-8 values fall back to the data root. Other values are kept byte for byte:
// the blanks around "  books.db  " stay part of the file name.
TEST(DbLocation, AccountingDbCountsUnlessBlankOrNotText) {
  TempDir tmp;
  const fs::path root = tmp.path / "data";
  const fs::path fallback = root / "Varlo" / "accounting.db";
  struct Case {
    std::optional<std::string> env;
    fs::path db;
    fs::path backups;
  } cases[] = {
      {std::nullopt, fallback, root / "Varlo" / "backups"},
      {"", fallback, root / "Varlo" / "backups"},
      {" \t ", fallback, root / "Varlo" / "backups"},
      {std::string("\xff\xfe.db"), fallback, root / "Varlo" / "backups"},
      {"books.db", "books.db", "./backups"},
      {"  books.db  ", "  books.db  ", "./backups"},
      {"/srv/x/books.db", "/srv/x/books.db", "/srv/x/backups"},
  };
  for (const auto& c : cases) {
    auto where = db_location(c.env, root);
    ASSERT_TRUE(where.has_value()) << where.error();
    EXPECT_EQ(where->db_path, c.db) << (c.env ? *c.env : "unset");
    // Paths compare element by element, so a bare file name must give "./backups" and not just
    // "backups".
    EXPECT_EQ(backups_dir_for(where->db_path), c.backups) << (c.env ? *c.env : "unset");
    // data_dir is filled only when the location came from the data root, not from the variable.
    EXPECT_EQ(where->data_dir.has_value(), c.db == fallback);
  }
  // Looking up the fallback location also creates its folder.
  EXPECT_TRUE(fs::is_directory(root / "Varlo"));
  // With neither a variable nor a data root there is no place for the books, which is an error and
  // not a guess.
  EXPECT_FALSE(db_location(std::nullopt, std::nullopt).has_value());
  write_file(tmp.path / "file", "x");  // a file where the folder should be made
  EXPECT_FALSE(db_location(std::nullopt, tmp.path / "file").has_value());
}

TEST(AppSetup, FirstStartCreatesTheFolderTheDatabaseAndABackup) {
  TempDir tmp;
  std::ostringstream err;
  auto app = app_setup(env_at(std::nullopt, tmp.path / "xdg"), err);
  ASSERT_TRUE(app.has_value()) << app.error();
  const fs::path dir = tmp.path / "xdg" / "Varlo";
  EXPECT_TRUE(fs::exists(dir / "accounting.db"));
  // The number is fixed here, so a change of the schema version has to change this line too.
  EXPECT_EQ(*schema_version((*app)->state.db.conn), 7);
  EXPECT_EQ((*app)->dir.path, dir / "backups");
  // A new folder has no backups, so the age rule finds one due on the very first start.
  EXPECT_EQ(auto_backups(dir / "backups").size(), 1u);
  EXPECT_FALSE((*app)->state.db.user.has_value());
  EXPECT_EQ(err.str(), "");
}

// The same 20 hour limit seen through a whole start: 72000 seconds old makes none, 72001 makes
// one, and a day in the future makes none.
TEST(AppSetup, AutomaticBackupFollowsTheAgeOfTheNewest) {
  struct Case {
    std::int64_t newest;
    std::size_t autos;
  } cases[] = {{kNow - 72000, 0}, {kNow - 72001, 1}, {kNow + 86400, 0}};
  for (const auto& c : cases) {
    TempDir tmp;
    const fs::path db = tmp.path / "books" / "accounting.db";
    make_company_db(db, "Acme");
    // The name says January 2023 in all rows while only the file time changes, so the age must
    // come from the file time. A manual copy counts as well as an automatic one.
    write_file(tmp.path / "books" / "backups" / "varlo-20230101-000000-manual.db", "old copy");
    // Has to follow the write, which would otherwise leave the real time of the run on the file.
    set_mtime(tmp.path / "books" / "backups" / "varlo-20230101-000000-manual.db", c.newest);
    // A file of another pattern does not count as a backup.
    write_file(tmp.path / "books" / "backups" / "notes.txt", "x");
    std::ostringstream err;
    auto app = app_setup(env_at(db.string(), tmp.path / "xdg"), err);
    ASSERT_TRUE(app.has_value()) << app.error();
    // notes.txt carries the real time of the run, later than kNow. If it counted, its age would be
    // 0 and the 72001 row would get no backup.
    EXPECT_EQ(auto_backups(tmp.path / "books" / "backups").size(), c.autos) << c.newest - kNow;
    EXPECT_EQ(company_of(**app), "Acme");
  }
}

// A restore killed while it wrote its safety copy: the next start removes
// what it left, and the copy is never listed.
TEST(AppSetup, TheStartRemovesWhatASafetyCopyCutShortLeft) {
  TempDir tmp;
  const fs::path db = tmp.path / "accounting.db";
  make_company_db(db, "Acme");
  // The stamp is that of kNow. The second file below has the name SQLite gives the rollback
  // journal of this one, so both must go.
  const fs::path part = tmp.path / "backups" / "varlo-20231114-221320-before-restore.db.part";
  write_file(part, std::string(8192, 'x'));
  write_file(part.string() + "-journal", std::string(512, 'j'));
  std::ostringstream err;
  auto app = app_setup(env_at(db.string(), std::nullopt), err);
  ASSERT_TRUE(app.has_value()) << app.error();
  // Equal lists mean that the folder holds automatic backups and nothing else, neither the part
  // file nor its journal.
  EXPECT_EQ(names_in(tmp.path / "backups"), auto_backups(tmp.path / "backups"));
  // Needed beside the comparison above, which two empty lists would also satisfy.
  EXPECT_EQ(auto_backups(tmp.path / "backups").size(), 1u);
}

TEST(AppSetup, AFailedAutomaticBackupIsReportedAndStartUpGoesOn) {
  TempDir tmp;
  const fs::path db = tmp.path / "accounting.db";
  // A regular file holds the folder's name, so the backup folder cannot be created while the
  // database next to it can.
  write_file(tmp.path / "backups", "a file where the folder should be");
  std::ostringstream err;
  auto app = app_setup(env_at(db.string(), std::nullopt), err);
  ASSERT_TRUE(app.has_value()) << app.error();
  EXPECT_TRUE(err.str().starts_with("auto backup failed: ")) << err.str();
}

TEST(AppSetup, ALargeBookIsCopiedBesideTheCommands) {
  // Runs once with a copy that succeeds and once with a blocked backup folder, since a late
  // failure must reach the same stream with the same prefix.
  for (bool fails : {false, true}) {
    TempDir tmp;
    const fs::path db = tmp.path / "accounting.db";
    make_company_db(db, "Acme");
    if (fails) write_file(tmp.path / "backups", "a file where the folder should be");
    // Declared before app and so destroyed after it: the copy may still be going when app_setup
    // returns, and its failure is reported here.
    std::ostringstream err;
    SetupEnv env = env_at(db.string(), std::nullopt);
    env.backup_inline_bytes = 0;  // every book counts as large
    auto app = app_setup(std::move(env), err);
    ASSERT_TRUE(app.has_value()) << app.error();
    // The books answer at once; the copy is the same as one made before.
    EXPECT_EQ(company_of(**app), "Acme");
    (*app)->backup.wait();
    EXPECT_FALSE((*app)->backup.running());
    // The stream is read only after wait(), when the copy can no longer write to it.
    if (fails) {
      EXPECT_TRUE(err.str().starts_with("auto backup failed: ")) << err.str();
      continue;
    }
    EXPECT_EQ(err.str(), "");
    const auto autos = auto_backups(tmp.path / "backups");
    ASSERT_EQ(autos.size(), 1u);
    // Queries the copied file directly, so the company name must have come over with the copy.
    auto copy = Conn::open((tmp.path / "backups" / autos[0]).string(), false, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*sql_opt_text(*copy, "SELECT value FROM settings WHERE key = 'company_name'"),
              std::optional<std::string>("Acme"));
  }
}

TEST(AppSetup, AnUnusableDatabaseStopsTheStart) {
  TempDir tmp;
  // 4096 bytes of x do not begin with the SQLite header, so opening the file as a database fails.
  write_file(tmp.path / "notes.db", std::string(4096, 'x'));
  std::ostringstream err;
  auto app = app_setup(env_at((tmp.path / "notes.db").string(), std::nullopt), err);
  ASSERT_FALSE(app.has_value());
  EXPECT_TRUE(app.error().starts_with("error while running varlo application: Db(\"")) << app.error();

  // Here no location can be found at all. The message keeps the common prefix, but the Db part is
  // not expected.
  auto no_root = app_setup(env_at(std::nullopt, std::nullopt), err);
  ASSERT_FALSE(no_root.has_value());
  EXPECT_TRUE(no_root.error().starts_with("error while running varlo application: ")) << no_root.error();
}

// An installation under the old folder name with a database and two backups. tmp must stay the
// first member, because the paths after it are initialized from it.
struct OldInstall {
  TempDir tmp;
  fs::path root = tmp.path / "xdg";
  fs::path old_dir = root / "com.torvane.accounting";
  fs::path new_dir = root / "Varlo";
  std::vector<std::pair<fs::path, std::string>> files;  // every old file and its bytes

  // By default the newest backup is 3600 seconds old, well under the 72000 limit, so a start after
  // the move makes no automatic one.
  explicit OldInstall(std::int64_t newest_backup = kNow - 3600) {
    make_company_db(old_dir / "accounting.db", "Old Company");
    write_file(old_dir / "backups" / "varlo-20230101-080000-auto.db", "copy one");
    write_file(old_dir / "backups" / "varlo-20230102-080000-manual.db", "copy two");
    set_mtime(old_dir / "backups" / "varlo-20230101-080000-auto.db", newest_backup - 86400);
    set_mtime(old_dir / "backups" / "varlo-20230102-080000-manual.db", newest_backup);
    // Taken last, after the files are written and the database is closed, so that later
    // comparisons start from a settled state.
    for (const auto& e : fs::recursive_directory_iterator(old_dir))
      if (e.is_regular_file()) files.emplace_back(e.path(), read_file(e.path()));
  }
  // The count catches files added to the old folder, and the comparison of bytes catches changed
  // ones.
  void expect_untouched() const {
    std::size_t now_there = 0;
    for (const auto& e : fs::recursive_directory_iterator(old_dir))
      if (e.is_regular_file()) ++now_there;
    EXPECT_EQ(now_there, files.size());
    for (const auto& [path, bytes] : files) EXPECT_EQ(read_file(path), bytes) << path;
  }
};

TEST(AppSetup, MovesAnOlderInstallationAndLeavesItAsItWas) {
  OldInstall old;
  std::ostringstream err;
  auto app = app_setup(env_at(std::nullopt, old.root), err);
  ASSERT_TRUE(app.has_value()) << app.error();
  EXPECT_EQ(company_of(**app), "Old Company");
  // This is the temporary name used during a move; finding it after success would mean the last
  // step was not done.
  EXPECT_FALSE(fs::exists(old.new_dir / "accounting.db.moving"));
  auto copied = backup_list(old.new_dir / "backups");
  ASSERT_EQ(copied.size(), 2u);  // the newest old copy is an hour old: no automatic one
  EXPECT_EQ(copied[0].name, "varlo-20230102-080000-manual.db");
  // The move must carry file times over. With fresh times the age rule would take old copies for
  // new ones.
  EXPECT_EQ(copied[0].modified, static_cast<std::uint64_t>(kNow - 3600));
  EXPECT_EQ(read_file(old.new_dir / "backups" / copied[1].name), "copy one");
  old.expect_untouched();
  EXPECT_EQ(err.str(), "");
}

TEST(AppSetup, ADatabaseInTheNewFolderWinsOverTheOldOne) {
  OldInstall old;
  make_company_db(old.new_dir / "accounting.db", "New Company");
  std::ostringstream err;
  auto app = app_setup(env_at(std::nullopt, old.root), err);
  ASSERT_TRUE(app.has_value()) << app.error();
  EXPECT_EQ(company_of(**app), "New Company");
  // With a database already in the new folder the move is skipped as a whole, backups included.
  EXPECT_FALSE(fs::exists(old.new_dir / "backups" / "varlo-20230102-080000-manual.db"));
  old.expect_untouched();
}

TEST(AppSetup, AFailedMoveStopsAndTheNextStartTriesAgain) {
  OldInstall old;
  fs::create_directories(old.new_dir);
  // The new backups folder cannot be made: a file holds its name.
  write_file(old.new_dir / "backups", "in the way");
  std::ostringstream err;
  auto app = app_setup(env_at(std::nullopt, old.root), err);
  ASSERT_FALSE(app.has_value());
  EXPECT_TRUE(app.error().starts_with("moving data from " + old.old_dir.string() + " failed: ")) << app.error();
  // An empty database here would win over the old one on the next start, and the old books would
  // never be moved.
  EXPECT_FALSE(fs::exists(old.new_dir / "accounting.db"));  // no new, empty company

  // With the obstacle gone, the same call must succeed without any other cleaning up.
  fs::remove(old.new_dir / "backups");
  auto again = app_setup(env_at(std::nullopt, old.root), err);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(company_of(**again), "Old Company");
  EXPECT_FALSE(fs::exists(old.new_dir / "accounting.db.moving"));
  old.expect_untouched();
}

TEST(DbRelocate, RefusesAFileThatIsNotADatabaseAndKeepsWhatIsThere) {
  TempDir tmp;
  write_file(tmp.path / "old" / "accounting.db", std::string(4096, 'x'));
  // Stands for an earlier move that was cut short. It must not be taken for a finished database.
  write_file(tmp.path / "new" / "accounting.db.moving", "left over");
  auto r = db_relocate(tmp.path / "old", tmp.path / "new");
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(r.error().empty());
  EXPECT_FALSE(fs::exists(tmp.path / "new" / "accounting.db"));
  EXPECT_EQ(read_file(tmp.path / "old" / "accounting.db"), std::string(4096, 'x'));
}

TEST(DbRelocate, CopiesOnlyTheBackupsTheNewFolderLacks) {
  OldInstall old;
  // Same name, other content: the file in the new folder must survive.
  write_file(old.new_dir / "backups" / "varlo-20230101-080000-auto.db", "already here");
  write_file(old.old_dir / "backups" / "sub" / "nested.db", "a folder is not copied");
  ASSERT_TRUE(db_relocate(old.old_dir, old.new_dir).has_value());
  EXPECT_EQ(read_file(old.new_dir / "backups" / "varlo-20230101-080000-auto.db"), "already here");
  EXPECT_EQ(read_file(old.new_dir / "backups" / "varlo-20230102-080000-manual.db"), "copy two");
  // The exact list shows that the subfolder did not come over either, neither as a folder nor
  // flattened.
  EXPECT_EQ(names_in(old.new_dir / "backups"),
            (std::vector<std::string>{"varlo-20230101-080000-auto.db", "varlo-20230102-080000-manual.db"}));
}

TEST(DbRelocate, ReadsWhatTheOldWriteAheadLogStillHolds) {
  TempDir tmp;
  const fs::path live = tmp.path / "live" / "accounting.db";
  make_company_db(live, "Before");
  {
    // An old program that stopped with changes still in its log.
    auto c = db_init(live.string());
    ASSERT_TRUE(c.has_value());
    // Switches off automatic checkpoints, so the next change stays in the -wal file and does not
    // reach the main file.
    ASSERT_TRUE(c->exec("PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(settings_set(*c, "company_name", "In The Log"));
    // The copy is made while the connection is open, because closing the last one would normally
    // write the log back and delete it. The empty suffix copies the database itself.
    fs::create_directories(tmp.path / "old");
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(live.string() + suffix, (tmp.path / "old" / "accounting.db").string() + suffix);
  }
  // Without a filled log the test would prove nothing.
  ASSERT_GT(fs::file_size(tmp.path / "old" / "accounting.db-wal"), 0u);
  fs::create_directories(tmp.path / "new");
  ASSERT_TRUE(db_relocate(tmp.path / "old", tmp.path / "new").has_value());
  auto c = db_init((tmp.path / "new" / "accounting.db").string());
  ASSERT_TRUE(c.has_value());
  // "Before" here would mean that only the main file was read and the log ignored.
  EXPECT_EQ(*settings_get(*c, "company_name"), std::optional<std::string>("In The Log"));
}

}  // namespace
