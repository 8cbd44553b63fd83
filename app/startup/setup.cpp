#include "app/startup/setup.h"

#include <cstdlib>

#include "app/startup/db_location.h"
#include "app/startup/db_relocate.h"
#include "ledger/core/backup.h"
#include "ledger/core/schema.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

std::string fatal_text(const std::string& detail) { return "error while running varlo application: " + detail; }

void backup_report(const Result<std::string>& made, std::ostream& err) {
  if (!made) err << "auto backup failed: " << error_text(made.error()) << '\n';
}

// A small book is copied at once, before the first command. A large one
// (seconds of copying) is copied by a connection of its own on the backup's
// thread, which reads the same committed books while the window answers; a
// connection that cannot be opened is reported like a failed copy. The
// connection only copies. It is not opened read-only: SQLite copies from a
// read-only connection about six times more slowly (37 s against 6 s on a
// ten-year book).
void auto_backup(App& app, const fs::path& db, std::uint64_t inline_bytes, std::chrono::system_clock::time_point now,
                 std::ostream& err) {
  const fs::path dir = app.dir.path;
  if (!auto_backup_due(backup_list(dir), now)) return;
  std::error_code ec;
  const std::uintmax_t bytes = fs::file_size(db, ec);
  if (ec || bytes <= inline_bytes) return backup_report(backup_make(app.state.db.conn, dir, kAutoBackupKind), err);
  auto reader = Conn::open(app.state.db.conn.filename(), false);
  if (!reader) return backup_report(std::unexpected(reader.error()), err);
  app.backup.start([conn = std::make_shared<Conn>(std::move(*reader)), dir, &err] {
    backup_report(backup_make(*conn, dir, kAutoBackupKind), err);
    conn->close();
  });
}

}  // namespace

SetupEnv setup_env_from_process() {
  SetupEnv env;
  if (const char* v = std::getenv(kDbEnvVar)) env.accounting_db = std::string(v);
  env.data_root = platform_data_dir();
  return env;
}

bool auto_backup_due(const std::vector<BackupEntry>& newest_first, std::chrono::system_clock::time_point now) {
  if (newest_first.empty()) return true;
  const auto since_epoch = now.time_since_epoch();
  if (since_epoch < std::chrono::system_clock::duration::zero()) return false;
  const std::int64_t now_s = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  const std::uint64_t modified = newest_first.front().modified;
  const std::int64_t age =
      modified > static_cast<std::uint64_t>(now_s) ? 0 : now_s - static_cast<std::int64_t>(modified);
  return age > kAutoBackupAge;
}

std::expected<std::unique_ptr<App>, std::string> app_setup(SetupEnv env, std::ostream& err) {
  auto where = db_location(env.accounting_db, env.data_root);
  if (!where) return std::unexpected(fatal_text(where.error()));

  // An older installation's database is moved only into an empty default
  // folder. A failed move stops the start, so that the next start tries again
  // instead of going on with a new, empty company.
  if (where->data_dir && env.data_root && !fs::exists(where->db_path)) {
    const fs::path old_dir = *env.data_root / kOldDataFolderName;
    if (fs::exists(old_dir / kDbFileName)) {
      if (auto moved = db_relocate(old_dir, *where->data_dir); !moved)
        return std::unexpected("moving data from " + old_dir.string() + " failed: " + moved.error());
    }
  }

  const fs::path backups = backups_dir_for(where->db_path);
  auto conn = db_init(where->db_path.string());
  if (!conn) return std::unexpected(fatal_text(error_debug(conn.error())));

  auto app = std::make_unique<App>();
  app->state.db.conn = std::move(*conn);
  app->dir.path = backups;
  backup_leftovers_remove(app->state.db.conn, backups);
  auto_backup(*app, where->db_path, env.backup_inline_bytes, env.clock.now(), err);
  app->clock = std::move(env.clock);
  return app;
}
