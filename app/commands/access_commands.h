#pragma once
// The Access import's commands: the upload, read at once into the `acc`
// session; the preview that converts it into the scratch books and the apply
// that swaps them in (the steps every whole-business import shares); and the
// close that empties the session.
#include "app/dispatch/dispatch.h"

Reply cmd_import_access_open(const Call& call);
Reply cmd_import_access_preview(const Call& call);
// Empties both sessions when it succeeds.
Reply cmd_import_access_apply(const Call& call);
Reply cmd_import_access_close(const Call& call);
