#include "ledger/core/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "ledger/core/login.h"
#include "ledger/core/passwords.h"
#include "ledger/core/schema.h"
#include "ledger/core/session.h"
#include "ledger/core/settings.h"
#include "ledger/core/testing.h"
#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

void set_mtime(const fs::path& p, std::int64_t unix_secs) {
  fs::last_write_time(p, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{unix_secs}}));
}

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

std::vector<std::string> names(const std::vector<BackupEntry>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.name);
  return out;
}

std::string marker(Conn& c) { return settings_get(c, "company_name")->value_or("<none>"); }

constexpr std::int64_t k2020 = 1577836800;  // 2020-01-01 00:00:00 UTC

struct BackupTest : ::testing::Test {
  TempDir dir;
  fs::path folder = dir.path / "data" / "backups";
  Conn live = std::move(*db_init(dir.file("books.db")));

  void SetUp() override { ASSERT_TRUE(settings_set(live, "company_name", "live")); }

  // A database file of the program at `version`, with its own marker.
  fs::path books_file(const std::string& name, const std::string& mark, int version = kSchemaVersion) {
    fs::path p = dir.path / name;
    auto c = Conn::open(p.string());
    EXPECT_TRUE(c);
    EXPECT_TRUE(schema_migrate_to(*c, version));
    EXPECT_TRUE(sql_run(*c, "INSERT OR REPLACE INTO settings (key, value) VALUES ('company_name', ?1)", mark));
    return p;
  }
  // Hand-placed files in the backups folder, one minute apart from 2020 on.
  void fill(int count, std::int64_t from = k2020) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      fs::path p = folder / ("varlo-hand-" + std::to_string(100 + i) + ".db");
      write_file(p, "x");
      set_mtime(p, from + 60 * i);
    }
  }
};

}  // namespace

TEST_F(BackupTest, MakeCreatesAPrivateFolderAndACompleteCopy) {
  EXPECT_TRUE(backup_list(folder).empty());
  auto made = backup_make(live, folder, "manual");
  ASSERT_TRUE(made) << error_text(made.error());
  fs::path p(*made);
  EXPECT_EQ(p.parent_path(), folder);
  EXPECT_TRUE(std::regex_match(p.filename().string(), std::regex(R"(varlo-\d{8}-\d{6}-manual\.db)")))
      << p.filename();
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(p), 0600u);

  auto copy = Conn::open(*made, false, true);
  ASSERT_TRUE(copy);
  EXPECT_EQ(marker(*copy), "live");
  EXPECT_EQ(*schema_version(*copy), kSchemaVersion);
  EXPECT_EQ(*sql_i64(*copy, "SELECT count(*) FROM accounts"), 39);

  auto list = backup_list(folder);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, p.filename().string());
  EXPECT_EQ(list[0].size, fs::file_size(p));
}

TEST_F(BackupTest, SecondCopyInTheSameSecondGetsASuffix) {
  auto a = backup_make(live, folder, "auto");
  auto b = backup_make(live, folder, "auto");
  ASSERT_TRUE(a && b);
  std::string first = fs::path(*a).filename().string(), second = fs::path(*b).filename().string();
  ASSERT_NE(first, second);
  // The stamp may have moved on between the two; if not, the suffix tells them apart.
  if (first.substr(0, 21) == second.substr(0, 21)) {
    EXPECT_EQ(second, first.substr(0, first.size() - 3) + "-2.db");
  }
  EXPECT_EQ(mode_of(*b), 0600u);
}

TEST_F(BackupTest, ClaimedNamesCountUpPerKind) {
  fs::create_directories(folder);
  const std::string stamp = "20250305-140709";
  struct Case {
    const char* kind;
    const char* want;
  } cases[] = {
      {"auto", "varlo-20250305-140709-auto.db"},     {"auto", "varlo-20250305-140709-auto-2.db"},
      {"auto", "varlo-20250305-140709-auto-3.db"},   {"manual", "varlo-20250305-140709-manual.db"},
      {"before-restore", "varlo-20250305-140709-before-restore.db"},
  };
  for (const auto& k : cases) {
    auto p = backup_claim_name(folder, stamp, k.kind);
    ASSERT_TRUE(p) << k.want;
    EXPECT_EQ(*p, folder / k.want);
    // The claim is the part file; the name itself waits for the whole copy.
    EXPECT_EQ(mode_of(backup_part_path(*p)), 0600u);
    EXPECT_FALSE(fs::exists(*p));
  }
  // Any entry takes a name, a dangling link too, and so does a copy being
  // written under it.
  fs::create_symlink(dir.path / "nowhere", folder / "varlo-20250305-140709-x.db");
  EXPECT_EQ(*backup_claim_name(folder, stamp, "x"), folder / "varlo-20250305-140709-x-2.db");
  EXPECT_EQ(*backup_claim_name(folder, stamp, "x"), folder / "varlo-20250305-140709-x-3.db");
  EXPECT_TRUE(backup_list(folder).empty());
}

