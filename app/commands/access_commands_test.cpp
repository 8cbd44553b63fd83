/*
 * Drives the Access import commands through the dispatcher, with sample files from `kFiles` and a
 * test program of its own for each test. `upload` sends the bytes that `slurp` reads as an open
 * request, and `leftovers` looks for copies still lying in the data folder. The tests look into
 * the `acc` session directly, under its lock, to see what a command kept or emptied. They follow
 * the order open, preview, apply, and cover refusals, a reader that crashes or hangs, and the
 * rights of the users.
 */
#include "app/commands/access_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/dispatch/testing_app.h"
#include "import/access/access_texts.h"
#include "ledger/core/settings.h"

namespace fs = std::filesystem;

namespace {

// The folder comes from a macro that the build must define.
const fs::path kFiles = VARLO_ACCESS_DIR;

std::string slurp(const fs::path& p) {
  // Binary mode keeps the bytes as they are; text mode may translate line ends on Windows and
  // spoil a database file.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Reply upload(TestApp& t, std::string bytes, std::string name) {
  Request r;
  r.cmd = "import_access_open";
  r.body = std::move(bytes);
  r.file_name = std::move(name);
  // Set even when the bytes are empty: the open command tells an empty file from no file by this
  // flag, not by the size of the body.
  r.upload = true;
  return dispatch(*t.app, r);
}

// Nothing but the database and its backups in the data folder.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string n = e.path().filename().string();
    if (n.starts_with("import-access")) out.push_back(n);
  }
  return out;
}

TEST(AccessCommands, AnUploadIsReadWholeAndLeavesNoCopy) {
  for (const char* name : {"shop.accdb", "SHOP.MDB"}) {
    TestApp t;
    // The sample on disk has a lower-case name, while the upload still says "SHOP.MDB", so the
    // lower-casing before the ".mdb" test is exercised.
    std::string file = std::string(name) == "SHOP.MDB" ? "shop.mdb" : name;
    Reply r = upload(t, slurp(kFiles / file), name);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.json,
              "{\"shop\":\"محل النور للأدوات المنزلية\",\"customers\":12,\"suppliers\":5,\"items\":15,\"sales\":60,"
              "\"purchases\":15,\"payments\":35,\"allocations\":18}");
    EXPECT_TRUE(leftovers(t.dir.path).empty());
    // Taken only after the upload has returned, since the open command takes the same lock to
    // store what it read.
    std::lock_guard lock(t.app->acc.lock);
    ASSERT_TRUE(t.app->acc.value.data);
    EXPECT_EQ(t.app->acc.value.data->customers.size(), 12u);
  }
}

TEST(AccessCommands, ADataFolderWithArabicLettersWorks) {
  TestApp t;
  fs::path folder = t.dir.path / "دفاتر المحل";
  fs::create_directories(folder);
  auto c = db_init((folder / "accounting.db").string());
  ASSERT_TRUE(c);
  t.app->state.db.conn = std::move(*c);
  // The upload is saved in the parent of this path, so "backups" under the Arabic folder puts the
  // copy in the Arabic folder itself.
  t.app->dir.path = folder / "backups";
  Reply r = upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(leftovers(folder).empty());
}

