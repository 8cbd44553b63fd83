#include "import/erp/erp_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "import/book.h"
#include "import/erp/erp_documents.h"
#include "import/erp/erp_layout.h"
#include "import/erp/testing_erp_book.h"
#include "ledger/core/books_fixture.h"
#include "ledger/core/read_aids_checks_test.h"
#include "ledger/core/settings.h"
#include "ledger/master/items.h"
#include "ledger/reports/party_balances.h"
#include "ledger/reports/stock_report.h"
#include "ledger/reports/trial_balance.h"

namespace {

using testing_xlsx::date;
using testing_xlsx::Sheet;
using Sheets = std::vector<Sheet>;

Workbook book_of(const Sheets& sheets) {
  auto book = open_book(testing_xlsx::xlsx(sheets));
  EXPECT_TRUE(book.has_value());
  return book ? *book : Workbook{};
}

Sheet& sheet(Sheets& all, std::string_view name) {
  auto it = std::ranges::find_if(all, [&](const Sheet& s) { return s.name == name; });
  if (it == all.end()) throw std::runtime_error("no sheet " + std::string(name));
  return *it;
}

// The minimal workbook changed by `edit`.
Sheets minimal_with(const std::function<void(Sheets&)>& edit) {
  Sheets all = testing_erp::minimal_sheets();
  edit(all);
  return all;
}

// Every document sheet emptied but for its headings.
void no_documents(Sheets& all) {
  for (const char* name : {"المبيعات", "مردودات المبيعات", "المشتريات", "مردودات المشتريات", "سندات القبض",
                           "سندات الدفع", "تسوية المخزون", "قيود اليومية", "المرتبات"})
    std::erase_if(sheet(all, name).cells, [](const auto& c) { return c.first.first >= 6; });
}

std::optional<std::int64_t> opt_i64(Conn& c, const char* sql) {
  auto v = sql_opt_i64(c, sql);
  EXPECT_TRUE(v.has_value()) << sql;
  return v ? *v : std::nullopt;
}

TEST(ErpImport, TheMinimalWorkbookIsTakenOverWithEveryDocumentButTheRefusedOne) {
  Books b;
  auto r = erp_import(b.c, book_of(testing_erp::minimal_sheets()));
  ASSERT_TRUE(r) << error_text(r.error());
  EXPECT_EQ(r->company, "شركة النور للتجارة");
  EXPECT_EQ(r->start, "2024-01-01");
  EXPECT_EQ(r->accounts, 19);
  EXPECT_EQ(r->customers, 2);
  EXPECT_EQ(r->suppliers, 1);
  EXPECT_EQ(r->items, 2);
  EXPECT_EQ(r->opening_error, std::nullopt);
  EXPECT_EQ(r->posted, 15);
  EXPECT_EQ(r->assets, 1);
  EXPECT_EQ(r->depreciation_docs, 1);
  EXPECT_EQ(r->failed, (std::vector<std::string>{"S-3 (2024-01-15): البيع أو الشراء الآجل لازم يكون على عميل أو مورد"}));
  EXPECT_EQ(r->skipped, (std::vector<std::string>{"R-3 فاعل خير (تبرع): 150.50"}));

  // The return dated with its invoice still refers to it.
  EXPECT_EQ(opt_i64(b.c, "SELECT ref_doc_id FROM docs WHERE note = 'Excel SR-1'"),
            opt_i64(b.c, "SELECT id FROM docs WHERE note = 'Excel S-2'"));
  // The payroll sheet is posted on the month's last day, after the advance it deducts.
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE voucher_type = 'payroll' AND date = '2024-01-31'"), 1);
  EXPECT_EQ(b.count("SELECT count(*) FROM payslips"), 1);
  EXPECT_EQ(*settings_get(b.c, "vat_bp"), "1400");
  // The running totals that the statements read agree with the rows the
  // import wrote.
  for (const auto& k : totals_checks()) EXPECT_EQ(b.count(k.sql.c_str()), 0) << k.name;
}

// The same workbook saved by an office suite in each format it writes
// (testdata/make_testdata.sh) reads to the same report.
TEST(ErpImport, TheWorkbookSavedByAnOfficeSuiteReadsAlike) {
  Books hand;
  auto expected = erp_import(hand.c, book_of(testing_erp::minimal_sheets()));
  ASSERT_TRUE(expected) << error_text(expected.error());
  for (const char* file : {"erp_minimal.xlsx", "erp_minimal.xls", "erp_minimal.ods"}) {
    SCOPED_TRACE(file);
    auto book = open_book(fixture::read_file(std::string(VARLO_SOURCE_DIR) + "/import/erp/testdata/" + file));
    ASSERT_TRUE(book.has_value());
    Books b;
    auto r = erp_import(b.c, *book);
    ASSERT_TRUE(r) << error_text(r.error());
    EXPECT_EQ(*r, *expected);
  }
}

// The books the fixture workbook builds, figure by figure, worked out by hand
// from its sheets (amounts in hundredths, quantities in thousandths; VAT 14 %,
// every item at one cost, so each sale's cost is plain):
//   opening  cash 50,000, branch cash 1,000, محمد علي 5,000, 10 laptops at
//            1,000, مورد الخير 3,000, capital 63,000
//   V-1      car bought for 12,000 cash
//   P-1      20 mice at 50 and 2 laptops at 1,000 on credit: 3,000 + VAT 420
//   PR-1     2 mice back at 50: 100 + VAT 14
//   V-2      advance of 1,000 to أحمد حسن
//   S-1      cash: a laptop at 1,500 and 2 mice at 100 less 10 % = 1,680 +
//            VAT 235.20; cost 1,000 + 100
//   S-2      شركة الأمل, credit: 2 laptops at 1,500 = 3,000 + VAT 420; cost 2,000
//   SR-1     one of them back: 1,500 + VAT 210; cost 1,000 back
//   S-3      refused (no such customer)
//   count    one mouse short at 50
//   R-1      محمد علي pays 3,000; R-2 partner deposit 2,000 into branch cash
//   V-3      rent 4,000; J-1 maintenance 500 from branch cash
//   V-4      3,000 to مورد الخير
//   payroll  6,000 + 500 allowances; insurance 660 + 1,125, tax 100, the
//            advance 1,000 deducted: net 4,740, paid by V-5
//   depreciation  (12,000 − 2,000) / 60 months = 166.67 for January
TEST(ErpImport, TheFixtureWorkbookBuildsTheBooksWorkedOutByHand) {
  const std::map<std::string, Money> balances = {
      {"1101", 3017520},   // 50,000 − 12,000 − 1,000 + 1,915.20 + 3,000 − 4,000 − 3,000 − 4,740
      {"1103", 250000},    // 1,000 + 2,000 − 500
      {"1201", 371000},    // 5,000 + 3,420 − 1,710 − 3,000
      {"1301", 1075000},   // 10,000 + 3,000 − 100 − 1,100 − 2,000 + 1,000 − 50
      {"1401", 40600},     // 420 − 14
      {"1501", 1200000},
      {"1502", -16667},
      {"2101", -330600},   // −3,000 − 3,420 + 114 + 3,000
      {"2102", -44520},    // −235.20 − 420 + 210
      {"2105", -188500},   // 660 + 1,125 + 100
      {"3101", -6300000},
      {"3301", -200000},
      {"4101", -468000},   // 1,680 + 3,000
      {"4102", 150000},
      {"5101", 210000},    // 1,100 + 2,000 − 1,000
      {"5102", 5000},
      {"5201", 650000},
      {"5202", 400000},
      {"5207", 112500},
      {"5303", 16667},
      {"5308", 50000},
  };
  const std::map<std::string, Money> customers = {{"محمد علي", 200000}, {"شركة الأمل", 171000}};
  const std::map<std::string, Money> suppliers = {{"مورد الخير", 330600}};
  struct Stock {
    std::int64_t qty_milli;
    Money value;
    bool operator==(const Stock&) const = default;
  };
  const std::map<std::string, Stock> stock = {{"لابتوب", {10000, 1000000}}, {"ماوس", {15000, 75000}}};

  for (const char* file : {"erp_minimal.xlsx", "erp_minimal.xls", "erp_minimal.ods"}) {
    SCOPED_TRACE(file);
    auto book = open_book(fixture::read_file(std::string(VARLO_SOURCE_DIR) + "/import/erp/testdata/" + file));
    ASSERT_TRUE(book.has_value());
    Books b;
    auto r = erp_import(b.c, *book);
    ASSERT_TRUE(r) << error_text(r.error());

    auto tb = trial_balance_rows(b.c, std::nullopt, std::nullopt);
    ASSERT_TRUE(tb) << error_text(tb.error());
    std::map<std::string, Money> got;
    for (const TrialBalanceRow& row : *tb)
      if (row.balance != 0) got.emplace(row.code, row.balance);
    EXPECT_EQ(got, balances);

    for (auto [kind, want] : {std::pair{PartyKind::Customer, &customers}, std::pair{PartyKind::Supplier, &suppliers}}) {
      auto rows = party_balances_rows(b.c, kind);
      ASSERT_TRUE(rows) << error_text(rows.error());
      std::map<std::string, Money> parties;
      for (const PartyBalance& p : *rows) parties.emplace(p.name, p.balance);
      EXPECT_EQ(parties, *want);
    }

    auto items = stock_report_build(b.c, std::nullopt, std::nullopt);
    ASSERT_TRUE(items) << error_text(items.error());
    std::map<std::string, Stock> on_hand;
    for (const StockReportRow& row : *items) on_hand.emplace(row.name, Stock{row.closing_qty, row.closing_value});
    EXPECT_EQ(on_hand, stock);
  }
}

// What stops the import, and where: each case is the minimal workbook with
// one fault.
TEST(ErpImport, AStructuralFaultStopsTheImportWithItsText) {
  struct Case {
    const char* name;
    std::function<void(Sheets&)> edit;
    std::string text;
    std::int64_t docs;  // what was posted before the stop
  };
  const std::vector<Case> cases = {
      {"no journal sheet",
       [](Sheets& all) { std::erase_if(all, [](const Sheet& s) { return s.name == "قيود اليومية"; }); },
       "الشيت \"قيود اليومية\" مش موجود في الملف", 1},
      {"no stock-count sheet",
       [](Sheets& all) { std::erase_if(all, [](const Sheet& s) { return s.name == "تسوية المخزون"; }); },
       "الشيت \"تسوية المخزون\" مش موجود في الملف", 1},
      {"a journal line on a code the chart lacks",
       [](Sheets& all) { sheet(all, "قيود اليومية").row(8, {{"A", date("2024-01-30")}, {"B", "J-2"}, {"C", 9999}, {"E", 10}}); },
       "قيد J-2: الحساب 9999 مش في الدليل", 1},
      {"a start date typed as a word",
       [](Sheets& all) { sheet(all, "الإعدادات").set(7, "B", "أول السنة"); },
       "الشيت \"الإعدادات\" صف 7: التاريخ مش مفهوم", 0},
      {"no start date",
       [](Sheets& all) { sheet(all, "الإعدادات").cells.erase({7, 2}); },
       "الشيت \"الإعدادات\" صف 7: التاريخ مش مفهوم", 0},
      {"a VAT rate above 100",
       [](Sheets& all) { sheet(all, "الإعدادات").set(6, "B", 140); },
       std::string(kVatRefusal), 0},
      {"a customer twice",
       [](Sheets& all) { sheet(all, "العملاء").row(9, {{"B", "محمد علي"}}); },
       "العميل محمد علي: الاسم ده موجود بالفعل", 0},
      {"a customer named with a right-to-left override",
       [](Sheets& all) { sheet(all, "العملاء").row(9, {{"B", "\xE2\x80\xAE" "evil"}}); },
       "العميل evil: الاسم فيه حروف تحكم مش مسموح بيها", 0},
      {"an item named longer than a line holds",
       [](Sheets& all) { sheet(all, "الأصناف").row(9, {{"B", std::string(300, 'x')}, {"C", "قطعة"}}); },
       "الصنف " + std::string(40, 'x') + "…: الاسم طويل أوي: أكتر من 200 حرف", 0},
      {"an employee named with a tab inside",
       [](Sheets& all) { sheet(all, "الموظفين").row(9, {{"B", "علي\tحسن"}, {"E", 100}}); },
       "الموظف عليحسن: الاسم فيه حروف تحكم مش مسموح بيها", 0},
      {"an account named longer than a line holds",
       [](Sheets& all) { sheet(all, "دليل الحسابات").row(40, {{"A", 2999}, {"B", std::string(201, 'y')}, {"C", "خصوم"}}); },
       "الحساب 2999: الاسم طويل أوي: أكتر من 200 حرف", 0},
      {"a supplier's address longer than a line holds",
       [](Sheets& all) { sheet(all, "الموردين").row(9, {{"B", "مورد جديد"}, {"D", std::string(201, 'z')}}); },
       "المورد مورد جديد: العنوان طويل أوي: أكتر من 200 حرف", 0},
      {"a cash account among the liabilities",
       [](Sheets& all) { sheet(all, "دليل الحسابات").row(40, {{"A", 2999}, {"B", "خزينة غريبة"}, {"C", "خصوم"}, {"D", "نقدية وبنوك"}}); },
       "الحساب 2999: حساب النقدية لازم يكون من الأصول", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Books b;
    auto r = erp_import(b.c, book_of(minimal_with(k.edit)));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(error_text(r.error()), k.text);
    EXPECT_EQ(b.count("SELECT count(*) FROM docs"), k.docs);
  }
}

TEST(ErpImport, OnlyNewBooksAreFilledAndAMissingSheetIsToldFirst) {
  Books b;
  NewItem it;
  it.name = "already here";
  it.unit = "pc";
  ASSERT_TRUE(item_create(b.c, it));
  auto r = erp_import(b.c, book_of(testing_erp::minimal_sheets()));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(error_text(r.error()), kErpScratchNotEmpty);
  EXPECT_EQ(b.count("SELECT count(*) FROM parties"), 0);

  auto no_chart = minimal_with([](Sheets& all) { std::erase_if(all, [](const Sheet& s) { return s.name == "دليل الحسابات"; }); });
  auto missing = erp_import(b.c, book_of(no_chart));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(error_text(missing.error()), "الشيت \"دليل الحسابات\" مش موجود في الملف");
}

TEST(ErpImport, MoreRecordsOrTextsThanTheImportHoldsStopItAtTheSheetThatPassedThem) {
  // Half of them receipts, half payments, each sheet well within the
  // reader's limits: with the minimal workbook's own records, too many.
  auto records = minimal_with([](Sheets& all) {
    for (const char* name : {"سندات القبض", "سندات الدفع"})
      for (std::uint32_t r = 0; r < kMaxErpRecords / 2; ++r) sheet(all, name).set(100 + r, "C", "قبض من عميل");
  });
  // 800 receipts whose numbers are 24,000 letters each: 19 MB the documents
  // would keep, within a sheet's texts.
  auto texts = minimal_with([](Sheets& all) {
    std::uint64_t x = 88172645463325252ull;
    for (std::uint32_t r = 0; r < 800; ++r) {
      std::string number;
      for (int i = 0; i < 24000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        number += static_cast<char>('a' + x % 26);
      }
      sheet(all, "سندات القبض").row(100 + r, {{"B", number}, {"C", "قبض من عميل"}});
    }
  });
  struct Case {
    const Sheets& sheets;
    const char* text;
  };
  for (const Case& c : {Case{records, "الشيت \"سندات الدفع\" كبير أوي على البرنامج"},
                        Case{texts, "الشيت \"سندات القبض\" كبير أوي على البرنامج"}}) {
    Books b;
    auto r = erp_import(b.c, book_of(c.sheets));
    ASSERT_FALSE(r.has_value()) << c.text;
    EXPECT_EQ(error_text(r.error()), c.text);
  }
}

// The opening the ledger refuses is reported; the documents are posted all
// the same, as far as the ledger takes them without it.
TEST(ErpImport, ARefusedOpeningIsReportedAndTheDocumentsStillPosted) {
  Books b;
  auto sheets = minimal_with([](Sheets& all) { sheet(all, "دليل الحسابات").set(17, "F", 62000); });
  auto r = erp_import(b.c, book_of(sheets));
  ASSERT_TRUE(r) << error_text(r.error());
  ASSERT_TRUE(r->opening_error.has_value());
  EXPECT_TRUE(r->opening_error->starts_with("الأرصدة الافتتاحية غير متزنة")) << *r->opening_error;
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE kind = 'opening'"), 0);
  EXPECT_GT(r->posted, 10);
}

// A document whose date does not read is listed with where it stands; one
// typed in a form the interface accepts is posted on that date.
TEST(ErpImport, DocumentDatesTypedAsText) {
  Books b;
  auto sheets = minimal_with([](Sheets& all) {
    sheet(all, "المبيعات").set(6, "S", "امبارح");
    sheet(all, "سندات الدفع").set(9, "A", "30/1/2024");
    sheet(all, "المرتبات").row(8, {{"A", "آخر الشهر"}, {"B", "أحمد حسن"}, {"D", 6000}});
  });
  auto r = erp_import(b.c, book_of(sheets));
  ASSERT_TRUE(r) << error_text(r.error());
  ASSERT_GE(r->failed.size(), 2u);
  EXPECT_EQ(r->failed[0], "S-1 (المبيعات صف 6): التاريخ مش مفهوم");
  EXPECT_EQ(r->failed[1], "مرتب أحمد حسن (المرتبات صف 8): التاريخ مش مفهوم");
  EXPECT_EQ(b.count("SELECT count(*) FROM docs WHERE kind = 'payment' AND date = '2024-01-30'"), 1);
}

// A hiring date is optional: one that does not read as a day leaves it empty
// and the import goes on as with a date.
TEST(ErpImport, AHiringDateThatIsNoDayLeavesItEmpty) {
  struct Case {
    const char* name;
    testing_xlsx::V cell;
    std::string hired;
  };
  const std::vector<Case> cases = {
      {"a date", date("2023-06-01"), "2023-06-01"},
      {"a date typed as text", "1/6/2023", "2023-06-01"},
      {"a word", "قديم", ""},
      {"zero", 0, ""},
      {"a negative number", -3, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Books b;
    auto r = erp_import(b.c, book_of(minimal_with([&](Sheets& all) { sheet(all, "الموظفين").set(6, "D", k.cell); })));
    ASSERT_TRUE(r) << error_text(r.error());
    EXPECT_EQ(r->posted, 15);
    auto hired = sql_opt_text(b.c, "SELECT hired FROM employees WHERE name = 'أحمد حسن'");
    ASSERT_TRUE(hired.has_value());
    EXPECT_EQ(hired->value_or(""), k.hired);
  }
  Books b;
  auto r = erp_import(b.c, book_of(minimal_with([](Sheets& all) { sheet(all, "الموظفين").set(6, "D", 1e9); })));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(error_text(r.error()), "الشيت \"الموظفين\" صف 6: التاريخ مش مفهوم");
}

TEST(ErpImport, DepreciationIsPostedUpToTheLastMonthTheBooksCoverWithinAYear) {
  struct Case {
    const char* name;
    std::function<void(Sheets&)> edit;
    std::int64_t docs;
    std::string through;
  };
  auto journal_on = [](const char* day) {
    return [day](Sheets& all) {
      Sheet& j = sheet(all, "قيود اليومية");
      j.row(8, {{"A", date(day)}, {"B", "J-2"}, {"C", 5308}, {"E", 10}});
      j.row(9, {{"A", date(day)}, {"B", "J-2"}, {"C", 1103}, {"F", 10}});
    };
  };
  const std::vector<Case> cases = {
      {"documents into 2026", journal_on("2026-05-10"), 12, "2024-12"},
      {"documents to June", journal_on("2024-06-30"), 6, "2024-06"},
      {"only the opening", no_documents, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Books b;
    auto r = erp_import(b.c, book_of(minimal_with(k.edit)));
    ASSERT_TRUE(r) << error_text(r.error());
    EXPECT_EQ(r->assets, 1);
    EXPECT_EQ(r->depreciation_docs, k.docs);
    auto last = sql_opt_text(b.c, "SELECT max(date) FROM docs WHERE voucher_type = 'depreciation'");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->value_or("").substr(0, 7), k.through);
  }
}

}  // namespace
