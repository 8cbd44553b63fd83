// varlo-bench-erp: how long the ERP import takes a busy shop's year, built
// here as a workbook as large as the reader's sheet limit admits: the sales
// sheet runs to column AB, so at most 71,428 lines. Times opening the
// workbook, then the preview and the apply through the commands, on books
// on disk. Never run by the tests.
//   build/bench/varlo-bench-erp [--invoices N] [--dir DIR]   (default 20000, 3 lines each)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/peak_rss.h"
#include "import/book.h"
#include "app/dispatch/dispatch.h"
#include "import/erp/testing_erp_book.h"
#include "ledger/core/schema.h"

namespace {

using testing_xlsx::Sheet;

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Day d of the year 2024 (0-based, within 360 days).
std::string day(int d) {
  const int month = d / 30 % 12 + 1, mday = std::min(d % 30 + 1, 28);
  return "2024-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" + (mday < 10 ? "0" : "") +
         std::to_string(mday);
}

// The minimal workbook's master data with 200 customers and 40 items, and
// `invoices` sales of three lines over the year, the stock bought first, and
// a receipt for every fourth sale.
std::vector<Sheet> busy_year(int invoices) {
  auto sheets = testing_erp::minimal_sheets();
  auto& all = sheets;
  auto sheet = [&](std::string_view name) -> Sheet& {
    for (Sheet& s : all)
      if (s.name == name) return s;
    throw std::runtime_error("no sheet");
  };
  for (const char* name : {"المبيعات", "مردودات المبيعات", "المشتريات", "مردودات المشتريات", "سندات القبض",
                           "سندات الدفع", "تسوية المخزون", "قيود اليومية", "المرتبات"})
    std::erase_if(sheet(name).cells, [](const auto& c) { return c.first.first >= 6; });

  Sheet& customers = sheet("العملاء");
  for (int c = 0; c < 200; ++c) customers.row(8 + c, {{"B", "عميل " + std::to_string(c)}});
  Sheet& items = sheet("الأصناف");
  Sheet& purchases = sheet("المشتريات");
  for (int i = 0; i < 40; ++i) {
    const std::string name = "صنف " + std::to_string(i);
    items.row(8 + i, {{"B", name}, {"C", "قطعة"}, {"L", 20}});
    purchases.row(6 + i, {{"F", name}, {"G", invoices}, {"H", 10}, {"O", testing_xlsx::date("2024-01-01")},
                          {"P", "P-" + std::to_string(i)}, {"Q", "مورد الخير"}, {"R", "آجل"}});
  }
  Sheet& sales = sheet("المبيعات");
  Sheet& receipts = sheet("سندات القبض");
  std::uint32_t row = 6, receipt_row = 6;
  for (int n = 0; n < invoices; ++n) {
    const std::string number = "S-" + std::to_string(n);
    const std::string customer = "عميل " + std::to_string(n % 200);
    const auto when = testing_xlsx::date(day(n * 360 / invoices));
    for (int l = 0; l < 3; ++l) {
      sales.row(row++, {{"F", "صنف " + std::to_string((n + l * 7) % 40)}, {"G", 1 + l}, {"I", 20}, {"S", when},
                        {"T", number}, {"U", customer}, {"V", n % 10 == 0 ? "آجل" : "نقدي"}, {"AB", 1101}});
    }
    if (n % 4 == 0)
      receipts.row(receipt_row++, {{"A", when}, {"B", "R-" + std::to_string(n)}, {"C", "قبض من عميل"},
                                   {"E", customer}, {"H", 50}, {"J", 1101}});
  }
  return sheets;
}

}  // namespace

int main(int argc, char** argv) {
  int invoices = 20000;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "varlo-bench-erp";
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--invoices") == 0) invoices = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--dir") == 0) dir = argv[i + 1];
  }
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  // The program's own state on new, empty books, the workbook uploaded.
  App app;
  auto live = db_init((dir / "accounting.db").string());
  if (!live) return 1;
  app.state.db.conn = std::move(*live);
  app.dir.path = dir / "backups";
  const std::string bytes = testing_xlsx::xlsx(busy_year(invoices));
  auto t = std::chrono::steady_clock::now();
  auto book = open_book(bytes);
  const double open_s = seconds_since(t);
  if (!book) {
    std::fprintf(stderr, "the workbook does not open: %s\n", error_text(book.error()).c_str());
    return 1;
  }
  app.imp.value.source = std::move(*book);

  auto run = [&](const char* cmd, double& took) {
    Request r;
    r.cmd = cmd;
    const auto start = std::chrono::steady_clock::now();
    Reply reply = dispatch(app, r);
    took = seconds_since(start);
    if (!reply.ok()) std::fprintf(stderr, "%s: %s\n", cmd, reply.error().c_str());
    return reply;
  };
  double preview_s = 0, apply_s = 0;
  Reply preview = run("import_erp_preview", preview_s);
  if (!preview.ok()) return 1;
  const Json report = Json::parse(preview.json);
  if (!run("import_erp_apply", apply_s).ok()) return 1;

  const long long posted = report["posted"].get<long long>();
  std::printf("| invoices | workbook | open | preview | per document | apply | failed | peak RSS |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  std::printf("| %d | %.1f MB | %.2f s | %.1f s | %.2f ms | %.2f s | %zu | %lld MiB |\n", invoices, bytes.size() / 1e6,
              open_s, preview_s, 1000 * preview_s / std::max(1LL, posted), apply_s, report["failed"].size(),
              static_cast<long long>(peak_rss_kib() / 1024));
  return 0;
}
