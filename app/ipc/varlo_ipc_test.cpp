// The built varlo-ipc, run as a program with a temporary database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "app/ipc/testing_ipc.h"
#include "ledger/core/json.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/posting/posted_book_test.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_ipc;

// Counts the files in `dir` whose names end in "-auto.db". The error code keeps a folder that is
// missing or cannot be opened from throwing: the loop then has nothing to visit and the count is
// 0, so a test sees a wrong number and not an exception.
std::size_t auto_backups(const fs::path& dir) {
  std::size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().ends_with("-auto.db")) ++n;
  return n;
}

// All the requests go to one process, so each answer depends on the lines before it: the first
// administrator, the signed-in user and the lock date carry over from line to line. Moving a
// request changes the answers after it.
TEST(VarloIpc, ServesTheSessionAndUserCommandsOnAFreshDatabase) {
  Sandbox s;
  const std::string db = (s.tmp.path / "books" / "company.db").string();
  fs::create_directories(s.tmp.path / "books");
  // The password also goes into a failed sign-in and into a line that is not JSON, the places
  // where an error message could most easily repeat its input. The whole output is searched for it
  // at the end.
  const std::string password = "Pa55-word-never-echoed";
  // The name has a space on each side on purpose: `info` must give it back as "Acme", so the
  // spaces are dropped on the way in.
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
                      req("dashboard"),
                  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Sixteen lines go in and fifteen answers come out, because the empty line gets none. From there
  // on, an answer's index is one less than the place of its request in the list.
  ASSERT_EQ(r.lines.size(), 15u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"ok":{"users_exist":false,"user":null}})");
  EXPECT_EQ(r.lines[1], R"({"err":"أول مستخدم لازم يكون مدير"})");
  // The refused viewer used up no id, so the first administrator is user 1. The next answer shows
  // him signed in although no login was sent: creating the first user signs him in.
  EXPECT_EQ(r.lines[2], R"({"ok":1})");
  EXPECT_EQ(r.lines[3], R"({"ok":{"users_exist":true,"user":{"id":1,"name":"boss","role":"admin","active":true}}})");
  EXPECT_EQ(r.lines[4], R"({"err":"الاسم أو كلمة السر غلط"})");
  EXPECT_EQ(r.lines[5], r.lines[3]);  // the failed sign-in kept the user
  EXPECT_EQ(r.lines[6], R"({"err":"لازم يفضل مدير واحد نشط على الأقل"})");
  // He is the only administrator, so changing his role and making him inactive are both refused,
  // by the same rule and in the same words.
  EXPECT_EQ(r.lines[7], R"({"err":"لازم يفضل مدير واحد نشط على الأقل"})");
  EXPECT_EQ(r.lines[8], R"({"ok":null})");
  EXPECT_EQ(r.lines[9], R"({"ok":null})");
  // The lock moves forward only. Setting it to 2024-03-31 succeeds, the earlier 2024-02-29 is then
  // refused, and `info` below still gives 2024-03-31, so the refusal changed nothing.
  EXPECT_EQ(r.lines[10], R"({"err":"الفترة مقفولة بالفعل لحد 2024-03-31. فك الإقفال لورا مش مسموح."})");
  Json info = Json::parse(r.lines[11])["ok"];
  EXPECT_EQ(info["company"]["name"], "Acme");
  EXPECT_EQ(info["lock_date"], "2024-03-31");
  // No request set this rate, so 1400 is what a fresh book starts with.
  EXPECT_EQ(info["vat_bp"], 1400);
  EXPECT_EQ(r.lines[12], R"({"err":"command no_such_command not found"})");
  EXPECT_EQ(r.lines[13], R"({"err":"the request is not one JSON object"})");
  // The request had no args at all. It is answered as a missing key that names the argument, and
  // not as an unknown command or a malformed line.
  EXPECT_EQ(r.lines[14],
            R"({"err":"invalid args `to` for command `dashboard`: command dashboard missing required key to"})");
  // Only the standard output needs searching here, since the error output was already found to be
  // empty.
  EXPECT_EQ(r.out.find(password), std::string::npos);

  // The next run finds the same books, and nobody signed in.
  IpcRun again = run_ipc(s.tmp.path, s.env_db(db), {req("session"), req("info")});
  ASSERT_EQ(again.lines.size(), 2u) << again.out;
  EXPECT_EQ(again.lines[0], R"({"ok":{"users_exist":true,"user":null}})");
  // Once a user exists, `info` needs a sign-in. On a book without users it is answered to anyone,
  // which is why several tests below send their commands without creating a user or logging in.
  EXPECT_EQ(again.lines[1], R"({"err":"لازم تسجّل الدخول الأول"})");
}

