// The ERP import through its commands: the upload, the preview's report and
// the apply that puts the new books in place of the empty live ones.
#include "app/commands/erp_import_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/dispatch/permission.h"
#include "app/dispatch/testing_books.h"
#include "import/erp/testing_erp_book.h"
#include "import/scratch_books.h"
#include "import/workbook/fixture_files.h"

namespace fs = std::filesystem;

namespace {

using testing_xlsx::Sheet;

// The report of the minimal workbook, keys in their order.
const std::string kMinimalReport =
    R"({"company":"شركة النور للتجارة","start":"2024-01-01","accounts":19,"customers":2,"suppliers":1,)"
    R"("items":2,"opening_error":null,"posted":15,"assets":1,"depreciation_docs":1,)"
    R"("failed":["S-3 (2024-01-15): البيع أو الشراء الآجل لازم يكون على عميل أو مورد"],)"
    R"("skipped":["R-3 فاعل خير (تبرع): 150.50"]})";

// Drives the import as a client would. The upload needs a hand-built Request because the file
// travels as a raw body with a name, not as JSON arguments.
struct ErpBooks : TestBooks {
  Reply upload(const std::string& bytes, const std::string& name = "erp.xlsx") {
    Request r;
    r.cmd = "import_open";
    r.body = bytes;
    r.file_name = name;
    r.upload = true;
    return dispatch(*app, r);
  }
  // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void open(const std::string& bytes, const std::string& name = "erp.xlsx") {
    Reply r = upload(bytes, name);
    ASSERT_TRUE(r.ok()) << r.error();
  }
  Reply preview() { return call("import_erp_preview"); }
  fs::path scratch() const { return preview_db_path(app->dir.path); }
};

std::string testdata(const char* file) {
  return fixture::read_file(std::string(VARLO_SOURCE_DIR) + "/import/erp/testdata/" + file);
}

// Follows one workbook from upload through preview to apply, then checks the new live books
// against the numbers of the report. The administrator is made first because users and sign-in
// must outlive the swap.
TEST(ErpImportCommands, TheMinimalWorkbookPreviewsToItsReportAndTheApplyTakesItOver) {
  ErpBooks t;
  t.make_admin("boss");
  ASSERT_NO_FATAL_FAILURE(t.open(testing_erp::minimal_xlsx()));
  Reply p = t.preview();
  ASSERT_TRUE(p.ok()) << p.error();
  // S-3 is refused and R-3 skipped, yet the preview succeeds: such entries are reported and do not
  // stop the import.
  EXPECT_EQ(p.json, kMinimalReport);
  EXPECT_EQ(t.count("SELECT count(*) FROM docs"), 0);  // the live books are untouched

  EXPECT_TRUE(t.ok("import_erp_apply").is_null());
  // Its chart, parties, items, opening and documents.
  EXPECT_EQ(t.count("SELECT count(*) FROM accounts WHERE code IN ('1103', '5308')"), 2);
  // The 2 customers and 1 supplier of the report share this table.
  EXPECT_EQ(t.count("SELECT count(*) FROM parties"), 3);
  EXPECT_EQ(t.count("SELECT count(*) FROM items"), 2);
  EXPECT_EQ(t.count("SELECT count(*) FROM docs WHERE kind = 'opening' AND date = '2024-01-01'"), 1);
  // The 15 posted documents plus 1 depreciation document make 16; the opening is counted apart,
  // above.
  EXPECT_EQ(t.count("SELECT count(*) FROM docs WHERE kind <> 'opening'"), 15 + 1);  // and the depreciation
  EXPECT_EQ(t.count("SELECT count(*) FROM fixed_assets"), 1);
  // The import must link the return SR-1 to the very sale it reverses, S-2, through ref_doc_id.
  EXPECT_EQ(t.count("SELECT count(*) FROM docs d JOIN docs i ON d.ref_doc_id = i.id "
                    "WHERE d.note = 'Excel SR-1' AND i.note = 'Excel S-2'"),
            1);
  const Json info = t.ok("info");
  EXPECT_EQ(info["company"]["name"], "شركة النور للتجارة");
  EXPECT_EQ(info["vat_bp"], 1400);
  for (const Json& check : t.ok("integrity_checks")) EXPECT_TRUE(check["ok"].get<bool>()) << check.dump();

  // The administrator is still signed in, under the new books' id.
  const Json session = t.ok("session");
  EXPECT_EQ(session["user"]["name"], "boss");
  // The id is looked up by name in the books now live, so a session still pointing at another id
  // would fail here.
  EXPECT_EQ(session["user"]["id"], t.count("SELECT id FROM users WHERE name = 'boss'"));
  EXPECT_FALSE(t.app->imp.value.source.has_value());
  // A successful apply clears both the upload and the scratch file, so a second apply would need a
  // new preview.
  EXPECT_FALSE(fs::exists(t.scratch()));
}

