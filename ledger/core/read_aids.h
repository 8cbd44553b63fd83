#pragma once
// What only speeds reads up: covering indexes, and running totals that
// triggers keep beside the rows they sum. Nothing here is read by another
// version of the program, so it is made at every open instead of in a
// numbered schema step: the file keeps its version, an older program opens
// it as before, and the triggers, stored in the file, keep the totals right
// whoever writes the rows.
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

// Makes what is missing. A family of totals whose table or any of whose
// triggers is missing is dropped and rebuilt from its rows in one
// transaction, so its totals are never partial.
Status read_aids_make(Conn& c);