// No user called ghost exists, yet the answer is the one a wrong password gets, so it does not
// tell which of the two was wrong. Two attempts are sent in one run so that a pause made only once
// would not be enough: 600 ms in all is 300 ms for each.
TEST(VarloIpc, EverySignInAttemptPauses) {
  Sandbox s;
  const std::string db = (s.tmp.path / "a.db").string();
  // The steady clock is not moved by a change of the system time. The measure includes the start
  // and end of the program, so only a lower bound can be checked.
  const auto started = std::chrono::steady_clock::now();
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                  {req("login", {{"name", "ghost"}, {"password", "whatever"}}),
                   req("login", {{"name", "ghost"}, {"password", "whatever"}})});
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(r.lines.size(), 2u) << r.out << r.err;
  EXPECT_EQ(r.lines[1], R"({"err":"الاسم أو كلمة السر غلط"})");
  EXPECT_GE(took, std::chrono::milliseconds(600));
}

// A line nested deeper than any request would be copied one stack frame a
// level, until the program ended: it is refused, and the next line answered.
TEST(VarloIpc, ADeeplyNestedRequestIsRefusedAndTheNextAnswered) {
  Sandbox s;
  // A million brackets opened and as many closed, far beyond the 64 levels allowed. The brackets
  // match, so depth is the only thing wrong with the value.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  IpcRun r = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "a.db").string()),
                     {R"({"cmd":"info","args":{"x":)" + deep + "}}", R"({"cmd":"trade_post","args":{"doc":)" + deep + "}}",
                      R"({"cmd":"info","args":{"note":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}})",
                      req("session")});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 4u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"err":"the request nests deeper than 64 levels"})");
  // Two different commands get the same refusal, so the limit does not depend on which command is
  // asked for.
  EXPECT_EQ(r.lines[1], r.lines[0]);
  EXPECT_TRUE(r.lines[2].starts_with(R"({"ok":)")) << r.lines[2];  // brackets in a text are text
  EXPECT_EQ(r.lines[3], R"({"ok":{"users_exist":false,"user":null}})");
}

// An upload names its file beside `cmd`, with no args. The preview that follows names no file: it
// reads what the upload before it left in the same process, so the two must stay in this order and
// in one run.
TEST(VarloIpc, UploadsTakeTheFileAsTheBody) {
  Sandbox s;
  const fs::path file = s.tmp.path / "customers.csv";
  std::ofstream(file, std::ios::binary) << "الاسم\nأحمد\n";
  IpcRun r = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "a.db").string()),
                  {Json{{"cmd", "import_open"}, {"file", file.string()}, {"name", "customers.csv"}}.dump(),
                   req("import_list_preview", {{"kind", "customers"}}),
                   Json{{"cmd", "import_open"}, {"file", (s.tmp.path / "missing.xlsx").string()}}.dump()});
  ASSERT_EQ(r.lines.size(), 3u) << r.out;
  EXPECT_EQ(r.lines[0], R"({"ok":{"kind":"csv","sheets":[]}})");
  // The header is row 1 of the file, so the first customer is reported as row 2, the number a user
  // sees in a spreadsheet.
  EXPECT_EQ(r.lines[1], R"({"ok":{"columns":["الاسم"],"rows":[{"row":2,"values":["أحمد"],"error":null}],"ok":1,"bad":0}})");
  // The expected answer is built as JSON and then dumped, so that the temporary path is escaped
  // just as the program would escape it.
  const Json missing{{"err", "cannot read the file " + (s.tmp.path / "missing.xlsx").string()}};
  EXPECT_EQ(r.lines[2], missing.dump());
}

