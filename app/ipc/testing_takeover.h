#pragma once
// Helpers for the tests only: a whole business taken over through a running
// varlo-ipc (an ERP workbook or an Access shop file uploaded, previewed and
// applied) into a company that holds nothing yet but its users, and what
// its books must be afterwards however the apply ended: the old books with
// their users, or the new books with the same users.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_soundness.h"
#include "import/scratch_books.h"
#include "ledger/core/json.h"
#include "ledger/core/sqlite.h"

namespace testing_takeover {

namespace fs = std::filesystem;
using testing_ipc::LiveIpc;
using testing_ipc::Sandbox;

// One of the two imports: the request that uploads its file, and its two
// commands.
struct Import {
  const char* name;
  std::string upload;
  const char* preview;
  const char* apply;
};

inline std::string upload_line(const char* cmd, const std::string& file, const char* name) {
  return Json{{"cmd", cmd}, {"file", file}, {"name", name}}.dump();
}

inline const std::vector<Import>& imports() {
  static const std::vector<Import> all = {
      {"the ERP workbook",
       upload_line("import_open", VARLO_SOURCE_DIR "/import/erp/testdata/erp_minimal.xlsx", "erp_minimal.xlsx"),
       "import_erp_preview", "import_erp_apply"},
      {"the Access file", upload_line("import_access_open", VARLO_ACCESS_DIR "/shop.accdb", "shop.accdb"),
       "import_access_preview", "import_access_apply"},
  };
  return all;
}

// The administrator who takes the business over, and an accountant.
inline const Json kBoss = {{"name", "boss"}, {"password", "boss-pass-1"}};
inline const Json kClerk = {{"name", "clerk"}, {"password", "clerk-pass-1"}};

// The figures an import changes, in one line: equal figures, the same books.
inline std::string books_figures(Conn& c) {
  auto t = sql_opt_text(
      c,
      "SELECT (SELECT count(*) FROM docs) || ' documents, ' || (SELECT count(*) FROM parties) || ' parties, ' || "
      "(SELECT count(*) FROM items) || ' items, ' || (SELECT count(*) FROM accounts) || ' accounts, ' || "
      "(SELECT coalesce(sum(debit), 0) FROM journal_lines) || ' debited, company \"' || "
      "coalesce((SELECT value FROM settings WHERE key = 'company_name'), '') || '\"'");
  if (!t) return "(" + error_text(t.error()) + ")";
  return t->value_or("(no row)");
}

inline std::string users_text(const std::vector<UserRow>& users) {
  std::string out;
  for (const UserRow& u : users)
    out += (out.empty() ? "" : ", ") + std::to_string(u.id) + " " + u.name + " (" + u.role + (u.active ? "" : ", inactive") + ")";
  return out;
}

// The company before the takeover, in a file that each test copies: its
// users (made through the commands, their ids apart as users removed by hand
// leave them) and the figures of its empty books.
struct Company {
  fs::path file;
  std::vector<UserRow> users;
  std::string books;
};

// Call it under ASSERT_NO_FATAL_FAILURE.
inline void company_new(const Sandbox& s, Company& out) {
  out.file = s.tmp.path / "company.db";
  {
    LiveIpc p(s.tmp.path, s.env_db(out.file.string()));
    auto ok = [&](const char* cmd, const Json& args) -> Json {
      auto a = p.call(cmd, args);
      EXPECT_TRUE(a && a->contains("ok")) << cmd << ": " << (a ? a->dump() : "no answer");
      return a && a->contains("ok") ? (*a)["ok"] : Json();
    };
    ok("user_create", {{"name", kBoss["name"]}, {"password", kBoss["password"]}, {"role", "admin"}});
    ok("login", kBoss);
    ok("user_create", {{"name", kClerk["name"]}, {"password", kClerk["password"]}, {"role", "accountant"}});
    const Json gone = ok("user_create", {{"name", "old hand"}, {"password", "old-pass-1"}, {"role", "cashier"}});
    if (gone.is_number_integer()) ok("user_update", {{"id", gone}, {"role", "cashier"}, {"active", false}});
    ASSERT_EQ(p.finish(), 0) << p.err();
  }
  ASSERT_FALSE(::testing::Test::HasFailure());
  auto c = Conn::open(out.file.string(), /*create=*/false);
  ASSERT_TRUE(c);
  // Only the administrator's id is named by another row (the audit log's).
  ASSERT_TRUE(sql_run(*c, "UPDATE users SET id = id + 10 WHERE name <> 'boss'"));
  auto users = users_read(*c);
  ASSERT_TRUE(users);
  out.users = *users;
  out.books = books_figures(*c);
}

// The company's file as the live books of a new folder.
inline std::string company_copy(const Company& co, const Sandbox& s) {
  const fs::path db = s.tmp.path / "accounting.db";
  fs::copy_file(co.file, db);
  return db.string();
}

// Signs the administrator in, uploads the file and previews the takeover.
// Call it under ASSERT_NO_FATAL_FAILURE.
inline void takeover_ready(LiveIpc& p, const Import& imp) {
  auto check = [](const std::optional<Json>& a, const char* what) {
    ASSERT_TRUE(a && a->contains("ok")) << what << ": " << (a ? a->dump() : "no answer");
  };
  ASSERT_NO_FATAL_FAILURE(check(p.call("login", kBoss), "login"));
  ASSERT_NO_FATAL_FAILURE(check(p.call_line(imp.upload), "upload"));
  ASSERT_NO_FATAL_FAILURE(check(p.call(imp.preview), imp.preview));
}

enum class Books { old_ones, new_ones };

// The books at `db` after an apply, however it ended: sound, either the old
// ones (`co`) or the new ones (`after`, the figures of an apply that ended
// well), and in both the company's users, ids and all, without the
// preview's mark. Their faults in words; `which` says which books they are.
inline std::vector<std::string> takeover_faults(const std::string& db, const Company& co, const std::string& after,
                                                std::optional<Books>& which) {
  which.reset();
  auto c = Conn::open(db, /*create=*/false);
  if (!c) return {"the books do not open: " + error_text(c.error())};
  std::vector<std::string> faults = testing_soundness::book_faults(*c);
  const std::string figures = books_figures(*c);
  if (figures == co.books)
    which = Books::old_ones;
  else if (figures == after)
    which = Books::new_ones;
  else
    faults.push_back("neither the old books (" + co.books + ") nor the new (" + after + "): " + figures);
  auto users = users_read(*c);
  if (!users)
    faults.push_back("the users do not read: " + error_text(users.error()));
  else if (*users != co.users)
    faults.push_back("the users are " + users_text(*users) + ", not the company's " + users_text(co.users));
  auto marks = sql_i64(*c, "SELECT count(*) FROM settings WHERE key LIKE 'import%'");
  if (!marks || *marks != 0) faults.push_back("the preview's mark is in the books");
  auto restores = sql_i64(*c, "SELECT count(*) FROM audit_log WHERE action = 'restore'");
  if (which && (!restores || *restores != (*which == Books::new_ones ? 1 : 0)))
    faults.push_back("the record of the swap is not as the books are");
  return faults;
}

// What a copy cut short may leave in the backups folder.
inline std::vector<std::string> copy_leftovers(const fs::path& backups) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(backups, ec)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".part") || name.ends_with(".part-journal")) out.push_back(name);
  }
  return out;
}

}  // namespace testing_takeover
