// The list import through the built varlo-ipc, as the import screen drives
// it: a file uploaded by path, previewed, applied, and the books' rows
// counted afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "app/ipc/testing_ipc.h"
#include "app/ipc/testing_workbook.h"
#include "ledger/core/schema.h"
#include "ledger/core/sqlite.h"

namespace fs = std::filesystem;

namespace {

using namespace testing_ipc;
using namespace testing_workbook;

// The path and the name stand beside "cmd", not inside "args" as in the other requests. The name
// is sent apart from the path, so the two may differ.
std::string upload(const std::string& path, const std::string& name) {
  return Json{{"cmd", "import_open"}, {"file", path}, {"name", name}}.dump();
}

// Binary mode keeps line ends and byte order marks exactly as given. The temporary stream closes
// at the end of its statement, so the file is complete before its path is returned.
std::string save_text(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Answers the single integer of any query, not just a count. A failure to open or to query gives
// -1, which none of the expected values equals, so it fails the check instead of passing as zero.
std::int64_t count(const std::string& db, const char* sql) {
  auto c = db_init(db);
  if (!c) return -1;
  auto n = sql_i64(*c, sql);
  return n ? *n : -1;
}

std::string create_customer(const std::string& name) {
  return req("party_save",
             {{"kind", "customer"},
              {"id", nullptr},
              {"party", {{"name", name}, {"phone", nullptr}, {"address", nullptr}, {"credit_limit", 0}}}});
}

// A customer list as shops keep one: a title, a blank row, the heading in
// row 3; then a clean row, the same name spelt with ا, a negative limit, a
// name the books already hold, another clean row.
const Rows kCustomers = {
    {std::string("قايمة العملاء 2024")},
    {},
    {std::string("اسم العميل"), std::string(" Phone "), std::string("العنوان"), std::string("الحد الائتماني")},
    {std::string("أحمد"), std::string("01001234567"), std::string("القاهرة"), 1500.0},
    {std::string("احمد"), std::monostate{}, std::monostate{}, std::monostate{}},
    {std::string("سعيد"), std::string("0122"), std::monostate{}, -200.0},
    {std::string("منى"), std::monostate{}, std::monostate{}, std::monostate{}},
    {std::string("كريم"), std::monostate{}, std::string("طنطا"), 2500.5},
};

// Row numbers are those of the sheet, counted from 1 with the title and the blank row included, so
// the first customer is row 4. The headings come back under the program's own names (" Phone " as
// "التليفون"). The text is compared whole, so the order of the keys matters too.
const char* kCustomersPreview = R"({"columns":["الاسم","التليفون","العنوان","الحد الائتماني"],"rows":[)"
                                R"({"row":4,"values":["أحمد","01001234567","القاهرة","1500"],"error":null},)"
                                R"({"row":5,"values":["احمد","","",""],"error":"متكرر في الملف"},)"
                                R"({"row":6,"values":["سعيد","0122","","-200"],"error":"الحد الائتماني سالب"},)"
                                R"({"row":7,"values":["منى","","",""],"error":"موجود بالفعل في البرنامج"},)"
                                R"({"row":8,"values":["كريم","","طنطا","2500.5"],"error":null}],"ok":2,"bad":3})";

// Both formats must give the same preview to the byte. Applying then adds the two clean rows and
// passes over the three bad ones rather than refusing the file.
TEST(ImportIpc, ACustomerListPreviewsTheSameFromCsvAndWorkbookAndAddsItsCleanRows) {
  Sandbox s;
  const std::string xlsx = s.tmp.file("customers.xlsx");
  // The list is on the second sheet and the first is empty, so the preview is right only if the
  // sheet named in the request is the one read.
  ASSERT_TRUE(write_xlsx(xlsx, {{"ملخص", {}}, {"العملاء", kCustomers}}));
  const std::string csv = save_text(s.tmp, "customers.csv", csv_of(kCustomers));
  const std::string sheet_args = R"({"kind":"customers","sheet":"العملاء"})";

  struct Upload {
    std::string path, name, opened, args;
  };
  // The CSV goes under a name with an upper-case extension and has no sheets, hence the null sheet
  // in its requests.
  const Upload uploads[] = {
      {csv, "Customers.CSV", R"({"kind":"csv","sheets":[]})", R"({"kind":"customers","sheet":null})"},
      {xlsx, "customers.xlsx", R"({"kind":"book","sheets":["ملخص","العملاء"]})", sheet_args},
  };
  for (const Upload& u : uploads) {
    // Each upload gets books of its own; in shared books the second would find the first one's
    // customers already there.
    const std::string db = s.tmp.file("books-" + u.name + ".db");
    const std::string preview = R"({"cmd":"import_list_preview","args":)" + u.args + "}";
    // The order matters: "منى" must be in the books before the preview can report her as held, and
    // the preview and apply requests name no file, so they rely on the upload before them in the
    // same run. The last preview sees the books after the apply.
    IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                       {create_customer("منى"), upload(u.path, u.name), preview,
                        R"({"cmd":"import_list_apply","args":)" + u.args + "}", preview});
    // An assertion, since the lines below are read by index.
    ASSERT_EQ(r.lines.size(), 5u) << r.out << r.err;
    EXPECT_EQ(r.lines[1], R"({"ok":)" + u.opened + "}") << u.name;
    EXPECT_EQ(r.lines[2], R"({"ok":)" + std::string(kCustomersPreview) + "}") << u.name;
    EXPECT_EQ(r.lines[3], R"({"ok":2})") << u.name;
    // Applied again, the rows just added are in the books.
    Json again = Json::parse(r.lines[4])["ok"];
    EXPECT_EQ(again["ok"], 0);
    EXPECT_EQ(again["rows"][0]["error"], "موجود بالفعل في البرنامج");
    EXPECT_EQ(again["rows"][4]["error"], "موجود بالفعل في البرنامج");

    // "منى" from the first request plus the two clean rows.
    EXPECT_EQ(count(db, "SELECT count(*) FROM parties"), 3) << u.name;
    // The books hold the limit in hundredths: 1500 is stored as 150000, and 2500.5 below as
    // 250050.
    EXPECT_EQ(count(db,
                    "SELECT count(*) FROM parties WHERE name = 'أحمد' AND phone = '01001234567' AND "
                    "address = 'القاهرة' AND credit_limit = 150000"),
              1);
    // The empty phone cell is stored as NULL, not as an empty string.
    EXPECT_EQ(count(db, "SELECT count(*) FROM parties WHERE name = 'كريم' AND phone IS NULL AND credit_limit = 250050"),
              1);
  }
}

// An apply is all or nothing: the twelve good rows ahead of the refused one must not stay behind.
TEST(ImportIpc, ARowTheBooksRefuseLeavesTheirRowCountsUnchanged) {
  Sandbox s;
  const std::string db = s.tmp.file("books.db");
  Rows rows = {{std::string("الاسم"), std::string("الحد الائتماني")}};
  // The heading is rows[0], so customer i is rows[i] and stands in sheet row i + 1.
  for (int i = 1; i <= 20; ++i) rows.push_back({std::string("عميل ") + std::to_string(i), 100.0 * i});
  rows[13][1] = 20000000000000.0;  // clean to the preview, too large for the books
  const std::string xlsx = s.tmp.file("customers.xlsx");
  ASSERT_TRUE(write_xlsx(xlsx, {{"Sheet1", rows}}));
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                     {create_customer("قديم"), upload(xlsx, "customers.xlsx"),
                      req("import_list_preview", {{"kind", "customers"}, {"sheet", "Sheet1"}}),
                      req("import_list_apply", {{"kind", "customers"}, {"sheet", "Sheet1"}})});
  ASSERT_EQ(r.lines.size(), 4u) << r.out << r.err;
  EXPECT_EQ(Json::parse(r.lines[2])["ok"]["bad"], 0);
  // rows[13] is customer 13 in sheet row 14; the message names both.
  EXPECT_EQ(r.lines[3], R"({"err":"الصف 14 (عميل 13): الرقم ده أكبر من المسموح بيه"})");
  // Only the customer created before the import is left.
  EXPECT_EQ(count(db, "SELECT count(*) FROM parties"), 1);
}

