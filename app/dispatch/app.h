#pragma once
// The shared states that set-up registers and every command handler reaches
// by name: `state` (the database), `dir` (the backups folder), `imp` and `acc`
// (the import sessions); the mark of the last whole-business preview; and the
// clock of the application core.
#include "app/dispatch/clock.h"
#include "app/dispatch/db_state.h"
#include "app/dispatch/import_sessions.h"
#include "app/dispatch/scratch_state.h"

struct App {
  DbState state;
  BackupDir dir;
  Guarded<ImportSession> imp;
  Guarded<AccessSession> acc;
  ScratchState scratch;
  Clock clock;
};
