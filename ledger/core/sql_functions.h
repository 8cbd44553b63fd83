#pragma once
// The functions of the program's own that its SQL calls, registered on every
// connection it opens. They are used in queries only, never in a trigger,
// an index or a view stored in the file, so the file stays readable and
// writable by any SQLite and by an older program.
#include <sqlite3.h>

// name_key(text): search_key of the text (ledger/core/name_key.h); NULL
// for NULL, another value read as its text. Returns SQLite's result code.
int sql_functions_register(sqlite3* db);
