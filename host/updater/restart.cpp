/*
 * Records how the process was started and can later replace it with the file at that path.
 */
#include "host/updater/restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

ProgramImage program_image(int argc, char** argv) {
  ProgramImage img;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link can't be read, argv[0] stands in.
  img.path = ec ? std::string(argc > 0 ? argv[0] : "") : self.string();
  for (int i = 0; i < argc; ++i) img.args.emplace_back(argv[i]);
  return img;
}

std::string process_restart(const ProgramImage& image) {
  std::vector<char*> argv;
  // These pointers lead into image, which must stay unchanged until execv.
  for (const auto& a : image.args) argv.push_back(const_cast<char*>(a.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(image.path.c_str()));
  argv.push_back(nullptr);
  ::execv(image.path.c_str(), argv.data());
  return std::strerror(errno);
}
