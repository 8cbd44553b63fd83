#pragma once
// The upload of a spreadsheet or CSV file into the import session `imp`, and
// its closing. The database lock is held only for the permission check: the
// file is read with no lock held, and `imp` is taken only to store it.
#include "app/dispatch/dispatch.h"

// Raw body and "x-file-name": answers {"kind", "sheets"}; a failed upload
// leaves the session as it was.
Reply cmd_import_open(const Call& call);
// Empties the session; null.
Reply cmd_import_close(const Call& call);