// Covers a semicolon-separated file with a byte order mark and CRLF line ends, uploaded under a
// .txt name.
TEST(ImportIpc, ALongCsvPreviewsEveryRowAndAddsThemAll) {
  Sandbox s;
  const std::string db = s.tmp.file("books.db");
  std::string text =
      "\xEF\xBB\xBF"
      "اسم الصنف;الوحدة;سعر البيع;حد الطلب\r\n";
  // The comma inside the price does not split the field, because the separator is the semicolon:
  // item 12 has the price text "12,5".
  for (int i = 1; i <= 750; ++i) text += "صنف " + std::to_string(i) + ";كرتونة;" + std::to_string(i) + ",5;2\r\n";
  const std::string csv = save_text(s.tmp, "items.txt", text);
  IpcRun r = run_ipc(s.tmp.path, s.env_db(db),
                     {upload(csv, "items.txt"), req("import_list_preview", {{"kind", "items"}}),
                      req("import_list_apply", {{"kind", "items"}})});
  ASSERT_EQ(r.lines.size(), 3u) << r.err;
  const Json p = Json::parse(r.lines[1])["ok"];
  EXPECT_EQ(p["columns"], Json::parse(R"(["الاسم","الوحدة","سعر البيع","حد الطلب"])"));
  ASSERT_EQ(p["rows"].size(), 750u);
  EXPECT_EQ(p["ok"], 750);
  // The last of 750 items is in file row 751, after the heading. The preview shows the price as
  // written, "750,5", not as the number it is read as.
  EXPECT_EQ(p["rows"][749], Json::parse(R"({"row":751,"values":["صنف 750","كرتونة","750,5","2"],"error":null})"));
  EXPECT_EQ(r.lines[2], R"({"ok":750})");
  // The reorder level is held in thousandths, so 2 becomes 2000.
  EXPECT_EQ(count(db, "SELECT count(*) FROM items WHERE unit = 'كرتونة' AND reorder_milli = 2000"), 750);
  // The comma is a thousands separator, never a decimal point.
  EXPECT_EQ(count(db, "SELECT sale_price FROM items WHERE name = 'صنف 12'"), 12500);
}

