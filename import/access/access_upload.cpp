/*
 * Writes the uploaded bytes into a newly made folder and hands back both paths, which the caller
 * later passes to access_upload_remove. A save that fails after the folder exists removes it
 * before returning, so the caller has nothing to clean up.
 */
#include "import/access/access_upload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string os_error(int err) { return std::strerror(err); }

}  // namespace

Result<SavedUpload> access_upload_save(const std::filesystem::path& parent, std::string_view ext, std::string_view bytes) {
  std::string pattern = (parent / "import-access-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name from here on.
  if (!mkdtemp(pattern.data())) return invalid(os_error(errno));
  SavedUpload u{pattern, std::filesystem::path(pattern) / ("import-access." + std::string(ext))};
  int fd = open(u.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Kept before the cleanup, whose own calls may overwrite errno.
    int err = errno;
    access_upload_remove(u);
    return invalid(os_error(err));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes; the loop goes on from `done`.
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      access_upload_remove(u);
      return invalid(os_error(err));
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) {
    int err = errno;
    access_upload_remove(u);
    return invalid(os_error(err));
  }
  return u;
}

void access_upload_remove(const SavedUpload& u) {
  std::error_code ec;
  std::filesystem::remove(u.file, ec);
  for (const char* lock : {"import-access.laccdb", "import-access.ldb"}) std::filesystem::remove(u.folder / lock, ec);
  // Whatever else the driver left: the folder is ours alone.
  std::filesystem::remove_all(u.folder, ec);
}
