// varlo-access-read FILE DRIVER TABLE...: reads an Access file through ODBC
// in a process of its own and writes what it read as one JSON answer on its
// standard output (import/access/reader_answer.h). The program runs it under
// limits and reads the answer; this side only reads.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

#include "import/access/odbc/reader_read.h"

namespace {

bool write_all(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build: what the driver manager and the driver keep until
// exit is theirs, and a leak report would turn a good answer into a failing
// exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
  // The driver writes numbers with the locale's decimal point.
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 3) return 2;
  // The driver prints notes of its own on standard output: the answer goes
  // to a copy of it, and the standard output itself to nowhere.
  int answer = dup(1);
  int null_fd = open("/dev/null", O_WRONLY);
  if (answer < 0 || null_fd < 0 || dup2(null_fd, 1) < 0) return 2;
  std::vector<std::string> wanted(argv + 3, argv + argc);
  std::string json = reader_answer_json(reader_read(argv[1], argv[2], wanted));
  return write_all(answer, json) ? 0 : 1;
}
