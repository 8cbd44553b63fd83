// The upload, list-import and close commands in process: what each answers,
// what the session keeps across them, and who may call them.
#include <gtest/gtest.h>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_app.h"
#include "app/ipc/testing_workbook.h"
#include "import/erp_book.h"
#include "import/workbook/fixture_files.h"

namespace {

using namespace testing_workbook;

// Each test starts with its own app and an empty session. Uploads are built as whole requests,
// since the file travels in `body` and not among the arguments.
struct ListImportCommands : ::testing::Test {
  TestApp t;

  Reply upload(const std::string& bytes, const std::string& name) {
    Request r;
    r.cmd = "import_open";
    r.body = bytes;
    r.file_name = name;
    r.upload = true;
    return dispatch(*t.app, r);
  }
  Json opened(const std::string& bytes, const std::string& name) {
    Reply r = upload(bytes, name);
    EXPECT_TRUE(r.ok()) << name << ": " << r.error();
    return r.ok() ? Json::parse(r.json) : Json();
  }
  // Every call writes the same path, so a later workbook replaces the earlier one on disk; the
  // bytes are read back at once and do not depend on the file afterwards.
  std::string xlsx(const Sheets& sheets) {
    const std::string path = t.dir.file("upload.xlsx");
    EXPECT_TRUE(write_xlsx(path, sheets));
    return fixture::read_file(path);
  }
  std::int64_t parties() { return *sql_i64(t.conn(), "SELECT count(*) FROM parties"); }
};

TEST_F(ListImportCommands, AnUploadAnswersWhatTheFileIs) {
  // The upper-case extension still makes it a CSV file, and a CSV file has no sheets to choose
  // from.
  EXPECT_EQ(opened("الاسم\r\nأحمد\r\n", "list.CSV"), Json::parse(R"({"kind":"csv","sheets":[]})"));
  const Rows one = {{std::string("الاسم")}};
  EXPECT_EQ(opened(xlsx({{"العملاء", one}, {"Sheet 2", {}}}), "book.xlsx"),
            Json::parse(R"({"kind":"book","sheets":["العملاء","Sheet 2"]})"));

  Sheets erp;
  for (std::string_view name : kErpRecognitionSheets) erp.emplace_back(std::string(name), Rows{});
  // The name is empty here, so the workbook is recognised from its bytes and its sheet names
  // alone.
  EXPECT_EQ(opened(xlsx(erp), "")["kind"], "erp");
  // One trailing space on the sixth name is enough to lose the match, and the same workbook
  // becomes an ordinary book.
  erp[5].first += " ";
  EXPECT_EQ(opened(xlsx(erp), "erp.xlsx")["kind"], "book");
}

TEST_F(ListImportCommands, AFailedUploadKeepsTheSessionAsItWas) {
  opened("الاسم\nأحمد\n", "first.csv");
  struct Case {
    Reply reply;
    const char* text;
  };
  // A file named among the arguments is not an upload: `upload` is not set, so the handler stops
  // before it reads anything.
  Request args_only;
  args_only.cmd = "import_open";
  args_only.args = {{"file", "x.csv"}};
  // All five requests run while this array is being filled, in order, so by the loop below every
  // failure has already had its chance to disturb the session.
  const Case cases[] = {
      {dispatch(*t.app, args_only), "مفيش ملف"},
      {upload("not a workbook", "x.xlsx"), "الملف ده مش Excel أو تالف"},
      {upload("", "x.xlsx"), "الملف ده مش Excel أو تالف"},
      {upload("caf\xE9", "x.csv"), "الملف مش UTF-8. احفظه من Excel كـ \"CSV UTF-8\"."},
      {upload("\xEF\xBB\xBF\xE9", "x.txt"), "الملف مش UTF-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reply.error(), c.text);
  // Still the first file.
  EXPECT_EQ(t.ok("import_list_preview", {{"kind", "customers"}})["rows"][0]["values"][0], "أحمد");

  // A second upload replaces it.
  opened("الاسم\nمنى\n", "second.csv");
  EXPECT_EQ(t.ok("import_list_preview", {{"kind", "customers"}})["rows"][0]["values"][0], "منى");
}

TEST_F(ListImportCommands, PreviewRefusals) {
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "customers"}}), "افتح الملف الأول");
  // The arguments are read before the session is looked at, so a wrong kind is reported even
  // though no file is open.
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "clients"}}),
            "invalid args `kind` for command `import_list_preview`: unknown variant `clients`, expected one of "
            "`customers`, `suppliers`, `items`");
  EXPECT_EQ(t.err("import_list_apply", {{"sheet", "x"}}),
            "invalid args `kind` for command `import_list_apply`: command import_list_apply missing required key kind");

  opened(xlsx({{"قايمة", {{std::string("الاسم")}, {std::string("أحمد")}}}, {"فاضي", {}}}), "book.xlsx");
  // A workbook needs a sheet name, and a key left out counts the same as an explicit null.
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "items"}}), "اختار الشيت");
  EXPECT_EQ(t.err("import_list_apply", {{"kind", "items"}, {"sheet", nullptr}}), "اختار الشيت");
  // The name asked for differs from the real one only in its last letter; sheet names are not
  // matched loosely.
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "items"}, {"sheet", "قايمه"}}), "الشيت \"قايمه\" مش موجود في الملف");
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "items"}, {"sheet", "فاضي"}}),
            "مالقيتش عمود الاسم. أول صف لازم يكون فيه عناوين زي: الاسم، التليفون، العنوان (أو الوحدة والسعر للأصناف).");
  // Rows carry their number in the sheet, where the headings are row 1, so the first data row is
  // 2.
  EXPECT_EQ(t.ok("import_list_preview", {{"kind", "items"}, {"sheet", "قايمة"}}),
            Json::parse(R"({"columns":["الاسم"],"rows":[{"row":2,"values":["أحمد"],"error":null}],"ok":1,"bad":0})"));
}

