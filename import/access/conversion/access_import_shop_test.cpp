#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <iterator>

#include "import/access/access_read.h"
#include "import/access/conversion/access_import.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/reports/integrity_checks.h"
#include "ledger/core/settings.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shared shop file as the upload reads it.
AccessData shop(const char* name) {
  TempDir dir;
  fs::path file = dir.path / (std::string("import-access.") + (std::string(name).ends_with(".mdb") ? "mdb" : "accdb"));
  std::ofstream(file, std::ios::binary) << slurp(fs::path(VARLO_ACCESS_DIR) / name);
  AccessReading how;
  how.helper = VARLO_ACCESS_READER;
  auto d = access_read(file, how);
  EXPECT_TRUE(d) << error_text(d.error());
  return d ? *d : AccessData{};
}

bool has(const std::vector<std::string>& list, std::string_view text) {
  return std::ranges::find(list, text) != list.end();
}

// What the shop's own records leave open with its customers: the net of
// every invoice that became a document, less every receipt.
std::int64_t open_per_access(const AccessData& d) {
  std::set<std::int64_t> with_lines;
  for (const auto& l : d.sales_lines) with_lines.insert(l.doc_id);
  std::set<std::int64_t> customers;
  for (const auto& c : d.customers) customers.insert(c.id);
  std::int64_t open = 0;
  for (const auto& i : d.sales) {
    if (i.date && with_lines.contains(i.id)) open += i.net;
  }
  for (const auto& p : d.payments) {
    if (p.date && p.amount >= 1 && p.pay_type == "IN" && p.customer && customers.contains(*p.customer)) open -= p.amount;
  }
  return open;
}

TEST(AccessImportShop, TheSharedShopBecomesBalancedBooks) {
  for (const char* name : {"shop.accdb", "shop.mdb"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    auto c = db_init(dir.file("import-preview.db"));
    ASSERT_TRUE(c);
    AccessData d = shop(name);
    auto r = access_import(*c, d);
    ASSERT_TRUE(r) << error_text(r.error());
    EXPECT_EQ(r->shop, "محل النور للأدوات المنزلية");
    EXPECT_EQ(r->start, "2024-01-07");
    EXPECT_EQ(r->customers, 13);  // with the placeholder
    EXPECT_EQ(r->items, 15);
    EXPECT_EQ(r->services, 2);
    EXPECT_EQ(r->sales, 58);
    EXPECT_EQ(r->purchases, 15);
    EXPECT_EQ(r->returns, 1);
    EXPECT_EQ(r->receipts, 17);
    EXPECT_EQ(r->payments, 15);
    EXPECT_EQ(r->posted, 106);
    EXPECT_EQ(r->opening_error, std::nullopt);
    EXPECT_EQ(r->opening_items, 12);
    // The skipped invoices, the renamed customer, the return, the rounding,
    // the capped allocation.
    EXPECT_TRUE(has(r->skipped, "فاتورة بيع رقم 21 في Access: مالهاش تاريخ."));
    EXPECT_TRUE(has(r->skipped, "فاتورة بيع رقم 23 في Access: مالهاش سطور (قيمتها في Access 291.90)."));
    EXPECT_TRUE(has(r->skipped, "1 سطر فاتورة بيع مالهمش فاتورة في Access (اتشالوا)."));
    EXPECT_TRUE(has(r->warnings, "عميل رقم 5 في Access اسمه متكرر، فاتسجل باسم مميز."));
    EXPECT_TRUE(has(r->warnings, "فاتورة بيع رقم 9 في Access: فيها سطور بالسالب، فاتسجلت مرتجع منفصل بنفس التاريخ."));
    EXPECT_TRUE(has(r->warnings, "12 فاتورة فيها فرق تقريب قروش بين السطور وصافي Access (Access بيخزن 4 أرقام عشرية)، "
                                 "واتظبط في خصم الفاتورة علشان الإجمالي يطلع زي Access بالظبط."));
    EXPECT_TRUE(has(r->warnings, "توزيع رقم 2 في Access: المبلغ 5,187.45 أكبر من المتاح (1,729.15 في الدفعة، 1,729.15 "
                                 "على الفاتورة)، فاتوزع 1,729.15 بس."));
    // The file's allocations join payments and invoices of different
    // customers, which the books refuse one by one.
    EXPECT_EQ(r->failed.size(), 17u);
    EXPECT_EQ(r->failed[0], "توزيع رقم 1 في Access: السند والفاتورة لازم يكونوا لنفس العميل/المورد");

    auto checks = integrity_checks_run(*c);
    ASSERT_TRUE(checks);
    for (const auto& ch : *checks) EXPECT_TRUE(ch.ok) << ch.name << " " << ch.detail;
    // Invoices 3 and 14 were recorded by their lines, each 0.04 below the
    // net Access kept (their cents lie beyond what the discount absorbs).
    auto receivables = account_balance(*c, *account_by_key(*c, "acc.customers"));
    ASSERT_TRUE(receivables);
    EXPECT_EQ(*receivables, open_per_access(d) - 8);
    EXPECT_TRUE(has(r->warnings, "فاتورة بيع رقم 3 في Access: الصافي في Access 3,220.25 والسطور بتطلع 3,220.21. اتسجلت بالسطور."));
    EXPECT_TRUE(has(r->warnings, "فاتورة بيع رقم 14 في Access: الصافي في Access 1,470.76 والسطور بتطلع 1,470.72. اتسجلت بالسطور."));
  }
}

}  // namespace
