// The built varlo-ipc, run as a program with a temporary database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "app/testing_ipc.h"
#include "ledger/json.h"
#include "ledger/testing.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_ipc;

// A folder that does not exist counts as 0, since the error code overload ends the loop instead of
// throwing.
std::size_t auto_backups(const fs::path& dir) {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().ends_with("-auto.db")) ++n;
  return n;
}

// One process answers all requests in order, so each reply depends on the state left by those
// before it. The checks below go by position in the reply list.
TEST(VarloIpc, ServesTheSessionAndUserCommandsOnAFreshDatabase) {
  Sandbox s;
  const std::string db = (s.tmp.path / "books" / "company.db").string();
  fs::create_directories(s.tmp.path / "books");
  // Placed in four of the requests, among them a refused user, a failed sign-in and a line that is
  // not JSON, so that the search at the end covers the error replies too.
  const std::string password = "Pa55-word-never-echoed";
  auto company = Json{{"name", " Acme "}, {"activity", ""}, {"phone", ""}, {"address", ""},
                      {"tax_id", ""},     {"commercial_reg", ""}, {"footer", ""}};
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                  {
                      req("session"),
                      req("user_create", {{"name", "vera"}, {"password", password}, {"role", "viewer"}}),
                      R"({"cmd":"user_create","args":{"name":"boss","password":")" + password + R"(","role":"admin"}})",
                      "",
                      req("session"),
                      req("login", {{"name", "boss"}, {"password", "wrong " + password}}),
                      req("session"),
                      req("user_update", {{"id", 1}, {"role", "accountant"}, {"active", true}}),
                      req("user_update", {{"id", 1}, {"role", "admin"}, {"active", false}}),
                      req("set_company", {{"company", company}}),
                      req("lock_period", {{"until", "2024-03-31"}}),
                      req("lock_period", {{"until", "2024-02-29"}}),
                      req("info"),
                      R"({"cmd":"no_such_command"})",
                      R"(not json, with the password )" + password,
                      req("trial_balance"),
                  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Sixteen lines go in and fifteen come back: the blank one gets no reply. From there on a
  // reply's index is one less than its request's.
  ASSERT_EQ(r.lines.size(), 15u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"ok":{"users_exist":false,"user":null}})");
  // The first user has to be an administrator, so the viewer is refused and the next user still
  // gets id 1.
  EXPECT_EQ(r.lines[1], R"({"err":"أول مستخدم لازم يكون مدير"})");
  EXPECT_EQ(r.lines[2], R"({"ok":1})");
  // Creating the first user also signs that user in; no login was sent before this.
  EXPECT_EQ(r.lines[3], R"({"ok":{"users_exist":true,"user":{"id":1,"name":"boss","role":"admin","active":true}}})");
  EXPECT_EQ(r.lines[4], R"({"err":"الاسم أو كلمة السر غلط"})");
  EXPECT_EQ(r.lines[5], r.lines[3]);  // the failed sign-in kept the user
  // Taking away the role and switching the user off are both refused while this is the last active
  // administrator.
  EXPECT_EQ(r.lines[6], R"({"err":"لازم يفضل مدير واحد نشط على الأقل"})");
  EXPECT_EQ(r.lines[7], R"({"err":"لازم يفضل مدير واحد نشط على الأقل"})");
  EXPECT_EQ(r.lines[8], R"({"ok":null})");
  EXPECT_EQ(r.lines[9], R"({"ok":null})");
  // A lock date can only move forward: 2024-02-29 lies before the 2024-03-31 just set.
  EXPECT_EQ(r.lines[10], R"({"err":"الفترة مقفولة بالفعل لحد 2024-03-31. فك الإقفال لورا مش مسموح."})");
  Json info = Json::parse(r.lines[11])["ok"];
  // The request sent " Acme " with blanks on both sides, so the name is trimmed when stored.
  EXPECT_EQ(info["company"]["name"], "Acme");
  EXPECT_EQ(info["lock_date"], "2024-03-31");
  // None of the requests sets this, so 1400 is what a fresh database starts with.
  EXPECT_EQ(info["vat_bp"], 1400);
  // Unknown commands and malformed lines are answered like other errors, and the program goes on
  // to the next line.
  EXPECT_EQ(r.lines[12], R"({"err":"command no_such_command not found"})");
  EXPECT_EQ(r.lines[13], R"({"err":"the request is not one JSON object"})");
  // A command that is known but not available yet has its own message, different from that for an
  // unknown name.
  EXPECT_EQ(r.lines[14], R"({"err":"الأمر ده لسه مش متاح"})");
  // Standard error was already found empty, so this covers all that the program printed.
  EXPECT_EQ(r.out.find(password), std::string::npos);

  // The next run finds the same books, and nobody signed in.
  IpcRun again = run_ipc(s.tmp.path, s.env_db(db), {req("session"), req("info")});
  ASSERT_EQ(again.lines.size(), 2u) << again.out;
  // Users are stored in the database, but the sign-in lives only as long as the process.
  EXPECT_EQ(again.lines[0], R"({"ok":{"users_exist":true,"user":null}})");
  EXPECT_EQ(again.lines[1], R"({"err":"لازم تسجّل الدخول الأول"})");
}