TEST(ErpImportCommands, TheWorkbookSavedByAnOfficeSuitePreviewsToTheSameReport) {
  // Three file formats of the same content must give one identical report, so differences between
  // the readers may not reach the import.
  for (const char* file : {"erp_minimal.xlsx", "erp_minimal.xls", "erp_minimal.ods"}) {
    SCOPED_TRACE(file);
    ErpBooks t;
    ASSERT_NO_FATAL_FAILURE(t.open(testdata(file), file));
    Reply p = t.preview();
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p.json, kMinimalReport);
  }
}

// A preview refused for what the workbook lacks leaves the live books as they
// are and nothing an apply would take.
TEST(ErpImportCommands, AWorkbookWithoutJournalsOrWithAJournalOffTheChartIsRefused) {
  // Two copies of the good workbook, each with a single defect: one loses the journal sheet, the
  // other gets one cell pointing at account 9999.
  auto without_journals = testing_erp::minimal_sheets();
  std::erase_if(without_journals, [](const Sheet& s) { return s.name == "قيود اليومية"; });
  auto off_chart = testing_erp::minimal_sheets();
  for (Sheet& s : off_chart)
    if (s.name == "قيود اليومية") s.set(7, "C", 9999);
  struct Case {
    std::vector<Sheet> sheets;
    std::string text;
  };
  // Unlike the refused sale S-3, which is merely listed, either of these defects fails the whole
  // preview.
  const Case cases[] = {
      {without_journals, "الشيت \"قيود اليومية\" مش موجود في الملف"},
      {off_chart, "قيد J-1: الحساب 9999 مش في الدليل"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    ErpBooks t;
    t.make_admin("boss");
    ASSERT_NO_FATAL_FAILURE(t.open(testing_xlsx::xlsx(k.sheets)));
    EXPECT_EQ(t.preview().error(), k.text);
    // The failed preview never set its mark, so the apply finds no token and asks for a preview.
    EXPECT_EQ(t.err("import_erp_apply"), kPreviewFirstText);
    EXPECT_EQ(t.count("SELECT count(*) FROM docs"), 0);
    EXPECT_EQ(t.count("SELECT count(*) FROM parties"), 0);
  }
}

TEST(ErpImportCommands, APreviewNeedsAnEmptyCompanyAndAnOpenWorkbook) {
  ErpBooks t;
  t.make_admin("boss");
  EXPECT_EQ(t.preview().error(), kOpenErpFirst);
  // A CSV opens without error but is not held as a Workbook, so the answer is the same as with
  // nothing open.
  ASSERT_NO_FATAL_FAILURE(t.open("الاسم\nمنى\n", "list.csv"));
  EXPECT_EQ(t.preview().error(), kOpenErpFirst);
  EXPECT_EQ(t.err("import_erp_apply"), kPreviewFirstText);

  // A good workbook is opened first, which leaves the live item as the one reason for the refusal
  // that follows.
  ASSERT_NO_FATAL_FAILURE(t.open(testing_erp::minimal_xlsx()));
  t.item("already here");
  EXPECT_EQ(t.preview().error(), kErpNotEmpty);
  // The count of live content comes before the build, so no scratch file is ever created.
  EXPECT_FALSE(fs::exists(t.scratch()));

  t.make_user("clerk", "accountant");
  t.login("clerk");
  // The company still holds the item, yet the answer is about permission: that check comes before
  // the count.
  EXPECT_EQ(t.preview().error(), kNotAllowed);
}

}  // namespace