TEST(AccessCommands, RefusalsKeepWhatTheSessionHeld) {
  TestApp t;
  ASSERT_TRUE(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").ok());
  struct Case {
    std::string bytes;
    std::string name;
    std::string want;
  };
  // The empty body passes the checks for presence and size and is refused by the reading, hence
  // the "damaged" text and not the "no file" one. The last case starts with a sound file, so only
  // its length can be the reason for the refusal.
  const Case cases[] = {
      {"", "shop.accdb", std::string(kAccessDamaged)},
      {"not an Access file\n", "notes.accdb", std::string(kAccessDamaged)},
      {slurp(kFiles / "nwind.mdb"), "nwind.mdb",
       "الملف ده مش من برنامج المحل القديم (ناقص الجداول: SalesInvoices، SalesInvoiceLines، Payments). لو ده برنامج "
       "Access تاني، صدّر الجداول لـ Excel واستوردها كقوايم."},
      // A sound file past the limit: refused before it is saved or read.
      {slurp(kFiles / "shop.mdb") + std::string(100u << 20, '\0'), "shop.mdb", "الملف كبير أوي: أكبر من 100 ميجا"},
  };
  for (const Case& c : cases) {
    Reply r = upload(t, c.bytes, c.name);
    ASSERT_TRUE(r.failed()) << c.name;
    EXPECT_EQ(r.error(), c.want) << c.name;
    EXPECT_TRUE(leftovers(t.dir.path).empty()) << c.name;
  }
  // Arguments in place of a file.
  Request args_only;
  args_only.cmd = "import_access_open";
  args_only.args = Json::object();
  Reply r = dispatch(*t.app, args_only);
  ASSERT_TRUE(r.failed());
  EXPECT_EQ(r.error(), "مفيش ملف");
  std::lock_guard lock(t.app->acc.lock);
  ASSERT_TRUE(t.app->acc.value.data);
  // Still the 60 sales of the first upload: the session is assigned only after a reading succeeds.
  EXPECT_EQ(t.app->acc.value.data->sales.size(), 60u);
}

TEST(AccessCommands, TheDriverComesFromTheSettings) {
  TestApp t;
  // The open command reads the setting at each call into its own copy of the reading options, so a
  // change counts from the next upload.
  ASSERT_TRUE(settings_set(t.conn(), "access_driver", "NoSuchDriver"));
  EXPECT_EQ(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").error(), kAccessDriverMissing);
  ASSERT_TRUE(settings_set(t.conn(), "access_driver", "MDBTools;DBQ=/etc/passwd"));
  EXPECT_EQ(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").error(), kAccessDriverMissing);
}

TEST(AccessCommands, AReaderThatCrashesOrHangsLeavesTheProgramAnswering) {
  TestApp t;
  t.app->access.helper = VARLO_ACCESS_FAULT;
  // Bounds the "hang" case to about a second.
  t.app->access.limits.wall = std::chrono::milliseconds(1000);
  // The first 32 bytes of a real file go before the fault word, so the upload still begins like an
  // Access file.
  const std::string header = slurp(kFiles / "shop.accdb").substr(0, 32);
  for (const char* fault : {"fault:crash", "fault:hang"}) {
    Reply r = upload(t, header + fault, "shop.accdb");
    EXPECT_EQ(r.error(), kAccessDamaged) << fault;
    EXPECT_TRUE(t.call("session").ok()) << fault;
    EXPECT_TRUE(leftovers(t.dir.path).empty()) << fault;
  }
}

TEST(AccessCommands, UploadNeedsAnAdministratorAndCloseASignedInUser) {
  TestApp t;
  t.make_admin();
  ASSERT_TRUE(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").ok());
  t.make_user("cashier", "cashier");
  t.login("cashier");
  EXPECT_TRUE(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").failed());
  t.ok("logout");
  // Nobody is signed in here, so the close is refused before it reaches the session's data.
  EXPECT_TRUE(t.call("import_access_close").failed());
  t.login("boss");
  EXPECT_EQ(t.ok("import_access_close"), Json());
  std::lock_guard lock(t.app->acc.lock);
  EXPECT_FALSE(t.app->acc.value.data);
}

}  // namespace

namespace {

TEST(AccessCommands, PreviewAndApplyTakeTheShopOverIntoAnEmptyCompany) {
  TestApp t;
  t.make_admin();
  EXPECT_EQ(t.err("import_access_preview"), "افتح ملف Access الأول");
  ASSERT_TRUE(upload(t, slurp(kFiles / "shop.accdb"), "shop.accdb").ok());
  // An opened file is not enough: the apply asks for a preview first.
  EXPECT_EQ(t.err("import_access_apply"), "اعمل المعاينة الأول");

  Reply preview = t.call("import_access_preview");
  ASSERT_TRUE(preview.ok()) << preview.error();
  Json report = Json::parse(preview.json);
  EXPECT_TRUE(preview.json.starts_with("{\"shop\":\"محل النور للأدوات المنزلية\",\"start\":\"2024-01-07\",\"customers\":13,"));
  // The report counts the converted documents, so it differs from the upload's summary of the same
  // shop: 58 sales and 1 return against 60 sales.
  EXPECT_EQ(report["sales"], 58);
  EXPECT_EQ(report["returns"], 1);
  EXPECT_TRUE(report["opening_error"].is_null());
  // Nothing of it is in the live books yet.
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM docs"), 0);

  t.ok("import_access_apply");
  EXPECT_EQ(*sql_i64(t.conn(), "SELECT count(*) FROM docs WHERE kind = 'sale'"), 58);
  Json checks = t.ok("integrity_checks");
  ASSERT_TRUE(checks.is_array());
  for (const auto& c : checks) EXPECT_TRUE(c["ok"].get<bool>()) << c.dump();
  EXPECT_EQ(t.ok("session")["user"]["name"], "boss");  // still signed in
  {
    // The inner block gives the lock back before the next commands, which need it themselves.
    std::lock_guard lock(t.app->acc.lock);
    EXPECT_FALSE(t.app->acc.value.data);
  }
  // The preview was used up by the first apply, and that is reported although the books are no
  // longer empty either.
  EXPECT_EQ(t.err("import_access_apply"), "اعمل المعاينة الأول");
  // The company is no longer empty.
  ASSERT_TRUE(upload(t, slurp(kFiles / "shop.mdb"), "shop.mdb").ok());
  // The check for empty books comes before the look at the session, so an open file makes no
  // difference.
  EXPECT_EQ(t.err("import_access_preview"),
            "استيراد برنامج Access كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل.");
}

}  // namespace