// A copy cut short left its part file: the next backup deletes it once it is
// a day old, and never lists it.
TEST_F(BackupTest, PartsOfCopiesCutShortAreNotBackups) {
  fs::create_directories(folder);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  const fs::path old_part = folder / "varlo-20250101-120000-auto.db.part";
  const fs::path new_part = folder / "varlo-20250102-120000-auto.db.part";
  // SQLite's journal beside a copy it was writing.
  const fs::path old_journal = folder / "varlo-20250101-120000-auto.db.part-journal";
  const fs::path new_journal = folder / "varlo-20250102-120000-auto.db.part-journal";
  for (const fs::path& p : {old_part, old_journal}) {
    write_file(p, "half a copy");
    set_mtime(p, now - kBackupPartAge - 60);
  }
  for (const fs::path& p : {new_part, new_journal}) {
    write_file(p, "being written");
    set_mtime(p, now - 60);
  }
  EXPECT_TRUE(backup_list(folder).empty());

  auto made = backup_make(live, folder, "manual");
  ASSERT_TRUE(made);
  EXPECT_FALSE(fs::exists(backup_part_path(*made)));
  EXPECT_FALSE(fs::exists(old_part));
  EXPECT_FALSE(fs::exists(old_journal));
  EXPECT_TRUE(fs::exists(new_part));
  EXPECT_TRUE(fs::exists(new_journal));
  EXPECT_EQ(names(backup_list(folder)), (std::vector<std::string>{fs::path(*made).filename().string()}));
}

// A restore killed while it wrote its safety copy left the copy's part file
// and SQLite's journal beside it: they go, however young, as long as no
// restore can be writing one (it would hold the books' write lock); every
// other file stays.
TEST_F(BackupTest, LeftoversOfSafetyCopiesCutShortAreRemovedWhenNoRestoreRuns) {
  fs::create_directories(folder);
  const std::vector<std::string> leftovers = {
      "varlo-20250101-120000-before-restore.db.part", "varlo-20250101-120000-before-restore.db.part-journal",
      "varlo-20250101-120000-before-restore-2.db.part"};
  const std::vector<std::string> others = {
      "varlo-20250101-120000-before-restore.db",  // a whole safety copy
      "varlo-20250101-120000-auto.db.part",       // another copy, perhaps being written now
      "varlo-20250101-120000-auto.db.part-journal", "notes-before-restore.db.part"};
  for (const auto& n : leftovers) write_file(folder / n, "half a copy");
  for (const auto& n : others) write_file(folder / n, "kept");

  // Another program holding the write lock, as a restore does while it
  // copies: nothing is touched.
  auto other = Conn::open(dir.file("books.db"), /*create=*/false);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
  sqlite3_busy_timeout(live.raw(), 50);
  backup_leftovers_remove(live, folder);
  for (const auto& n : leftovers) EXPECT_TRUE(fs::exists(folder / n)) << n;
  ASSERT_TRUE(other->exec("ROLLBACK"));

  backup_leftovers_remove(live, folder);
  for (const auto& n : leftovers) EXPECT_FALSE(fs::exists(folder / n)) << n;
  for (const auto& n : others) EXPECT_TRUE(fs::exists(folder / n)) << n;
  EXPECT_FALSE(live.in_transaction());
}

TEST_F(BackupTest, ListTakesOnlyBackupNamesNewestFirst) {
  fs::create_directories(folder);
  struct File {
    const char* name;
    std::int64_t mtime;
  } files[] = {
      {"varlo-20250101-120000-auto.db", k2020 + 100},  {"varlo-20250101-120000-manual.db", k2020 + 100},
      {"varlo-old.db", k2020 + 50},                    {"varlo-new.db", k2020 + 200},
      {"varlo-1969.db", -3600},                        {"notes.txt", k2020 + 300},
      {"VARLO-x.db", k2020 + 300},                     {"varlo-x.DB", k2020 + 300},
      {"varlo-x.db.bak", k2020 + 300},                 {"my-varlo-x.db", k2020 + 300},
  };
  for (const auto& f : files) {
    write_file(folder / f.name, std::string(7, 'z'));
    set_mtime(folder / f.name, f.mtime);
  }
  auto list = backup_list(folder);
  EXPECT_EQ(names(list), (std::vector<std::string>{"varlo-new.db", "varlo-20250101-120000-manual.db",
                                                   "varlo-20250101-120000-auto.db", "varlo-old.db",
                                                   "varlo-1969.db"}));
  EXPECT_EQ(list[0], (BackupEntry{"varlo-new.db", 7, static_cast<std::uint64_t>(k2020 + 200)}));
  EXPECT_EQ(list.back().modified, 0u);  // before 1970
}