// The database is new, so no such user exists. The pause applies all the same, and the reply is
// the one a wrong password gets.
TEST(VarloIpc, EverySignInAttemptPauses) {
  Sandbox s;
  const std::string db = (s.tmp.path / "a.db").string();
  // A steady clock is used because a change of the system time must not affect the result.
  const auto started = std::chrono::steady_clock::now();
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                  {req("login", {{"name", "ghost"}, {"password", "whatever"}}),
                   req("login", {{"name", "ghost"}, {"password", "whatever"}})});
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(r.lines.size(), 2u) << r.out << r.err;
  EXPECT_EQ(r.lines[1], R"({"err":"الاسم أو كلمة السر غلط"})");
  // Both attempts together must take 600 ms, which is 300 ms each if they pause alike. It is only
  // a lower bound, so a slow machine does not fail it.
  EXPECT_GE(took, std::chrono::milliseconds(600));
}

TEST(VarloIpc, UploadsTakeTheFileAsTheBody) {
  Sandbox s;
  const fs::path file = s.tmp.path / "customers.xlsx";
  std::ofstream(file, std::ios::binary) << "PK\x03\x04";
  // The first file can be read and the request gets as far as the command; the second is missing
  // and stops before it. The two replies tell these stages apart.
  IpcRun r = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "a.db").string()),
                  {Json{{"cmd", "import_open"}, {"file", file.string()}, {"name", "customers.xlsx"}}.dump(),
                   Json{{"cmd", "import_open"}, {"file", (s.tmp.path / "missing.xlsx").string()}}.dump()});
  ASSERT_EQ(r.lines.size(), 2u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"err":"الأمر ده لسه مش متاح"})");
  // Built through Json so that the path is escaped just as in the reply.
  const Json missing{{"err", "cannot read the file " + (s.tmp.path / "missing.xlsx").string()}};
  EXPECT_EQ(r.lines[1], missing.dump());
}

TEST(VarloIpc, FindsItsDatabaseByTheEnvironment) {
  // Unset, empty and blank values lead to the data folder. A relative name is taken from the
  // working directory, with its blanks kept.
  struct Case {
    const char* env;      // nullptr: unset
    const char* db_file;  // relative to the sandbox; the backups folder is beside it
  } cases[] = {
      {nullptr, "xdg/Varlo/accounting.db"},
      {"", "xdg/Varlo/accounting.db"},
      {"   ", "xdg/Varlo/accounting.db"},
      {"books.db", "work/books.db"},
      {"  books.db  ", "work/  books.db  "},
  };
  for (const auto& c : cases) {
    Sandbox s;
    fs::create_directories(s.tmp.path / "work");
    // A null pointer leaves the variable out of the environment, which is a different case from
    // setting it to an empty string.
    IpcRun r = run_ipc(s.tmp.path / "work", c.env ? s.env_db(c.env) : s.env(), {req("session")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    const fs::path db = s.tmp.path / c.db_file;
    EXPECT_TRUE(fs::is_regular_file(db)) << (c.env ? c.env : "unset");
    // Each sandbox is new, so the first start makes exactly one backup, in the folder beside
    // whichever database was chosen.
    EXPECT_EQ(auto_backups(db.parent_path() / "backups"), 1u) << (c.env ? c.env : "unset");
  }
}

// Standard output carries replies only, so a start that fails leaves it empty and puts the message
// on standard error.
TEST(VarloIpc, AFatalStartPrintsItsMessageAndExits101) {
  Sandbox s;
  std::ofstream(s.tmp.path / "notes.db") << std::string(4096, 'x');
  IpcRun bad_db = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "notes.db").string()), {req("session")});
  EXPECT_EQ(bad_db.status, 101);
  EXPECT_TRUE(bad_db.lines.empty());
  EXPECT_TRUE(bad_db.err.starts_with("error while running varlo application: Db(")) << bad_db.err;

  // An older installation that cannot be moved: the start stops, nothing new is made.
  fs::create_directories(s.xdg / "com.torvane.accounting");
  std::ofstream(s.xdg / "com.torvane.accounting" / "accounting.db") << std::string(4096, 'y');
  // Run without the variable, so that the start looks in the data folder and comes upon the old
  // installation.
  IpcRun bad_move = run_ipc(s.tmp.path, s.env(), {req("session")});
  EXPECT_EQ(bad_move.status, 101);
  EXPECT_TRUE(bad_move.err.starts_with("moving data from " + (s.xdg / "com.torvane.accounting").string() + " failed: "))
      << bad_move.err;
  // A new database here would hide the old one from later starts.
  EXPECT_FALSE(fs::exists(s.xdg / "Varlo" / "accounting.db"));
}

}  // namespace
