// varlo-bench-import: how long the readers take, and how much memory they
// hold, on the largest sheets the limits admit: 2,000,000 cells as xlsx
// (shared strings and numbers), xlsb-free formats built here in memory
// (xlsx, ods) and as CSV. Never run by the tests.
//   build/bench/varlo-bench-import [--rows N]   (10 columns; default 200000)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/peak_rss.h"
#include "import/book.h"
#include "import/csv.h"
#include "import/workbook/fixture_files.h"

namespace {

// The steady clock never steps back, so setting the system time during a run cannot distort a
// figure.
double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// One letter is enough for the ten columns used here: 0 gives "A" and 9 gives "J". The arithmetic
// holds up to 25, "Z".
std::string col_name(int c) { return std::string(1, static_cast<char>('A' + c)); }

// Rows of a customer list: a name, a phone, an address (shared strings) and
// seven amounts.
std::string xlsx_book(int rows) {
  std::string sheet, strings;
  // Index of the next shared string. It has to grow by one for each <si> appended to `strings`,
  // since a cell names its text only by that position.
  int si = 0;
  for (int r = 1; r <= rows; ++r) {
    std::string row = "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 10; ++c) {
      const std::string ref = col_name(c) + std::to_string(r);
      if (c < 3) {
        strings += "<si><t>عميل " + std::to_string(r) + " " + std::to_string(c) + "</t></si>";
        // The cell stores the index, not the text. With three strings a row, row 2 column B gets
        // (2 - 1) * 3 + 1 = 4.
        row += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(si++) + "</v></c>";
      } else {
        row += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 10 + c) + ".25</v></c>";
      }
    }
    sheet += row + "</row>";
  }
  return fixture::xlsx_file(sheet, strings);
}

// Unlike the xlsx sheet, each text stands inside its own cell, and cells carry no reference: their
// order alone gives the column.
std::string ods_book(int rows) {
  std::string content;
  for (int r = 1; r <= rows; ++r) {
    content += "<table:table-row>";
    for (int c = 0; c < 10; ++c) {
      if (c < 3)
        content += "<table:table-cell office:value-type=\"string\"><text:p>عميل " + std::to_string(r) +
                   "</text:p></table:table-cell>";
      else
        content += "<table:table-cell office:value-type=\"float\" office:value=\"" + std::to_string(r * 10 + c) +
                   ".25\"/>";
    }
    content += "</table:table-row>";
  }
  return fixture::ods_file(content);
}

std::string csv_text(int rows) {
  std::string text;
  for (int r = 1; r <= rows; ++r) {
    text += "عميل " + std::to_string(r) + ",0100" + std::to_string(r) + ",القاهرة";
    // The seven amounts follow three text fields; row 2 starts them at 23.25. No field holds a
    // comma or a quote, so none needs quoting.
    for (int c = 3; c < 10; ++c) text += "," + std::to_string(r * 10 + c) + ".25";
    text += "\n";
  }
  return text;
}

void measure_book(const char* what, std::string bytes) {
  // Taken before the move below, after which the content of `bytes` is unspecified.
  const std::size_t size = bytes.size();
  auto t = std::chrono::steady_clock::now();
  auto book = open_book(std::move(bytes));
  const double open_s = seconds_since(t);
  if (!book) {
    std::printf("| %s | refused: %s |\n", what, error_text(book.error()).c_str());
    return;
  }
  // Restarted so that the grid's time leaves out the opening.
  t = std::chrono::steady_clock::now();
  auto grid = sheet_grid(*book, book->sheet_names.front());
  const double grid_s = seconds_since(t);
  std::printf("| %s | %.1f MB | %.3f s | %.3f s | %zu rows | %lld MiB |\n", what, size / 1e6, open_s, grid_s,
              grid ? grid->size() : 0, static_cast<long long>(peak_rss_kib() / 1024));
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 200000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
  std::printf("| input | bytes | open | sheet_grid | grid | peak RSS so far |\n|---|---|---|---|---|---|\n");
  // The peak of a process never falls, so the order counts: the memory shown for ods and csv
  // includes whatever the earlier inputs reached, and the generated text as well.
  measure_book("xlsx", xlsx_book(rows));
  measure_book("ods", ods_book(rows));
  const std::string csv = csv_text(rows);
  auto t = std::chrono::steady_clock::now();
  auto grid = read_csv(csv);
  std::printf("| csv | %.1f MB | - | %.3f s | %zu rows | %lld MiB |\n", csv.size() / 1e6, seconds_since(t),
              grid ? grid->size() : 0, static_cast<long long>(peak_rss_kib() / 1024));
}