TEST_F(BackupTest, KeepsTheNewestThirty) {
  fill(29, k2020 + 600);
  // Two at the oldest second: the smaller name sorts later and goes first.
  for (const char* n : {"varlo-a.db", "varlo-b.db"}) {
    write_file(folder / n, "x");
    set_mtime(folder / n, k2020);
  }
  for (const char* n : {"notes.txt", "VARLO-x.db", "varlo-x.DB"}) write_file(folder / n, "keep me");
  ASSERT_EQ(backup_list(folder).size(), 31u);

  auto made = backup_make(live, folder, "auto");
  ASSERT_TRUE(made);
  auto list = backup_list(folder);
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list[0].name, fs::path(*made).filename().string());
  EXPECT_FALSE(fs::exists(folder / "varlo-a.db"));
  EXPECT_FALSE(fs::exists(folder / "varlo-b.db"));
  EXPECT_TRUE(fs::exists(folder / "varlo-hand-100.db"));
  for (const char* n : {"notes.txt", "VARLO-x.db", "varlo-x.DB"}) EXPECT_TRUE(fs::exists(folder / n)) << n;

  write_file(folder / "varlo-c.db", "x");
  set_mtime(folder / "varlo-c.db", k2020);
  write_file(folder / "varlo-d.db", "x");
  set_mtime(folder / "varlo-d.db", k2020);
  ASSERT_TRUE(backup_make(live, folder, "auto"));
  EXPECT_EQ(backup_list(folder).size(), 30u);
  EXPECT_FALSE(fs::exists(folder / "varlo-c.db"));
  EXPECT_FALSE(fs::exists(folder / "varlo-d.db"));
  EXPECT_FALSE(fs::exists(folder / "varlo-hand-100.db"));
}

TEST_F(BackupTest, TheNewCopySurvivesFutureDatedFiles) {
  fill(30, k2020 + 40LL * 365 * 86400);  // thirty files dated around 2060
  auto made = backup_make(live, folder, "manual");
  ASSERT_TRUE(made);
  EXPECT_TRUE(fs::exists(*made));
  EXPECT_EQ(backup_list(folder).size(), 31u);
}

TEST_F(BackupTest, FailedCopyLeavesNoFileAndPrunesNothing) {
  fill(32);
  auto tx = Tx::begin(live);  // VACUUM cannot run inside a transaction
  ASSERT_TRUE(tx);
  auto made = backup_make(live, folder, "manual");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().kind, LedgerError::Kind::Db);
  EXPECT_EQ(backup_list(folder).size(), 32u);
}

TEST_F(BackupTest, FolderThatCannotBeMade) {
  write_file(dir.path / "plain", "a file, not a folder");
  for (const fs::path& bad : {dir.path / "plain", dir.path / "plain" / "backups"}) {
    auto made = backup_make(live, bad, "manual");
    ASSERT_FALSE(made) << bad;
    EXPECT_EQ(made.error().kind, LedgerError::Kind::Invalid);
    EXPECT_TRUE(made.error().payload.starts_with("مشكلة في الملفات: ")) << made.error().payload;
  }
}