TEST_F(ListImportCommands, ApplyingTwiceAddsTheRowsOnce) {
  // The first item has no unit and is still accepted; the second has a price that is not a number
  // and is never added. So the first apply answers 1, and the second 0, because the first item is
  // then already stored.
  opened("اسم الصنف,الوحدة,السعر\nمسمار,,1.5\nشاكوش,علبة,abc\n", "items.csv");
  EXPECT_EQ(t.ok("import_list_apply", {{"kind", "items"}}), 1);
  EXPECT_EQ(t.ok("import_list_apply", {{"kind", "items"}}), 0);
  const Json p = t.ok("import_list_preview", {{"kind", "items"}, {"sheet", "ignored for CSV"}});
  EXPECT_EQ(p["rows"][0]["error"], "موجود بالفعل في البرنامج");
  EXPECT_EQ(p["rows"][1]["error"], "سعر البيع: \"abc\" مش رقم");
  EXPECT_EQ(t.ok("items").size(), 1u);
}

TEST_F(ListImportCommands, APreviewPastItsOwnLimitCallsTheSheetTooLarge) {
  // 450,000 names that are the number 1e300: a cell each, but 301 digits
  // in the answer, 160 MB of it.
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>الاسم</t></is></c></row>";
  // Row 1 holds the heading, so running from 2 to 450001 gives 450,000 data rows.
  for (int r = 2; r <= 450001; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>1e300</v></c></row>";
  opened(fixture::xlsx_file(rows), "numbers.xlsx");
  Request r;
  r.cmd = "import_list_preview";
  r.args = {{"kind", "customers"}, {"sheet", "S"}};
  // The upload went through; it is the preview's answer that is refused, with the text
  // `open_sheet` prepared for this sheet.
  EXPECT_EQ(dispatch(*t.app, r).error(), "الشيت \"S\" كبير أوي على البرنامج");
}

TEST_F(ListImportCommands, CloseEmptiesTheSession) {
  EXPECT_TRUE(t.ok("import_close").is_null());  // already empty
  opened("الاسم\nأحمد\n", "a.csv");
  EXPECT_TRUE(t.ok("import_close").is_null());
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "customers"}}), "افتح الملف الأول");
}

TEST_F(ListImportCommands, OnlyAnAdministratorImports) {
  t.make_admin("boss");
  t.make_user("acc", "accountant");
  // Opened before the accountant signs in: the session belongs to the app, not to the user, so the
  // preview and apply below find a file and get as far as the permission check.
  opened("الاسم\nأحمد\n", "a.csv");
  t.login("acc");
  EXPECT_EQ(upload("الاسم\nمنى\n", "b.csv").error(), kNotAllowed);
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "customers"}}), kNotAllowed);
  EXPECT_EQ(t.err("import_list_apply", {{"kind", "customers"}}), kNotAllowed);
  EXPECT_TRUE(t.ok("import_close").is_null());  // any signed-in user
  // The file is looked for first: with none open, that is what anyone hears.
  EXPECT_EQ(t.err("import_list_preview", {{"kind", "customers"}}), "افتح الملف الأول");
  // Neither the refused apply nor the refused uploads left a party behind.
  EXPECT_EQ(parties(), 0);

  // Signed out while users exist: even closing needs a user.
  t.ok("logout");
  EXPECT_EQ(t.err("import_close"), kSignInFirst);
  EXPECT_EQ(upload("الاسم\nمنى\n", "b.csv").error(), kSignInFirst);
}

}  // namespace
