/*
 * Starts the program twice on the same book, first with the usual size limit for an inline backup
 * and then with one no book exceeds, and keeps the times of both.
 */
#include "bench/startup_probe.h"

#include <limits>
#include <sstream>

#include "app/dispatch/dispatch.h"
#include "app/startup/db_location.h"
#include "app/startup/setup.h"

namespace fs = std::filesystem;

namespace {

// -1 stays where a start failed before reaching that point.
struct Start {
  Nanos first_answer = -1;
  Nanos backup_done = -1;
  bool beside = false;
};

Start start_once(const fs::path& book, std::uint64_t inline_bytes, std::string& error) {
  std::error_code ec;
  // Without earlier copies the automatic backup is due again; the clock starts only after this.
  fs::remove_all(backups_dir_for(book), ec);
  SetupEnv env;
  env.accounting_db = book.string();
  env.backup_inline_bytes = inline_bytes;
  std::ostringstream err;
  Start s;
  const Nanos t0 = now_ns();
  auto app = app_setup(std::move(env), err);
  if (!app) {
    error = app.error();
    return s;
  }
  Request req;
  req.cmd = "session";
  req.args = Json::object();
  const Reply answer = dispatch(**app, req);
  s.first_answer = now_ns() - t0;
  // Must be asked before the wait, after which no copy is running any more.
  s.beside = (*app)->backup.running();
  (*app)->backup.wait();
  s.backup_done = now_ns() - t0;
  if (!answer.ok()) error = answer.error();
  if (!err.str().empty()) error = err.str();
  // Checked last, so a missing backup replaces any earlier error text.
  if (fs::is_empty(backups_dir_for(book), ec)) error = "no automatic backup was made";
  return s;
}

}  // namespace

StartupFigures startup_measure(const fs::path& book) {
  StartupFigures f;
  const Start beside = start_once(book, kAutoBackupInlineBytes, f.error);
  f.first_answer = beside.first_answer;
  f.backup_done = beside.backup_done;
  f.beside = beside.beside;
  f.first_answer_inline = start_once(book, std::numeric_limits<std::uint64_t>::max(), f.error).first_answer;
  std::error_code ec;
  fs::remove_all(backups_dir_for(book), ec);
  return f;
}