TEST_F(BackupTest, RestoreRefusals) {
  write_file(dir.path / "text.db", "just some text, long enough to be more than a header would be.......");
  write_file(dir.path / "empty.db", "");
  {
    auto other = Conn::open(dir.file("other.db"));
    ASSERT_TRUE(other->exec("CREATE TABLE t (a); INSERT INTO t VALUES (1); PRAGMA user_version = 3;"));
    auto v0 = Conn::open(dir.file("v0.db"));
    ASSERT_TRUE(v0->exec("CREATE TABLE journal_entries (id INTEGER PRIMARY KEY);"));
  }
  fs::path v8 = books_file("v8.db", "newer");
  {
    auto c = Conn::open(v8.string());
    ASSERT_TRUE(c->exec("PRAGMA user_version = 8"));
  }
  fs::path damaged = books_file("damaged.db", "damaged");
  {
    // An index whose recorded definition no longer matches its content.
    auto c = Conn::open(damaged.string());
    ASSERT_TRUE(c->exec("CREATE TABLE pad (a, b); INSERT INTO pad VALUES (1, 'x'), (2, 'y'), (3, 'z'); "
                        "CREATE INDEX pad_a ON pad(a); PRAGMA writable_schema = ON; "
                        "UPDATE sqlite_master SET sql = 'CREATE INDEX pad_a ON pad(b)' WHERE name = 'pad_a';"));
  }
  const std::string not_db = "الملف ده مش قاعدة بيانات";
  const std::string not_ours = "الملف ده مش نسخة من بيانات البرنامج";
  struct Case {
    fs::path file;
    std::string want;  // the message, or its beginning when it ends in ": "
  } cases[] = {
      {dir.path / "text.db", not_db},
      {dir.path / "missing.db", not_db},
      {dir.path, not_db},
      {dir.path / "empty.db", not_ours},
      {dir.path / "other.db", not_ours},
      {dir.path / "v0.db", not_ours},
      {v8, "النسخة دي من إصدار أحدث من البرنامج. حدّث البرنامج الأول."},
      {damaged, "النسخة دي تالفة: "},
  };
  for (const auto& k : cases) {
    auto r = backup_restore_file(live, folder, k.file);
    ASSERT_FALSE(r) << k.file;
    EXPECT_EQ(r.error().kind, LedgerError::Kind::Invalid) << k.file;
    if (k.want.ends_with(": "))
      EXPECT_TRUE(r.error().payload.starts_with(k.want) && r.error().payload.size() > k.want.size())
          << k.file << ": " << r.error().payload;
    else
      EXPECT_EQ(r.error().payload, k.want) << k.file;
    EXPECT_TRUE(backup_list(folder).empty()) << "no safety copy for " << k.file;
    EXPECT_EQ(marker(live), "live");
  }
  EXPECT_FALSE(fs::exists(dir.path / "missing.db"));  // never created
  EXPECT_EQ(fs::file_size(dir.path / "empty.db"), 0u);
}

