#pragma once
// The list import's two commands, over the file held in `imp`: the preview of
// every row with its problems, and the apply that adds the clean rows. Both
// take the grid from the session first (its lock released at once), then the
// database lock and the administrator's permission, then do the work, so the
// rows are read and checked afresh at every call.
#include "app/dispatch/dispatch.h"

// {kind, sheet}: the preview {"columns", "rows", "ok", "bad"}.
Reply cmd_import_list_preview(const Call& call);
// {kind, sheet}: the number of rows added.
Reply cmd_import_list_apply(const Call& call);
