#pragma once
// The Access import's commands: the upload, read at once into the `acc`
// session, and the close that empties it. The preview and apply sit beside
// the ERP import's, over the same scratch file.
#include "app/dispatch/dispatch.h"

Reply cmd_import_access_open(const Call& call);
Reply cmd_import_access_close(const Call& call);