// The figures follow from the asset: 120000 over 12 months is 10000 a month, starting in January
// 2025 because the first request lets depreciation begin in the month of purchase.
TEST(VarloIpc, ServesTheFixedAssetCommands) {
  Sandbox s;
  const Json car{{"name", "سيارة"}, {"acquired", "2025-01-10"}, {"cost", 120000}, {"life_months", 12}};
  IpcRun r = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "a.db").string()),
                     {req("set_dep_same_month", {{"same", true}}),
                      req("asset_save", {{"id", nullptr}, {"asset", car}}),
                      req("depreciation_post", {{"through", "2025-02"}}),
                      req("depreciation_post", {{"through", "2025-02"}}),
                      req("asset_dispose", {{"disposal", {{"asset_id", 1}, {"date", "2025-03-05"}}}}),
                      req("assets_register", {{"asOf", "2025-03-31"}}),
                      req("assets_schedule", {{"year", 2025}}),
                      req("asset_save", {{"id", 1}, {"asset", car}})});
  ASSERT_EQ(r.lines.size(), 8u) << r.out << r.err;
  EXPECT_EQ(r.lines[0], R"({"ok":null})");
  EXPECT_EQ(r.lines[1], R"({"ok":1})");
  // One document for each month due, January and February. The same request sent again finds both
  // months posted and answers an empty list, so repeating it is harmless.
  EXPECT_EQ(r.lines[2], R"({"ok":[{"id":1,"number":1},{"id":2,"number":2}]})");
  EXPECT_EQ(r.lines[3], R"({"ok":[]})");
  // The disposal in March is document 3, and it takes March's depreciation with it: the register
  // below shows 30000 booked, three months, where the posting had made only two, and 120000 -
  // 30000 = 90000 as the book value.
  EXPECT_EQ(r.lines[4], R"({"ok":{"id":3,"number":3}})");
  // The disposed asset no longer counts in `register_cost`. `books_cost` is -120000 because saving
  // an asset only enters it in the register: its purchase was never posted here, while the
  // disposal takes its cost out of the accounts.
  EXPECT_EQ(r.lines[5],
            R"({"ok":{"as_of":"2025-03-31","rows":[{"id":1,"code":"FA-001","name":"سيارة","category":"",)"
            R"("acquired":"2025-01-10","cost":120000,"salvage":0,"life_months":12,"start_month":"2025-01",)"
            R"("same_month":true,"monthly":10000,"accumulated":30000,"book_value":90000,"booked":30000,)"
            R"("unposted":0,"status":"disposed","disposed_on":"2025-03-05","disposal_doc_id":3,"proceeds":0}],)"
            R"("register_cost":0,"books_cost":-120000,"register_booked":0,"books_accumulated":0}})");
  EXPECT_EQ(r.lines[6], R"({"ok":[{"asset_id":1,"code":"FA-001","name":"سيارة",)"
                        R"("months":[10000,10000,10000,0,0,0,0,0,0,0,0,0],"total":30000}]})");
  // The saved terms are unchanged, so a disposed asset may still be saved.
  EXPECT_EQ(r.lines[7], R"({"ok":1})");
}