TEST_F(BackupTest, RestoreOfAnOlderCopyMigratesAndSignsOut) {
  ASSERT_TRUE(sql_run(live, "INSERT INTO users (name, pass_hash, role) VALUES ('mona', ?1, 'admin')",
                      *password_hash("secret1")));
  ASSERT_TRUE(user_login(live, "mona", "secret1"));
  fs::path v3 = books_file("v3.db", "from v3", 3);

  auto safety = backup_restore_file(live, folder, v3);
  ASSERT_TRUE(safety) << error_text(safety.error());

  EXPECT_EQ(marker(live), "from v3");
  EXPECT_EQ(*schema_version(live), kSchemaVersion);
  for (const char* table : {"fixed_assets", "employees", "payslips"})
    EXPECT_EQ(*sql_i64(live, "SELECT count(*) FROM sqlite_master WHERE name = ?1", table), 1) << table;
  EXPECT_EQ(*settings_get(live, "acc.retained"), "3201");
  EXPECT_EQ(*sql_opt_text(live, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(*current_user_id(live), std::nullopt);
  EXPECT_EQ(*sql_i64(live, "SELECT count(*) FROM users"), 0);  // the copy's users

  auto st = live.prepare("SELECT action, doc_id, detail, user_id FROM audit_log ORDER BY id DESC LIMIT 1");
  ASSERT_TRUE(st && *st->step());
  EXPECT_EQ(*st->text(0), "restore");
  EXPECT_TRUE(st->is_null(1));
  EXPECT_EQ(*st->text(2), v3.string());
  EXPECT_TRUE(st->is_null(3));

  // The safety copy holds the books as they were.
  fs::path sp(*safety);
  EXPECT_TRUE(std::regex_match(sp.filename().string(), std::regex(R"(varlo-\d{8}-\d{6}-before-restore\.db)")));
  auto before = Conn::open(*safety, false, true);
  ASSERT_TRUE(before);
  EXPECT_EQ(marker(*before), "live");
  EXPECT_EQ(*sql_i64(*before, "SELECT count(*) FROM users"), 1);
  EXPECT_EQ(backup_list(folder).size(), 1u);
  // The chosen file was only read.
  auto chosen = Conn::open(v3.string(), false, true);
  EXPECT_EQ(*schema_version(*chosen), 3);
}

TEST_F(BackupTest, RestoreOfACopyInWalMode) {
  {
    auto c = db_init(dir.file("wal.db"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(settings_set(*c, "company_name", "wal copy"));
  }
  auto r = backup_restore_file(live, folder, dir.path / "wal.db");
  ASSERT_TRUE(r) << error_text(r.error());
  EXPECT_EQ(marker(live), "wal copy");
}

// The caller's finishing step sees the live books and the opened file: its
// refusal stops the restore before the safety copy and leaves both as they
// were; what it writes into the file is what is copied, with the record of
// the restore.
TEST_F(BackupTest, RestoreOfAnOpenedFileCopiesWhatTheFinishingStepLeftInIt) {
  fs::path copy = books_file("copy.db", "copy");
  auto chosen = Conn::open(copy.string(), /*create=*/false);
  ASSERT_TRUE(chosen);
  std::string seen;
  auto refuse = [&](Conn& books, Conn& file) -> Status {
    seen = marker(books) + " / " + marker(file);
    TRYV(settings_set(file, "company_name", "half-finished"));
    return invalid("not this one");
  };
  auto r = backup_restore_opened(live, folder, *chosen, copy, refuse);
  ASSERT_FALSE(r);
  EXPECT_EQ(error_text(r.error()), "not this one");
  EXPECT_EQ(seen, "live / copy");
  EXPECT_EQ(marker(live), "live");
  EXPECT_EQ(marker(*chosen), "copy");
  EXPECT_TRUE(backup_list(folder).empty());

  auto finish = [&](Conn& books, Conn& file) -> Status {
    return settings_set(file, "company_name", "copy, finished beside " + marker(books));
  };
  auto ok = backup_restore_opened(live, folder, *chosen, copy, finish);
  ASSERT_TRUE(ok) << error_text(ok.error());
  EXPECT_EQ(marker(live), "copy, finished beside live");
  EXPECT_EQ(*sql_i64(live, "SELECT count(*) FROM audit_log WHERE action = 'restore' AND detail = ?1", copy.string()),
            1);
  auto before = Conn::open(*ok, false, true);
  ASSERT_TRUE(before);
  EXPECT_EQ(marker(*before), "live");
}

// Another program writing while a restore runs: its write waits for the
// copy and lands in the restored books, never in the safety copy alone.
TEST_F(BackupTest, AWriteOfAnotherConnectionDuringARestoreLandsInTheRestoredBooks) {
  fs::path copy = books_file("copy.db", "copy");
  auto chosen = Conn::open(copy.string(), /*create=*/false);
  auto other = Conn::open(dir.file("books.db"), /*create=*/false);
  ASSERT_TRUE(chosen && other);
  std::jthread writer;
  std::atomic<bool> written{false};
  auto finish = [&](Conn&, Conn&) -> Status {
    writer = std::jthread([&] {
      written = settings_set(*other, "written_by", "the other program").has_value();
    });
    // Time for the other write to reach the lock; it cannot pass it before
    // the copy is done.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(written);
    return {};
  };
  auto ok = backup_restore_opened(live, folder, *chosen, copy, finish);
  ASSERT_TRUE(ok) << error_text(ok.error());
  writer.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(marker(live), "copy");
  EXPECT_EQ(*settings_get(live, "written_by"), "the other program");
  auto before = Conn::open(*ok, false, true);
  ASSERT_TRUE(before);
  EXPECT_EQ(*settings_get(*before, "written_by"), std::nullopt);
}

TEST_F(BackupTest, RestoringTheOldestOfThirtyRestoresItsData) {
  fs::create_directories(folder);
  fs::path oldest = fs::path(*backup_make(live, folder, "manual"));
  ASSERT_TRUE(settings_set(live, "company_name", "later"));
  set_mtime(oldest, k2020);
  fill(29, k2020 + 600);
  ASSERT_EQ(backup_list(folder).back().name, oldest.filename().string());

  auto safety = backup_restore_file(live, folder, oldest);
  ASSERT_TRUE(safety) << error_text(safety.error());
  EXPECT_EQ(marker(live), "live");
  EXPECT_TRUE(fs::exists(oldest));
  EXPECT_TRUE(fs::exists(*safety));
  auto before = Conn::open(*safety, false, true);
  EXPECT_EQ(marker(*before), "later");
}

TEST_F(BackupTest, RestorePausesWhileTheLiveFileIsBusy) {
  fs::path copy = books_file("copy.db", "copy");
  auto other = Conn::open(dir.file("books.db"));
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));  // another process writing the live file

  auto start = std::chrono::steady_clock::now();
  auto r = backup_restore_file(live, folder, copy);
  auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), error_db("database is locked"));
  // Two deliberate pauses of 100 ms before giving up at the third busy answer.
  EXPECT_GE(waited, std::chrono::milliseconds(200));

  ASSERT_TRUE(other->exec("ROLLBACK"));
  EXPECT_EQ(marker(live), "live");
  // The write lock comes before the safety copy: without it nothing is made.
  EXPECT_TRUE(backup_list(folder).empty());
}
