/*
 * Builds small shops in memory, imports each into a fresh database and checks both the report and
 * the books it leaves. Shop holds the connection and the source data; a test adjusts the data
 * first and then calls run, which works once per Shop because the import accepts only empty books.
 * Money is in hundredths and quantities in thousandths throughout. The messages are compared as
 * whole texts, so a change of wording in the conversion must be made here too.
 */
#include "import/access/conversion/access_import.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ledger/core/schema.h"
#include "ledger/core/settings.h"
#include "ledger/core/testing.h"
#include "ledger/posting/invoice_status.h"
#include "ledger/reports/integrity_checks.h"

namespace {

// A fresh scratch database and a small shop: customer 1, supplier 1, item 1
// (stock, opening 100 at cost 5.00) and item 2 (a service).
struct Shop {
  // Declared before the connection so that it is destroyed after it: the database closes before
  // its folder is deleted.
  TempDir dir;
  Conn c;
  AccessData d;
  Shop() {
    auto opened = db_init(dir.file("import-preview.db"));
    EXPECT_TRUE(opened);
    if (opened) c = std::move(*opened);
    d.shop_name = "محل";
    d.customers = {{"أحمد", "", "", 1}};
    d.suppliers = {{"مورد الجملة", "", "", 1}};
    // The cup costs 500 (5.00), sells at 1000 (10.00) and opens with 100000 thousandths, which is
    // 100 pieces. The second item does not track stock.
    d.items = {{"كوباية", "بضاعة", "قطعة", 1, 500, 1000, 100000, 0, 100000, true},
               {"توصيل", "خدمة", "", 2, 0, 2000, 0, 0, 0, false}};
  }
  // Adds only the header. The lines are added apart, so a test can make the two disagree or leave
  // an invoice without lines.
  void sale(std::int64_t id, std::optional<std::string> date, std::int64_t total, std::int64_t discount, std::int64_t net,
            std::optional<std::int64_t> customer = 1) {
    d.sales.push_back({customer, "", std::move(date), id, total, discount, net});
  }
  // Line ids run on through the whole shop. The total follows from the other two: 3000 thousandths
  // at 1000 give 3000, and a negative quantity gives a negative total.
  void line(std::int64_t doc, std::int64_t item, std::int64_t qty_milli, std::int64_t price) {
    std::int64_t line_id = static_cast<std::int64_t>(d.sales_lines.size()) + 1;
    d.sales_lines.push_back({item, "", line_id, doc, qty_milli, price, 0, qty_milli * price / 1000});
  }
  // A failed import marks the test as failed and gives an empty report, so the checks that follow
  // can still run.
  AccessReport run() {
    auto r = access_import(c, d);
    EXPECT_TRUE(r) << error_text(r.error());
    return r ? *r : AccessReport{};
  }
  std::int64_t doc_total(std::string_view kind) {
    return *sql_i64(c, "SELECT coalesce(sum(total), 0) FROM docs WHERE kind = ?1", kind);
  }
};

bool has(const std::vector<std::string>& list, std::string_view text) {
  return std::ranges::find(list, text) != list.end();
}

TEST(AccessImport, RecordsThatCannotBeDocumentsAreSkippedAndTheRestPosts) {
  Shop s;
  // Only invoice 1 is whole. Invoice 2 has a line but no date, invoice 3 has a date but no lines,
  // and the last line belongs to an invoice 99 that does not exist.
  s.sale(1, "2024-01-05", 3000, 0, 3000);
  s.line(1, 1, 3000, 1000);
  s.sale(2, std::nullopt, 1000, 0, 1000);
  s.line(2, 1, 1000, 1000);
  s.sale(3, "2024-01-06", 0, 0, 29190);
  s.line(99, 1, 1000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(r.sales, 1);
  EXPECT_EQ(r.sales_total, 3000);
  EXPECT_EQ(r.start, "2024-01-05");
  EXPECT_TRUE(has(r.skipped, "1 سطر فاتورة بيع مالهمش فاتورة في Access (اتشالوا)."));
  EXPECT_TRUE(has(r.skipped, "فاتورة بيع رقم 2 في Access: مالهاش تاريخ."));
  EXPECT_TRUE(has(r.skipped, "فاتورة بيع رقم 3 في Access: مالهاش سطور (قيمتها في Access 291.90)."));
  EXPECT_TRUE(r.failed.empty()) << r.failed[0];
}

TEST(AccessImport, CentsAccessLostAreAbsorbedIntoTheDiscount) {
  struct Case {
    std::int64_t discount, net, want_total;
  };
  // 3 × 10.00 less the discount; Access's net one hundredth either side.
  const Case cases[] = {{5, 2996, 2996}, {5, 2994, 2994}, {0, 3001, 3001}};
  for (const Case& c : cases) {
    Shop s;
    s.sale(1, "2024-01-05", 3000, c.discount, c.net);
    s.line(1, 1, 3000, 1000);
    AccessReport r = s.run();
    EXPECT_EQ(r.sales_total, c.want_total) << c.net;
    EXPECT_TRUE(has(r.warnings, "1 فاتورة فيها فرق تقريب قروش بين السطور وصافي Access (Access بيخزن 4 أرقام عشرية)، "
                                "واتظبط في خصم الفاتورة علشان الإجمالي يطلع زي Access بالظبط."))
        << c.net;
  }
}

TEST(AccessImport, ANetFarFromTheLinesKeepsTheLines) {
  Shop s;
  // One line allows a difference of 1, and this net is 10 off. The header disagrees with itself
  // and with the lines, so there are two warnings, and the total stays at 3000.
  s.sale(1, "2024-01-05", 3000, 0, 2990);
  s.line(1, 1, 3000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(r.sales_total, 3000);
  EXPECT_TRUE(has(r.warnings, "فاتورة بيع رقم 1 في Access: الصافي في Access 29.90 مش = الإجمالي − الخصم (30.00)."));
  EXPECT_TRUE(has(r.warnings, "فاتورة بيع رقم 1 في Access: الصافي في Access 29.90 والسطور بتطلع 30.00. اتسجلت بالسطور."));
}

TEST(AccessImport, NegativeLinesBecomeAReturnOfTheSameDay) {
  Shop s;
  // The header matches the sum of both lines, 3000 - 2000. The books get a sale of 3000 and a
  // return of 2000, whose difference is the same net.
  s.sale(1, "2024-01-05", 1000, 0, 1000);
  s.line(1, 1, -2000, 1000);
  s.line(1, 1, 3000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(r.sales, 1);
  EXPECT_EQ(r.returns, 1);
  EXPECT_EQ(s.doc_total("sale"), 3000);
  EXPECT_EQ(s.doc_total("sale_return"), 2000);
  EXPECT_EQ(*sql_i64(s.c, "SELECT count(DISTINCT date) FROM docs WHERE kind IN ('sale', 'sale_return')"), 1);
  EXPECT_TRUE(has(r.warnings, "فاتورة بيع رقم 1 في Access: فيها سطور بالسالب، فاتسجلت مرتجع منفصل بنفس التاريخ."));
}

TEST(AccessImport, PaymentsByTypeAndParty) {
  Shop s;
  // The first and third rows can be posted: money in from a customer and money out to a supplier.
  // The others fail in turn for money in from a supplier, no date, a zero amount and no party at
  // all.
  s.d.payments = {
      {1, std::nullopt, "IN", "بنك", "", "2024-01-05", 1, 5000},
      {std::nullopt, 1, "IN", "", "", "2024-01-05", 2, 700},
      {std::nullopt, 1, "OUT", "Cash", "", "2024-01-06", 3, 800},
      {1, std::nullopt, "IN", "", "", std::nullopt, 4, 100},
      {1, std::nullopt, "IN", "", "", "2024-01-07", 5, 0},
      {std::nullopt, std::nullopt, "OUT", "", "", "2024-01-07", 6, 300},
  };
  AccessReport r = s.run();
  EXPECT_EQ(r.receipts, 1);
  EXPECT_EQ(r.receipts_total, 5000);
  EXPECT_EQ(r.payments, 1);
  EXPECT_EQ(r.payments_total, 800);
  EXPECT_TRUE(has(r.skipped, "دفعة رقم 2 في Access: نوعها «IN» ومورد بمبلغ 7.00. مفيش سند مقابل ليها، سجّلها يدوي لو لازم."));
  EXPECT_TRUE(has(r.skipped, "دفعة رقم 4 في Access: مالهاش تاريخ."));
  EXPECT_TRUE(has(r.skipped, "دفعة رقم 5 في Access: المبلغ 0.00 (لازم أكبر من صفر)."));
  EXPECT_TRUE(has(r.skipped, "دفعة رقم 6 في Access: نوعها «OUT» ومالهاش عميل ولا مورد بمبلغ 3.00. مفيش سند مقابل ليها، سجّلها يدوي لو لازم."));
  // The bank receipt went to the bank, the cash payment to the cash box.
  EXPECT_EQ(*sql_i64(s.c, "SELECT count(*) FROM journal_lines jl JOIN accounts a ON a.id = jl.account_id "
                          "WHERE a.code = '1102' AND jl.debit = 5000"), 1);
  EXPECT_EQ(*sql_i64(s.c, "SELECT count(*) FROM journal_lines jl JOIN accounts a ON a.id = jl.account_id "
                          "WHERE a.code = '1101' AND jl.credit = 800"), 1);
}

TEST(AccessImport, SalesThatOutrunTheOpeningStockTopItUpAtCost) {
  Shop s;
  // One piece is in stock and three are sold, so the opening is raised by the two that are short
  // and becomes 3.
  s.d.items[0].opening_milli = 1000;
  s.sale(1, "2024-01-05", 3000, 0, 3000);
  s.line(1, 1, 3000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(r.sales, 1);
  EXPECT_EQ(r.opening_items, 1);
  EXPECT_EQ(r.opening_value, 1500);  // 3 at 5.00
  EXPECT_EQ(r.opening_error, std::nullopt);
  EXPECT_TRUE(has(r.warnings, "الصنف رقم 1: المبيعات في Access عدّت الرصيد بـ 2، فالكمية دي اتزودت على الرصيد الافتتاحي بسعر التكلفة."));
  auto checks = integrity_checks_run(s.c);
  ASSERT_TRUE(checks);
  for (const auto& ch : *checks) EXPECT_TRUE(ch.ok) << ch.name << " " << ch.detail;
}

TEST(AccessImport, StockWithoutCostOpensWithoutValue) {
  Shop s;
  // The quantity still has to open so that the sale has stock to draw on; only its value is zero.
  s.d.items[0].cost = 0;
  s.sale(1, "2024-01-05", 3000, 0, 3000);
  s.line(1, 1, 3000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(r.opening_error, std::nullopt);
  EXPECT_EQ(r.opening_items, 1);
  EXPECT_EQ(r.opening_value, 0);
  EXPECT_EQ(r.sales, 1);
  EXPECT_TRUE(r.failed.empty()) << r.failed[0];
}

TEST(AccessImport, FortyNotesAndThenACounter) {
  Shop s;
  s.d.customers.clear();
  // The first customer keeps the name and the other 45 are renamed. Of those warnings 40 are kept
  // and 5 are only counted.
  for (std::int64_t id = 1; id <= 46; ++id) s.d.customers.push_back({"نفس الاسم", "", "", id});
  AccessReport r = s.run();
  EXPECT_EQ(r.customers, 46);
  ASSERT_EQ(r.warnings.size(), 42u);  // 40 renames, the VAT note, the counter
  EXPECT_EQ(r.warnings[0], "عميل رقم 2 في Access اسمه متكرر، فاتسجل باسم مميز.");
  // The VAT note stands after the 40 although the limit was reached, since it is added directly.
  // The rate in it is the one a fresh database starts with.
  EXPECT_TRUE(r.warnings[40].starts_with("Access مكانش فيه ضريبة قيمة مضافة"));
  EXPECT_TRUE(r.warnings[40].find("بنسبة 14%") != std::string::npos);
  EXPECT_EQ(r.warnings[41], "و5 تنبيه تاني من نفس النوع.");
  // The number in the new name is the customer's id in the source, here the last one.
  EXPECT_EQ(*sql_i64(s.c, "SELECT count(*) FROM parties WHERE name = 'نفس الاسم (46)'"), 1);
}

TEST(AccessImport, AllocationsAreHeldToWhatIsOpen) {
  Shop s;
  s.sale(1, "2024-01-05", 6000, 0, 6000);
  s.line(1, 1, 6000, 1000);
  s.d.payments = {{1, std::nullopt, "IN", "", "", "2024-01-06", 1, 10000}};
  // The first asks for 100.00 where the invoice has only 60.00 open. The second names both a sale
  // and a purchase, and the third points at a record 7 that the shop does not have.
  s.d.allocations = {{1, 1, std::nullopt, "2024-01-06", 1, 10000},
                     {1, 1, 1, std::nullopt, 2, 100},
                     {1, 7, std::nullopt, std::nullopt, 3, 100}};
  AccessReport r = s.run();
  EXPECT_EQ(r.allocations, 1);
  EXPECT_TRUE(has(r.warnings, "توزيع رقم 1 في Access: المبلغ 100.00 أكبر من المتاح (100.00 في الدفعة، 60.00 على الفاتورة)، فاتوزع 60.00 بس."));
  EXPECT_TRUE(has(r.skipped, "توزيع رقم 2 في Access: لازم يكون على فاتورة بيع أو شراء واحدة."));
  EXPECT_TRUE(has(r.skipped, "توزيع رقم 3 في Access: الفاتورة أو الدفعة ما اتسجلتش."));
  auto doc = sql_i64(s.c, "SELECT id FROM docs WHERE kind = 'sale'");
  // The 60.00 that were allocated cover the invoice in full.
  EXPECT_EQ(invoice_status(s.c, *doc)->status, "paid");
}

TEST(AccessImport, TheVatRateIsBackAfterInvoicesPostedWithoutIt) {
  Shop s;
  // A rate with a fraction shows both that the shop's own setting returns and that the note prints
  // it without the trailing zero.
  ASSERT_TRUE(settings_set(s.c, "vat_bp", "1450"));
  s.sale(1, "2024-01-05", 1000, 0, 1000);
  s.line(1, 1, 1000, 1000);
  AccessReport r = s.run();
  EXPECT_EQ(*vat_bp_get(s.c), 1450);
  EXPECT_EQ(*sql_i64(s.c, "SELECT coalesce(sum(vat), 0) FROM docs"), 0);
  // Nothing was dropped in this run, so no counter follows and the VAT note is the last warning.
  EXPECT_TRUE(r.warnings.back().find("بنسبة 14.5%") != std::string::npos);
  EXPECT_EQ(*settings_get(s.c, "company_name"), "محل");
}

TEST(AccessImport, OnlyIntoEmptyBooksAndNothingOfAFailedRunStays) {
  Shop s;
  s.run();
  // The first run left parties and items behind, which is enough for the second to be refused.
  auto again = access_import(s.c, s.d);
  ASSERT_FALSE(again);
  EXPECT_EQ(error_text(again.error()), "استيراد برنامج Access كامل بيتعمل على بيانات فاضية بس (أول تشغيل).");

  Shop bad;
  bad.d.items.push_back({"كوباية", "", "", 3, 0, -5, 0, 0, 0, true});
  bad.d.items[0].sale_price = 2'000'000'000'000'000'000;  // past what the books hold
  auto r = access_import(bad.c, bad.d);
  ASSERT_FALSE(r);
  EXPECT_TRUE(error_text(r.error()).starts_with("الصنف رقم 1 في Access: "));
  // Parties are written before items, so a count of zero proves that the earlier step was rolled
  // back. The VAT rate had also been set to zero by then, and it is back at 1400.
  EXPECT_EQ(*sql_i64(bad.c, "SELECT count(*) FROM parties"), 0);
  EXPECT_EQ(*vat_bp_get(bad.c), 1400);
}

}  // namespace
