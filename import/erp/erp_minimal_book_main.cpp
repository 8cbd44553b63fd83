// Writes the tests' minimal ERP workbook (testing_erp_book.h) as an xlsx file,
// the source that testdata/make_testdata.sh has an office suite save again.
#include <fstream>
#include <iostream>

#include "import/erp/testing_erp_book.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: erp-minimal-book OUT.xlsx\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << testing_erp::minimal_xlsx();
  return out ? 0 : 1;
}
