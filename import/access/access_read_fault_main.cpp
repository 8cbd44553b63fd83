// A stand-in for the helper program in the tests: it misbehaves as the
// uploaded file asks (a word after the Access header), so that the tests can
// show what the program does when the real driver crashes, hangs, floods or
// answers nonsense.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto asks = [&](const char* word) { return file.find(word) != std::string::npos; };
  if (asks("fault:crash")) raise(SIGSEGV);
  if (asks("fault:hang")) {
    for (;;) pause();
  }
  if (asks("fault:spin")) {
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1;
  }
  if (asks("fault:silent-hang")) {
    close(1);
    for (;;) pause();
  }
  if (asks("fault:flood")) {
    std::string block(1 << 16, 'x');
    for (;;) {
      if (write(1, block.data(), block.size()) < 0) return 1;
    }
  }
  if (asks("fault:memory")) {
    std::vector<std::string> hog;
    for (;;) hog.emplace_back(1 << 20, 'x');
  }
  if (asks("fault:garbage")) {
    std::fputs("{\"tables\":[\"Customers\"],\"read\":[{\"name\":1}]}", stdout);
    return 0;
  }
  if (asks("fault:exit")) return 3;
  if (asks("fault:empty")) {
    std::fputs("{\"tables\":[],\"system\":[],\"read\":[]}", stdout);
    return 0;
  }
  return 4;
}
