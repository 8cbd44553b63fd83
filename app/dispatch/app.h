#pragma once
// The shared states that set-up registers and every command handler reaches
// by name: `state` (the database), `dir` (the backups folder), `imp` and `acc`
// (the import sessions); the mark of the last whole-business preview; the
// clock of the application core, the way Access files are read, and the
// automatic backup when it is made beside the commands.
#include "app/dispatch/backup_job.h"
#include "app/dispatch/clock.h"
#include "app/dispatch/db_state.h"
#include "app/dispatch/import_sessions.h"
#include "app/dispatch/scratch_state.h"
#include "import/access/access_read.h"

// The helper program "varlo-access-read" in the running program's folder.
AccessReading access_reading_beside_program();

struct App {
  DbState state;
  BackupDir dir;
  Guarded<ImportSession> imp;
  Guarded<AccessSession> acc;
  ScratchState scratch;
  Clock clock;
  // How Access files are read: the helper beside the running program.
  AccessReading access = access_reading_beside_program();
  // Last, so that it is the first to go: its copy ends before anything else
  // of the program does.
  BackupJob backup;
};
