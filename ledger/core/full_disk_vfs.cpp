/*
 * Wraps SQLite's default file layer and forwards file calls to it. Opening a file sets up two
 * handles in one block of memory: the outer one that SQLite holds and the system layer's behind
 * it. Later calls arrive with the outer handle, find the inner one through it and run the inner
 * method table. Only write and truncate may change a result code. Installation fills the two
 * shared globals and must come before the first open that is to use this layer.
 */
#include "ledger/core/full_disk_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <mutex>

namespace {

// The layer that does the real work; x_open relies on it being set, which happens before
// registration.
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_vfs;

// Our handle, with the system layer's own handle right after it.
struct File {
  // Must stay the first member: SQLite sees only a sqlite3_file pointer, and the casts to File
  // depend on both having the same address.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

// errno is read at once: the system layer returns straight after the failed
// call that set it.
bool cannot_grow() { return errno == EFBIG || errno == EDQUOT; }

int x_close(sqlite3_file* f) { return m(f)->xClose(real(f)); }
int x_read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return m(f)->xRead(real(f), p, n, off); }
int x_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  // Successful calls need not reset errno, so an old EFBIG could otherwise turn an unrelated write
  // error into a full disk.
  errno = 0;
  const int rc = m(f)->xWrite(real(f), p, n, off);
  if (rc == SQLITE_IOERR_WRITE && cannot_grow()) return SQLITE_FULL;
  return rc;
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
  errno = 0;
  const int rc = m(f)->xTruncate(real(f), size);
  // Both conditions are needed: the result code shows that the truncate itself failed, and errno
  // shows why.
  if (rc == SQLITE_IOERR_TRUNCATE && cannot_grow()) return SQLITE_FULL;
  return rc;
}
int x_sync(sqlite3_file* f, int flags) { return m(f)->xSync(real(f), flags); }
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

// One table per version of the system layer's tables: SQLite calls only the
// methods that the version announces.
constexpr sqlite3_io_methods methods(int version) {
  return {version,        x_close,     x_read,        x_write,       x_truncate,    x_sync,
          x_file_size,    x_lock,      x_unlock,      x_check_reserved, x_file_control, x_sector_size,
          x_device,       x_shm_map,   x_shm_lock,    x_shm_barrier, x_shm_unmap,   x_fetch,
          x_unfetch};
}
// Indexed by version minus one, so version 3 uses kMethods[2].
const sqlite3_io_methods kMethods[] = {methods(1), methods(2), methods(3)};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  File* file = reinterpret_cast<File*>(f);
  // Cleared first, so that if the system layer sets no methods, SQLite sees none here either and
  // does not call x_close on a handle that was never opened.
  file->base.pMethods = nullptr;
  // The inner handle starts just past this struct, in the extra room that szOsFile asks for.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = g_system->xOpen(g_system, name, file->real, flags, out_flags);
  // SQLite closes a handle whose methods are set, even after a failed open.
  if (const sqlite3_io_methods* own = file->real->pMethods) {
    // Announcing more than the system layer does would let SQLite call entries its table may lack,
    // such as xFetch on a version 2 table. Versions above 3 are lowered to 3, the newest one
    // forwarded here.
    const int version = own->iVersion < 1 ? 1 : own->iVersion > 3 ? 3 : own->iVersion;
    file->base.pMethods = &kMethods[version - 1];
  }
  return rc;
}

}  // namespace

void full_disk_vfs_install() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Looked up before registering: afterwards the default is this layer, and x_open would call
    // itself without end. The once flag keeps a second call from doing just that.
    g_system = sqlite3_vfs_find(nullptr);
    if (!g_system) return;
    // Every other entry is the system layer's own: they take no handle.
    g_vfs = *g_system;
    g_vfs.zName = "varlo-full-disk";
    // SQLite allocates this many bytes for a file handle, so it must cover both handles.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_system->szOsFile;
    g_vfs.xOpen = x_open;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
  });
}