// The employee and payroll commands from the first employee to his payslip,
// then as a viewer, who may read but not write.
TEST(VarloIpc, ServesTheEmployeeAndPayrollCommands) {
  // Requests 0 to 10 are sent as the administrator, signed in by creating himself, and those after
  // the login as the viewer. The first nine answers after that login must show the same data or a
  // refusal, so the expected texts are shared between the two halves.
  Sandbox s;
  const Json sami{{"name", "سامي"}, {"job", "سواق"}, {"basic", 800000}, {"allowances", 200000}, {"insured_wage", 1000000}};
  const Json sheet = Json::array({{{"employee_id", 1}, {"advance", 50000}}});
  // This text serves twice: as the exact answer the viewer must read, key order included, and as
  // the settings he then tries to save.
  const std::string defaults =
      R"({"employee_ins_bp":1100,"employer_ins_bp":1875,"limits":[{"year":2026,"min":270000,"max":1670000},)"
      R"({"year":2027,"min":320000,"max":1930000}],"martyrs_bp":5,"exemption":2000000,"brackets":[)"
      R"({"upto":4000000,"bp":0},{"upto":5500000,"bp":1000},{"upto":7000000,"bp":1500},{"upto":20000000,"bp":2000},)"
      R"({"upto":40000000,"bp":2250},{"upto":120000000,"bp":2500},{"upto":null,"bp":2750}],"phase_out":[)"
      R"({"above":60000000,"from_bracket":1},{"above":70000000,"from_bracket":2},{"above":80000000,"from_bracket":3},)"
      R"({"above":90000000,"from_bracket":4},{"above":120000000,"from_bracket":5}]})";
  IpcRun r = run_ipc(
      s.tmp.path, s.env_db((s.tmp.path / "a.db").string()),
      {req("user_create", {{"name", "boss"}, {"password", "secret1"}, {"role", "admin"}}),
       req("user_create", {{"name", "vera"}, {"password", "secret1"}, {"role", "viewer"}}),
       req("employee_save", {{"id", nullptr}, {"employee", sami}}),
       req("employee_tx", {{"t", {{"kind", "advance"}, {"employee_id", 1}, {"date", "2026-05-10"}, {"amount", 50000}}}}),
       req("payroll_draft", {{"month", "2026-05"}}),
       req("payroll_compute", {{"month", "2026-05"}, {"lines", sheet}}),
       req("payroll_post", {{"month", "2026-05"}, {"lines", sheet}}),
       req("payslips", {{"month", nullptr}, {"employeeId", 1}, {"docId", nullptr}}),
       req("employees_list"),
       req("employee_statement", {{"id", 1}}),
       req("login", {{"name", "vera"}, {"password", "secret1"}}),
       req("employees_list"),
       req("payslips", {{"docId", 2}}),
       req("payroll_settings"),
       req("employee_save", {{"id", 1}, {"employee", sami}}),
       req("employee_tx", {{"t", {{"kind", "advance"}, {"employee_id", 1}, {"date", "2026-06-01"}, {"amount", 1}}}}),
       req("payroll_draft", {{"month", "2026-06"}}),
       req("payroll_compute", {{"month", "2026-06"}, {"lines", Json::array()}}),
       req("payroll_post", {{"month", "2026-06"}, {"lines", sheet}}),
       req("set_payroll_settings", {{"settings", Json::parse(defaults)}})});
  ASSERT_EQ(r.lines.size(), 20u) << r.out << r.err;
  // The part that draft, computed sheet and payslip share. Gross is 800000 + 200000; insurance is
  // 1100 bp of 1000000, or 110000. For the tax, 890000 a month is 10680000 a year, less the
  // exemption 8680000; the brackets give 150000 + 225000 + 336000 = 711000, and a twelfth of it is
  // 59250.
  const std::string line =
      R"({"employee_id":1,"code":"E001","name":"سامي","job":"سواق","month":"2026-05","basic":800000,)"
      R"("allowances":200000,"extra":0,"gross":1000000,"insured_wage":1000000,"employee_ins":110000,"martyrs":500,)"
      R"("tax":59250,)";
  EXPECT_EQ(r.lines[2], R"({"ok":1})");
  EXPECT_EQ(r.lines[3], R"({"ok":{"id":1,"number":1}})");
  // The draft proposes no repayment, though it shows the 50000 still owed: 1000000 - 110000 - 500
  // - 59250 = 830250. With the sheet's advance of 50000 the computed net is 780250.
  EXPECT_EQ(r.lines[4], R"({"ok":[)" + line +
                            R"("advance":0,"other":0,"net":830250,"employer_ins":187500,"advance_balance":50000,"doc_id":null}]})");
  EXPECT_EQ(r.lines[5], R"({"ok":[)" + line +
                            R"("advance":50000,"other":0,"net":780250,"employer_ins":187500,"advance_balance":50000,"doc_id":null}]})");
  // Ids run through all documents, but each voucher type has its own numbers: the payroll is
  // document 2 and yet payroll number 1, as the advance was number 1 of its type.
  EXPECT_EQ(r.lines[6], R"({"ok":{"id":2,"number":1}})");
  // Posting changes two things from the computed line: the advance balance falls to 0, since the
  // repayment is now in the books, and `doc_id` names the payroll document.
  const std::string slip = R"({"ok":[)" + line +
                           R"("advance":50000,"other":0,"net":780250,"employer_ins":187500,"advance_balance":0,"doc_id":2}]})";
  EXPECT_EQ(r.lines[7], slip);
  const std::string listed =
      R"({"ok":[{"id":1,"code":"E001","name":"سامي","job":"سواق","hired":"","national_id":"","basic":800000,)"
      R"("allowances":200000,"insured_wage":1000000,"active":true,"salary_due":780250,"advances":0}]})";
  EXPECT_EQ(r.lines[8], listed);
  // The two columns add up to the figures in the list above: 780250 of salary due, and 50000 -
  // 50000 = 0 of advances. The payroll is dated on the last day of its month.
  EXPECT_EQ(r.lines[9],
            R"({"ok":[{"doc_id":1,"date":"2026-05-10","kind":"payment","voucher_type":"employee_advance","number":1,)"
            R"("memo":"سلفة: سامي","salary":0,"advance":50000},)"
            R"({"doc_id":2,"date":"2026-05-31","kind":"journal","voucher_type":"payroll","number":1,)"
            R"("memo":"صافي مرتب سامي","salary":780250,"advance":-50000}]})");
  // The viewer reads the list, the payslips and the settings.
  EXPECT_EQ(r.lines[11], listed);
  // Here the slip is asked for by its document, with the other keys left out. Earlier it was asked
  // for by employee, with the others null. Both ways find the same slip.
  EXPECT_EQ(r.lines[12], slip);
  EXPECT_EQ(r.lines[13], R"({"ok":)" + defaults + "}");
  // The six remaining requests are refused alike. Drafting and computing a payroll are among them,
  // so a viewer is kept from these as well as from posting.
  for (std::size_t i = 14; i < 20; ++i) EXPECT_EQ(r.lines[i], R"({"err":"مش مسموح لك تعمل ده. كلم المدير."})") << i;
}

