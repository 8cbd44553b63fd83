// varlo-bench-list-import: how long a list import of customers takes on a
// book that already holds many: the checks of the preview (heading, numbers,
// the names against the books and the file) with its JSON answer, and the
// apply that inserts every row in one transaction. Never run by the tests.
//   build/bench/varlo-bench-list-import [--rows N] [--existing M]
//   (defaults: 20000 rows into a book of 20000 customers)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/json/import_list_json.h"
#include "bench/peak_rss.h"
#include "import/list_import.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

Grid customer_list(int rows) {
  Grid g;
  g.push_back({text_cell("اسم العميل"), text_cell("التليفون"), text_cell("العنوان"), text_cell("الحد الائتماني")});
  for (int r = 1; r <= rows; ++r)
    g.push_back({text_cell("عميل جديد " + std::to_string(r)), text_cell("0100" + std::to_string(r)),
                 text_cell("شارع " + std::to_string(r)), number_cell(r * 10 + 0.5)});
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 20000, existing = 20000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--existing") == 0) existing = std::atoi(argv[i + 1]);
  }
  TempDir dir;
  auto c = db_init(dir.file("books.db"));
  if (!c) return 1;
  // The customers already in the book, written in one statement.
  auto seeded = sql_run(*c,
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                        "INSERT INTO parties (kind, code, name) SELECT 'customer', printf('C%06d', i), 'عميل ' || i "
                        "FROM n",
                        static_cast<std::int64_t>(existing));
  if (!seeded) return 1;
  const Grid grid = customer_list(rows);

  // As the commands do it: the preview's checks run twice, to measure its
  // answer and to write it; the apply checks and inserts in one walk.
  auto t = std::chrono::steady_clock::now();
  auto json = list_preview_answer(*c, ListKind::customers, grid, "too large");
  const double preview_s = seconds_since(t);
  if (!json) return 1;
  t = std::chrono::steady_clock::now();
  auto inserted = list_apply_rows(*c, ListKind::customers, grid);
  const double insert_s = seconds_since(t);

  std::printf("| rows | existing | preview (checks and JSON) | apply | inserted | peak RSS |\n");
  std::printf("|---|---|---|---|---|---|\n");
  std::printf("| %d | %d | %.3f s (%.1f MB) | %.3f s | %lld | %lld MiB |\n", rows, existing, preview_s,
              json->size() / 1e6, insert_s, inserted ? static_cast<long long>(*inserted) : -1LL,
              static_cast<long long>(peak_rss_kib() / 1024));
  return inserted ? 0 : 1;
}
