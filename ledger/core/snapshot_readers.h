#pragma once
// Read-only connections that all read the same committed state of the books
// as one another, so that a long read (the integrity checks) can be shared
// among threads and still see the books as they stood at one moment.
#include <vector>

#include "ledger/core/sqlite.h"

// Opens up to `n` read-only connections to the file of `c`, each inside a
// read transaction begun while `c` held the write lock, so no commit falls
// between them; `c` holds no lock afterwards. Each connection is for one
// thread at a time. Gives an empty list when that cannot be had: a database
// in memory or not in write-ahead-log mode, a transaction already open on
// `c`, the write lock held elsewhere, or an open that fails. The caller then
// reads on `c` alone.
std::vector<Conn> snapshot_readers(Conn& c, int n);
