#include "ledger/core/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "ledger/core/try.h"

namespace fs = std::filesystem;

namespace {

std::unexpected<LedgerError> files_failure(std::string_view why) {
  return invalid("مشكلة في الملفات: " + std::string(why));
}

bool is_backup_name(std::string_view name) { return name.starts_with("varlo-") && name.ends_with(".db"); }

std::uint64_t unix_seconds(fs::file_time_type t) {
  auto secs = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(t)).time_since_epoch().count();
  return secs < 0 ? 0 : static_cast<std::uint64_t>(secs);
}

// Every copy is a full copy of the books: only the owner may enter the folder.
Status make_folder(fs::path folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  if (!folder.has_filename()) folder = folder.parent_path();  // a trailing separator
  fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder) {
    fs::create_directories(parent, ec);
    if (ec) return files_failure(ec.message());
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return files_failure(std::strerror(errno));
  if (!fs::is_directory(folder, ec)) return files_failure(std::strerror(ENOTDIR));
  return {};
}

// A copy being written, or cut short, and the journal SQLite keeps beside it
// while it writes.
bool is_part_name(std::string_view name) {
  return name.starts_with("varlo-") && (name.ends_with(".db.part") || name.ends_with(".db.part-journal"));
}

// Copies cut short long ago; one being written now is younger.
void remove_stale_parts(const fs::path& folder) {
  const auto now = std::chrono::file_clock::now();
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!is_part_name(it->path().filename().string())) continue;
    std::error_code e;
    const auto t = it->last_write_time(e);
    if (!e && now - t > std::chrono::seconds(kBackupPartAge)) fs::remove(it->path(), e);
  }
}

// Deletes every entry after the first 30, except the given files.
void prune(const fs::path& folder, const std::vector<fs::path>& keep) {
  std::vector<BackupEntry> list = backup_list(folder);
  for (std::size_t i = kBackupKeep; i < list.size(); ++i) {
    fs::path p = folder / list[i].name;
    std::error_code ec;
    bool kept = std::any_of(keep.begin(), keep.end(), [&](const fs::path& k) {
      std::error_code e;
      return fs::equivalent(p, k, e);
    });
    if (!kept) fs::remove(p, ec);  // a failed deletion is ignored
  }
}

}  // namespace

std::vector<BackupEntry> backup_list(const fs::path& folder) {
  std::vector<BackupEntry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!is_backup_name(name)) continue;
    std::error_code e1, e2;
    std::uintmax_t size = it->file_size(e1);
    fs::file_time_type t = it->last_write_time(e2);
    if (e1 || e2) continue;
    out.push_back({std::move(name), static_cast<std::uint64_t>(size), unix_seconds(t)});
  }
  std::stable_sort(out.begin(), out.end(), [](const BackupEntry& a, const BackupEntry& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name > b.name;
  });
  return out;
}

fs::path backup_part_path(const fs::path& backup) {
  fs::path p = backup;
  p += ".part";
  return p;
}

Result<fs::path> backup_claim_name(const fs::path& folder, std::string_view stamp, std::string_view kind) {
  std::string base = "varlo-" + std::string(stamp) + "-" + std::string(kind);
  for (int n = 1;; ++n) {
    fs::path p = folder / (n == 1 ? base + ".db" : base + "-" + std::to_string(n) + ".db");
    const fs::path part = backup_part_path(p);
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return files_failure(std::strerror(errno));
    }
    int rc = ::fchmod(fd, 0600);  // whatever the umask
    int err = errno;
    ::close(fd);
    if (rc != 0) {
      ::unlink(part.c_str());
      return files_failure(std::strerror(err));
    }
    // Any entry of the name itself takes it, a dangling link too.
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) {
      ::unlink(part.c_str());
      continue;
    }
    return p;
  }
}

Result<std::string> backup_make_keeping(Conn& c, const fs::path& folder, std::string_view kind,
                                       const fs::path& keep) {
  TRYV(make_folder(folder));
  std::optional<std::string> stamp =
      TRY(sql_opt_text(c, "SELECT strftime('%Y%m%d-%H%M%S', 'now', 'localtime')"));
  if (!stamp) return fail(error_db("no time stamp"));
  fs::path file = TRY(backup_claim_name(folder, *stamp, kind));
  const fs::path part = backup_part_path(file);
  Status done = [&]() -> Status {
    Stmt st = TRY(c.prepare("VACUUM INTO ?1"));
    st.bind_all(part.string());
    return st.run();
  }();
  // The whole copy takes its name in one step.
  if (done && ::rename(part.c_str(), file.c_str()) != 0) done = files_failure(std::strerror(errno));
  if (!done) {
    std::error_code ec;
    fs::remove(part, ec);  // what was written must not pass for a copy
    return fail(done.error());
  }
  const std::string path = file.string();
  // The new copy is spared even when it sorts after thirty others (files
  // dated in the future).
  std::vector<fs::path> spared{file};
  if (!keep.empty()) spared.push_back(keep);
  prune(folder, spared);
  remove_stale_parts(folder);
  return path;
}

Result<std::string> backup_make(Conn& c, const fs::path& folder, std::string_view kind) {
  return backup_make_keeping(c, folder, kind, {});
}

void backup_leftovers_remove(Conn& c, const fs::path& folder) {
  auto locked = Tx::begin(c);
  if (!locked) return;
  std::vector<fs::path> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (is_part_name(name) && name.find("-before-restore") != std::string::npos) found.push_back(it->path());
  }
  for (const fs::path& p : found) {
    std::error_code e;
    fs::remove(p, e);  // what cannot be removed is tried again at the next start
  }
}
