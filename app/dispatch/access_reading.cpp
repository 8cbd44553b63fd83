/*
 * Looks for the helper beside the running executable, found through Linux's /proc/self/exe; if
 * that link cannot be read, the path is the bare helper name.
 */
#include "app/dispatch/app.h"

#include <filesystem>

AccessReading access_reading_beside_program() {
  AccessReading how;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  how.helper = (ec ? std::filesystem::path() : self.parent_path()) / kAccessReaderName;
  return how;
}