TEST(VarloIpc, FindsItsDatabaseByTheEnvironment) {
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
  // Unset, empty and blank values all lead to the default place. Any other value is used as it
  // stands: "  books.db  " is not blank, so its spaces stay in the file name. A relative name is
  // taken from the working folder.
  for (const auto& c : cases) {
    // A new sandbox for each case, since three of them expect the same file and one left by an
    // earlier case would make a later one pass.
    Sandbox s;
    fs::create_directories(s.tmp.path / "work");
    IpcRun r = run_ipc(s.tmp.path / "work", c.env ? s.env_db(c.env) : s.env(), {req("session")});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.err;
    const fs::path db = s.tmp.path / c.db_file;
    EXPECT_TRUE(fs::is_regular_file(db)) << (c.env ? c.env : "unset");
    // Even a first start on new books makes exactly one automatic backup, in a folder beside the
    // database and not at a fixed place.
    EXPECT_EQ(auto_backups(db.parent_path() / "backups"), 1u) << (c.env ? c.env : "unset");
  }
}

// Both starts fail before a request is read: the waiting `session` gets no answer, the reason goes
// to the error output, and the status tells a script that nothing was served.
TEST(VarloIpc, AFatalStartPrintsItsMessageAndExits101) {
  Sandbox s;
  // 4096 bytes of one letter make a file that exists but lacks the SQLite header, so it is refused
  // as a database and not taken for an empty one.
  std::ofstream(s.tmp.path / "notes.db") << std::string(4096, 'x');
  IpcRun bad_db = run_ipc(s.tmp.path, s.env_db((s.tmp.path / "notes.db").string()), {req("session")});
  EXPECT_EQ(bad_db.status, 101);
  EXPECT_TRUE(bad_db.lines.empty());
  EXPECT_TRUE(bad_db.err.starts_with("error while running varlo application: Db(")) << bad_db.err;

  // An older installation that cannot be moved: the start stops, nothing new is made.
  fs::create_directories(s.xdg / "com.torvane.accounting");
  std::ofstream(s.xdg / "com.torvane.accounting" / "accounting.db") << std::string(4096, 'y');
  // The database is left unnamed here, so the program goes to its default folder, and with it to
  // the move of the older data.
  IpcRun bad_move = run_ipc(s.tmp.path, s.env(), {req("session")});
  EXPECT_EQ(bad_move.status, 101);
  EXPECT_TRUE(bad_move.err.starts_with("moving data from " + (s.xdg / "com.torvane.accounting").string() + " failed: "))
      << bad_move.err;
  // New empty books in the default place would hide the older data from the user and from the next
  // start.
  EXPECT_FALSE(fs::exists(s.xdg / "Varlo" / "accounting.db"));
}

