// varlo-ipc for the crash tests of the whole-business apply: the same
// program, which kills itself (SIGKILL) just before the VARLO_KILL_AT-th
// change it makes to a file through SQLite (a write, a truncation, a sync or
// a deletion), counted from the moment it reads a request for an apply. So
// a test can stop an apply at each of its steps in turn. After an apply it
// did not kill it tells on its standard error how many changes the apply
// made: "apply writes: N".
#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/ipc/ipc_lines.h"
#include "app/startup/process_signals.h"
#include "app/startup/setup.h"

namespace {

sqlite3_vfs* g_below = nullptr;
sqlite3_vfs g_vfs;
bool g_armed = false;
long g_count = 0;
long g_kill_at = 0;

// Called before each change is made: the one asked for is never made.
void change() {
  if (!g_armed) return;
  if (++g_count == g_kill_at) ::kill(::getpid(), SIGKILL);
}

struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

int x_close(sqlite3_file* f) { return m(f)->xClose(real(f)); }
int x_read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return m(f)->xRead(real(f), p, n, off); }
int x_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  change();
  return m(f)->xWrite(real(f), p, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  change();
  return m(f)->xTruncate(real(f), size);
}
int x_sync(sqlite3_file* f, int flags) {
  change();
  return m(f)->xSync(real(f), flags);
}
int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return m(f)->xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return m(f)->xUnlock(real(f), level); }
int x_check_reserved(sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(real(f), out); }
int x_file_control(sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(real(f), op, arg); }
int x_sector_size(sqlite3_file* f) { return m(f)->xSectorSize(real(f)); }
int x_device(sqlite3_file* f) { return m(f)->xDeviceCharacteristics(real(f)); }
int x_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return m(f)->xShmMap(real(f), region, size, extend, p);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) { return m(f)->xShmLock(real(f), offset, n, flags); }
void x_shm_barrier(sqlite3_file* f) { m(f)->xShmBarrier(real(f)); }
int x_shm_unmap(sqlite3_file* f, int del) { return m(f)->xShmUnmap(real(f), del); }
int x_fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return m(f)->xFetch(real(f), off, n, p); }
int x_unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return m(f)->xUnfetch(real(f), off, p); }

constexpr sqlite3_io_methods methods(int version) {
  return {version,     x_close,   x_read,     x_write,       x_truncate,  x_sync,           x_file_size,
          x_lock,      x_unlock,  x_check_reserved, x_file_control, x_sector_size, x_device, x_shm_map,
          x_shm_lock,  x_shm_barrier, x_shm_unmap, x_fetch,  x_unfetch};
}
const sqlite3_io_methods kMethods[] = {methods(1), methods(2), methods(3)};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  File* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = g_below->xOpen(g_below, name, file->real, flags, out_flags);
  if (const sqlite3_io_methods* own = file->real->pMethods) {
    const int version = own->iVersion < 1 ? 1 : own->iVersion > 3 ? 3 : own->iVersion;
    file->base.pMethods = &kMethods[version - 1];
  }
  return rc;
}

int x_delete(sqlite3_vfs*, const char* name, int sync_dir) {
  change();
  return g_below->xDelete(g_below, name, sync_dir);
}

// Under the program's own file layer, which wraps whatever is the default
// when it opens its first connection.
void counting_install() {
  g_below = sqlite3_vfs_find(nullptr);
  g_vfs = *g_below;
  g_vfs.zName = "varlo-kill-at";
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_below->szOsFile;
  g_vfs.xOpen = x_open;
  g_vfs.xDelete = x_delete;
  g_vfs.pNext = nullptr;
  sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
}

bool is_apply(const std::string& line) {
  return line.find("\"import_erp_apply\"") != std::string::npos ||
         line.find("\"import_access_apply\"") != std::string::npos;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  if (const char* at = std::getenv("VARLO_KILL_AT")) g_kill_at = std::strtol(at, nullptr, 10);
  counting_install();
  process_signals_setup();
  auto app = app_setup(setup_env_from_process(), std::cerr);
  if (!app) {
    std::cerr << app.error() << '\n';
    return kFatalStatus;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const bool apply = is_apply(line);
    g_armed = g_armed || apply;
    const std::string answer = ipc_line(**app, line);
    if (apply) {
      std::cerr << "apply writes: " << g_count << '\n' << std::flush;
      g_armed = false;
      g_count = 0;
    }
    std::cout << answer << '\n' << std::flush;
  }
  return 0;
}
