#pragma once
// The shared states that set-up registers and every command handler reaches
// by name: `state` (the database), `dir` (the backups folder), `imp` and `acc`
// (the import sessions); and the clock of the application core.
#include "app/dispatch/clock.h"
#include "app/dispatch/db_state.h"
#include "app/dispatch/import_sessions.h"

struct App {
  DbState state;
  BackupDir dir;
  Guarded<ImportSession> imp;
  Guarded<AccessSession> acc;
  Clock clock;
};