// The statement commands on a posted book, each answer checked for its keys
// in the order written.
TEST(VarloIpc, AnswersTheStatementCommandsOnAPostedBook) {
  Sandbox s;
  const std::string db = (s.tmp.path / "company.db").string();
  {
    // The connection lives in its own block, so it is closed before the program opens the same
    // file.
    auto c = db_init(db);
    ASSERT_TRUE(c) << error_text(c.error());
    post_statement_book(*c);
  }
  // The checks below find their answers by position, `ok[i]` for `cmds[i]`, so a new command
  // belongs at the end of the list. An open period is given once as null and once as an empty
  // text.
  const std::pair<const char*, Json> cmds[] = {
      {"trial_balance", {{"from", "2025-01-01"}, {"to", nullptr}}},
      {"vat_summary", Json::object()},
      {"income_statement", {{"from", ""}, {"to", "2025-12-31"}}},
      {"balance_sheet", {{"asOf", "2025-12-31"}}},
      {"cash_flow", {{"from", "2025-01-01"}, {"to", "2025-12-31"}}},
      {"equity_changes", {{"from", "2025-01-01"}, {"to", "2025-12-31"}}},
      {"fin_notes", {{"asOf", "2025-12-31"}}},
      {"vat_return", {{"year", 2025}}},
      {"monthly_summary", {{"year", 2025}}},
      {"stock_report", Json::object()},
      {"integrity_checks", Json::object()},
      {"account_ledger", {{"id", 1}}},
  };
  std::vector<std::string> input;
  for (const auto& [cmd, args] : cmds) input.push_back(req(cmd, args));
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db), input);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), std::size(cmds)) << r.out << r.err;
  // Joins an object's keys in the order of the answer's text, which `OJson` keeps. A field that is
  // added, dropped, renamed or moved therefore fails the comparison.
  auto keys = [](const OJson& o) {
    std::string out;
    for (auto it = o.begin(); it != o.end(); ++it) out += (out.empty() ? "" : ",") + it.key();
    return out;
  };
  std::vector<OJson> ok;
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    OJson line = OJson::parse(r.lines[i]);
    // An assertion, so that the test stops at the first refused command and names it. Going on
    // would shift or empty the answers that the checks below index.
    ASSERT_TRUE(line.contains("ok")) << cmds[i].first << ": " << r.lines[i];
    ok.push_back(line["ok"]);
  }
  EXPECT_EQ(keys(ok[0][0]), "code,name,type,opening_debit,opening_credit,debit,credit,balance");
  EXPECT_EQ(keys(ok[1]), "sales_vat,sales_returns_vat,purchases_vat,purchase_returns_vat,output,input,net");
  EXPECT_EQ(keys(ok[2]),
            "sales,cost_of_sales,gross_profit,expenses,total_expenses,operating_profit,other_revenue,net_profit");
  EXPECT_EQ(keys(ok[2]["sales"]), "title,lines,total");
  EXPECT_EQ(keys(ok[2]["sales"]["lines"][0]), "account_id,code,name,amount");
  EXPECT_EQ(keys(ok[3]),
            "as_of,assets,total_assets,liabilities,total_liabilities,equity,profit,total_equity,difference");
  EXPECT_EQ(ok[3]["difference"], 0);
  // Two statements worked out by separate commands must agree. They can, because the income
  // statement has no start date and ends on the day of the balance sheet, so both cover everything
  // posted up to then.
  EXPECT_EQ(ok[3]["profit"], ok[2]["net_profit"]);
  EXPECT_EQ(keys(ok[4]),
            "from,to,net_profit,adjustments,working_capital,operating,investing_lines,investing,financing_lines,"
            "financing,net_change,cash_start,cash_end,cash_books,difference");
  EXPECT_EQ(ok[4]["difference"], 0);
  EXPECT_EQ(keys(ok[5]), "from,to,columns,rows,balance_sheet_total,difference");
  EXPECT_EQ(ok[5]["difference"], 0);
  EXPECT_EQ(keys(ok[6]), "as_of,policies,notes");
  EXPECT_EQ(keys(ok[6]["notes"][0]), "title,lines,total_label,total");
  EXPECT_EQ(keys(ok[7]), "year,months,vat_out_account");
  EXPECT_EQ(keys(ok[7]["months"][0]), "month,sales,output,purchases,input,net,start,paid,end");
  EXPECT_EQ(keys(ok[8][0]),
            "month,sales,cost_of_sales,gross_profit,expenses,other_revenue,net_profit,purchases,collections,payments");
  EXPECT_EQ(keys(ok[9][0]),
            "item_id,code,name,unit,opening_qty,opening_value,in_qty,in_value,out_qty,out_value,closing_qty,"
            "closing_value,reorder_milli,needs_reorder");
  // The count is fixed so that an integrity check that disappears is noticed. The loop alone would
  // also pass on a shorter or an empty list.
  ASSERT_EQ(ok[10].size(), 13u);
  for (const auto& c : ok[10]) {
    EXPECT_EQ(keys(c), "name,ok,detail");
    EXPECT_EQ(c["ok"], true) << c["name"] << " " << c["detail"];
  }
  EXPECT_EQ(keys(ok[11]), "opening,rows,closing");
  // The row is indexed, so the book must hold at least one movement on account 1.
  EXPECT_EQ(keys(ok[11]["rows"][0]), "date,doc_id,kind,number,memo,debit,credit,balance");
}

}  // namespace