// A file of `size` bytes of zeros that takes no room on the disk.
std::string sparse(const TempDir& dir, const std::string& name, std::uint64_t size) {
  const std::string path = dir.file(name);
  std::ofstream f(path, std::ios::binary);
  // Seeking to one byte before the end and writing a single byte gives exactly the size asked for,
  // which must be at least 1.
  f.seekp(static_cast<std::streamoff>(size) - 1);
  f.put('\0');
  return path;
}

// One byte over the limit is refused for all three kinds of upload, and a file of exactly the
// limit is accepted.
TEST(ImportIpc, AnUploadAboveTheLimitIsRefusedWholeNeverCut) {
  Sandbox s;
  // 100 × 1,048,576 = 104,857,600 bytes.
  const std::uint64_t limit = 100ull << 20;
  const std::string too_large = R"({"err":"الملف كبير أوي: أكبر من 100 ميجا"})";
  // Access files go through a command of their own, with a separate preview.
  auto access_upload = [](const std::string& path) {
    return Json{{"cmd", "import_access_open"}, {"file", path}, {"name", "shop.mdb"}}.dump();
  };
  // The two previews follow the refused uploads to show that no file was left open. The accepted
  // upload comes last, since before them it would give the list preview a file to read.
  IpcRun r = run_ipc(s.tmp.path, s.env_db(s.tmp.file("books.db")),
                     {upload(sparse(s.tmp, "huge.csv", limit + 1), "huge.csv"),
                      upload(sparse(s.tmp, "huge.xlsx", limit + 1), "huge.xlsx"),
                      access_upload(sparse(s.tmp, "huge.mdb", limit + 1)),
                      req("import_list_preview", {{"kind", "items"}}), req("import_access_preview"),
                      // At the limit itself the file is read whole.
                      upload(sparse(s.tmp, "full.csv", limit), "full.csv")});
  ASSERT_EQ(r.lines.size(), 6u) << r.err;
  EXPECT_EQ(r.lines[0], too_large);
  EXPECT_EQ(r.lines[1], too_large);
  EXPECT_EQ(r.lines[2], too_large);
  // Nothing of them was kept.
  EXPECT_EQ(r.lines[3], R"({"err":"افتح الملف الأول"})");
  EXPECT_EQ(r.lines[4], R"({"err":"افتح ملف Access الأول"})");
  EXPECT_EQ(r.lines[5], R"({"ok":{"kind":"csv","sheets":[]}})");
}

}  // namespace
